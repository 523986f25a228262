// A seeded stream of random user actions against the real windows, checking
// after every batch that the map holds only what painting, filling or a
// saved file can put there, that the scroll position and the labels agree,
// that the tool window is docked, and that memory stays flat.
//
// The normal suite runs a short stream; for a long run:
//   QUELT_MONKEY_EVENTS=100000 QUELT_MONKEY_SEED=7 windows_tests --gtest_filter='Monkey*'
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "tests/support/sanitizers.h"
#include "tests/windows/editor_fixture.h"
#include "views/map_view.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;

long EnvNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : fallback;
}

// Resident memory once the allocator has handed back what it holds free, so
// that the figure shows what the program keeps, not allocator caching.
double ResidentMiB() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class MonkeyTest : public EditorTest {
protected:
    std::mt19937 random{static_cast<std::mt19937::result_type>(EnvNumber("QUELT_MONKEY_SEED", 20261222))};

    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))]; }

    Qt::MouseButtons AnyButtons() {
        return Pick(std::vector<Qt::MouseButtons>{Qt::NoButton, Qt::LeftButton, Qt::RightButton,
                                                  Qt::LeftButton | Qt::RightButton});
    }
    Qt::MouseButton OneButton() { return Int(0, 3) ? Qt::LeftButton : Qt::RightButton; }

    // A right press on the canvas opens the Map menu; choose from it or
    // close it once it is up.
    void AnswerPopup() {
        const int choice = Int(0, 2);
        QTimer::singleShot(0, [choice] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup) return;
            if (choice == 0) popup->close();
            else QTest::keyClick(popup, choice == 1 ? Qt::Key_R : Qt::Key_F);
        });
    }

    void RunCommand() {
        // Map files and exports keep apart: a map loaded from a BMP would hold
        // whatever the picture's bytes are.
        static const std::vector<std::string> mapNames{"", "a.map", "b.map", "folder", "missing/x.map", "a.map"};
        static const std::vector<std::string> exportNames{"", "view.bmp", "folder", "missing/v.bmp"};
        if (!std::filesystem::exists(dir / "folder")) std::filesystem::create_directory(dir / "folder");
        const std::vector<const char*> actions{"save", "load", "export", "clear", "fillscreen", "normal", "mcascade",
                                               "mexit"};
        const char* action = Pick(actions);
        if (std::string(action) == "mexit" && Int(0, 20) != 0) return;  // rarely: it ends the program
        dialogs.answers = {std::string(action) == "export" ? Pick(exportNames) : Pick(mapNames)};
        Main().findChild<QAction*>(action)->trigger();
        // The scripted dialogs keep a record of everything; the monkey needs none.
        dialogs.answers.clear();
        dialogs.prompts.clear();
        dialogs.messages.clear();
        if (endStatus) {  // Exit ended the program: start it again
            EXPECT_EQ(*endStatus, 0);
            ++restarts;
            program.reset();
            endStatus.reset();
            ASSERT_TRUE(StartProgram());
        }
    }

    void OneEvent() {
        QWidget* canvas = Main().CanvasWidget();
        QWidget* palette = Tools().picDisplay();
        QWidget* miniMap = Tools().MiniMap();
        switch (Int(0, 15)) {
        case 0: {
            const Qt::MouseButton button = OneButton();
            if (button == Qt::RightButton) AnswerPopup();
            Press(canvas, QPointF(Real(0, 641), Real(0, 529)), button);
            break;
        }
        case 1:
        case 2:
        case 3: Move(canvas, QPointF(Real(-100, 760), Real(-100, 640)), AnyButtons()); break;
        case 4: Release(canvas, QPointF(Real(0, 640), Real(0, 528)), OneButton()); break;
        case 5: Press(palette, QPointF(Real(0, 128), Real(0, 96)), OneButton()); break;
        case 6: Press(miniMap, QPointF(Real(0, 91), Real(0, 65)), OneButton(), AnyButtons()); break;
        case 7: Move(miniMap, QPointF(Real(-40, 130), Real(-40, 100)), AnyButtons()); break;
        case 8: {
            QScrollBar* bar = Pick(std::vector<QScrollBar*>{Main().HScroll1(), Main().VScroll1(), Tools().HScroll1()});
            bar->setValue(Int(bar->minimum() - 2, bar->maximum() + 2));
            break;
        }
        case 9:
            QTest::keyClick(Main().HScroll1(),
                            Pick(std::vector<Qt::Key>{Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown}));
            break;
        case 10: RunCommand(); break;
        case 11: Main().move(Int(0, 400), Int(0, 300)); break;
        case 12: Main().resize(Int(200, 1100), Int(150, 800)); break;
        case 13:
            if (Main().windowState() & Qt::WindowMinimized) Main().showNormal();
            else if (Int(0, 3) == 0) Main().showMinimized();
            break;
        case 14: Press(canvas, QPointF(Real(0, 641), Real(0, 529)), Qt::MiddleButton); break;
        case 15: {
            // Undo, or one of the two redo keys.
            const int key = Int(0, 2);
            QApplication::setActiveWindow(&Main());
            QTest::keyClick(&Main(), key == 1 ? Qt::Key_Y : Qt::Key_Z,
                            key == 2 ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
            break;
        }
        }
    }

    void CheckInvariants(long events) {
        Settle();
        SCOPED_TRACE("after " + std::to_string(events) + " events");
        // Painting and filling write tiles that the palette can select; saved
        // files hold only such cells; everything else is empty.
        const int paletteRight = (Tools().HScroll1()->maximum() + tile_palette_columns) * 32;
        for (const MapCell& cell : GetMap().Cells()) {
            if (cell.Used == 0) {
                ASSERT_EQ(cell, EmptyCell);
            } else {
                ASSERT_EQ(cell.Used, 1);
                ASSERT_TRUE(cell.TileX % 32 == 0 && cell.TileX >= 0 && cell.TileX <= paletteRight) << cell.TileX;
                ASSERT_TRUE(cell.TileY % 32 == 0 && cell.TileY >= 0 && cell.TileY <= 96) << cell.TileY;
            }
        }
        QScrollBar* h = Main().HScroll1();
        QScrollBar* v = Main().VScroll1();
        ASSERT_TRUE(h->value() >= 0 && h->value() <= 69 && v->value() >= 0 && v->value() <= 48);
        ASSERT_EQ(State().ScrollX, h->value());
        ASSERT_EQ(State().ScrollY, v->value());
        if (const auto column = CellUnder(State().MouseX, State().ScrollX)) {
            ASSERT_EQ(Tools().Label1()->text(), QString::number(*column));
        }
        if (const auto row = CellUnder(State().MouseY, State().ScrollY)) {
            ASSERT_EQ(Tools().Label2()->text(), QString::number(*row));
        }
        ASSERT_EQ(Tools().Shape1Position(), QPoint(State().ScrollX, State().ScrollY));
        if (!(Main().windowState() & Qt::WindowMinimized)) {
            const QRect main = Main().frameGeometry();
            ASSERT_EQ(Tools().pos(), QPoint(main.x() + main.width(), main.y()));
        }
    }

    double HistoryMiB() { return static_cast<double>(program->History().Bytes()) / (1024.0 * 1024.0); }

    static constexpr int tile_palette_columns = 4;
    int restarts = 0;
};

