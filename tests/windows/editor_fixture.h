#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>

#include "tests/support/event_loop.h"
#include "tests/support/fixture_tileset.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"
#include "windows/program.h"

namespace quelt::testing {

// The real editor, started offscreen from a fresh program directory that
// holds a fixture tileset, with scripted dialogs.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTileset(320, 96);
        StartProgram();
    }

    void TearDown() override { program.reset(); }

    void WriteTileset(int width, int height) {
        ASSERT_TRUE(FixtureImage(width, height).save(QString::fromStdString((dir / "Tiles.bmp").string()), "BMP"));
    }

    bool StartProgram() {
        program = std::make_unique<Program>(dialogs, dir.path().string(), [this](int code) {
            ASSERT_FALSE(endStatus.has_value()) << "the program ended twice";
            endStatus = code;
        });
        return program->Start();
    }

    MainWindow& Main() { return program->Main(); }
    ToolWindow& Tools() { return *program->Tools(); }
    Map& GetMap() { return program->GetMap(); }
    EditorState& State() { return program->State(); }

    // Runs the event loop until no event is waiting and neither window's
    // timer is pending: every change is then in the windows, and the windows
    // have had their first expose. Bounded, for a broken test.
    void Settle() {
        EXPECT_TRUE(RunUntilQuiet([this] { return AnyTickPending(); })) << "the timers never went quiet";
    }
    bool AnyTickPending() {
        if (!program) return false;
        return Main().ChangeValue().IsPending() || (program->Tools() && Tools().GetInfo().IsPending());
    }

    // A mouse event as the window system delivers it, with float positions.
    static void SendMouse(QWidget* widget, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    static void Press(QWidget* w, QPointF pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::NoButton) {
        SendMouse(w, QEvent::MouseButtonPress, pos, button, held | button);
    }
    static void Move(QWidget* w, QPointF pos, Qt::MouseButtons held = Qt::NoButton) {
        SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
    }
    static void Release(QWidget* w, QPointF pos, Qt::MouseButton button = Qt::LeftButton) {
        SendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }

    int UsedCells() {
        int used = 0;
        for (const MapCell& cell : GetMap().Cells()) used += cell.Used != 0;
        return used;
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<Program> program;
    std::optional<int> endStatus;
};

}  // namespace quelt::testing