TEST_F(MonkeyTest, RandomEventsKeepEveryInvariant) {
    const long events = EnvNumber("QUELT_MONKEY_EVENTS", 4000);
    constexpr long Batch = 200;
    double firstBatchMiB = 0;
    double firstBatchHistoryMiB = 0;
    for (long done = 0; done < events;) {
        for (long i = 0; i < Batch && done < events; ++i, ++done) OneEvent();
        CheckInvariants(done);
        if (::testing::Test::HasFatalFailure()) return;
        if (done == Batch) {
            firstBatchMiB = ResidentMiB();
            firstBatchHistoryMiB = HistoryMiB();
        }
    }
    const double endMiB = ResidentMiB();
    // The undo history may grow to its bound; nothing else may.
    const double historyGrowthMiB = HistoryMiB() - firstBatchHistoryMiB;
    std::printf("monkey: %ld events, %d restarts, RSS after the first batch %.1f MiB, at the end %.1f MiB "
                "(undo history grew %.1f MiB)\n",
                events, restarts, firstBatchMiB, endMiB, historyGrowthMiB);
    // (AddressSanitizer keeps freed memory in quarantine: no figure there.)
    if (!quelt::testing::AddressSanitized) {
        EXPECT_LT(endMiB - firstBatchMiB - historyGrowthMiB, 8.0) << "memory grows";
    }
}

}  // namespace
}  // namespace quelt
