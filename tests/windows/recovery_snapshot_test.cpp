// The editor's recovery snapshots: which actions start the one snapshot
// timer, what its tick writes, what the way out writes, and that a snapshot
// opens through the Load prompt as recovery/<name>.
#include <QScrollBar>

#include "persistence/map_file.h"
#include "persistence/recovery_folder.h"
#include "persistence/recovery_listing.h"
#include "persistence/recovery_names.h"
#include "tests/support/files.h"
#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

namespace fs = std::filesystem;
using testing::EditorTest;

class RecoverySnapshotTest : public EditorTest {
protected:
    void SetUp() override {
        // The fallback folder, should it be needed, is the test's own.
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString((dir / "state").string()));
        EditorTest::SetUp();
    }

    QWidget* Canvas() { return Main().CanvasWidget(); }
    QTimer& Timer() { return program->Snapshots()->Timer(); }
    void Stroke(std::initializer_list<QPointF> points) {
        Press(Canvas(), *points.begin());
        for (const QPointF& p : points) Move(Canvas(), p, Qt::LeftButton);
        Release(Canvas(), *(points.end() - 1));
    }
    std::vector<std::string> Snapshots() {
        std::vector<std::string> names;
        for (const auto& s : recovery::ListSnapshots((dir / recovery::FolderName).string())) names.push_back(s.path);
        return names;
    }
    std::string Bytes() {
        const std::vector<uint8_t> bytes = EncodeMap(GetMap());
        return {bytes.begin(), bytes.end()};
    }
    // A press and release on one canvas position with modifier keys held,
    // as the area gestures take them.
    void Click(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPointF at) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
            QMouseEvent event(type, at, Canvas()->mapToGlobal(at), button, held, keys);
            QApplication::sendEvent(Canvas(), &event);
        }
    }
    // The timer's tick (a single-shot timer is no longer active then), and
    // the write it started.
    void Tick() {
        Timer().stop();
        program->Snapshots()->SnapshotTimer_Timer();
        program->Snapshots()->NewestPath();  // waits for the write
    }
};

TEST_F(RecoverySnapshotTest, EveryChangeOfTheMapStartsTheTimerAndNothingElseDoes) {
    testing::WriteAll(dir / "other.map", std::string("\x20\x00\x40\x00\x01\x00", 6));
    struct Case {
        const char* what;
        std::function<void()> act;
        bool starts;
    };
    const Case cases[] = {
        {"start", [] {}, false},
        {"a move without a button", [&] { Move(Canvas(), QPointF(50, 50)); }, false},
        {"scrolling", [&] { Main().HScroll1()->setValue(3); }, false},
        {"a stroke, while the button is held", [&] { Press(Canvas(), QPointF(10, 10)); }, false},
        {"the stroke's end", [&] { Release(Canvas(), QPointF(10, 10)); }, true},
        {"a stroke that changed nothing", [&] { Stroke({QPointF(10, 10)}); }, false},
        {"Save", [&] { dialogs.answers = {"mine.map"}, program->SaveMap(); }, false},
        {"Export", [&] { dialogs.answers = {"view.bmp"}, program->ExportView(); }, false},
        {"Clear", [&] { Main().clear_Click(); }, true},
        {"Clear of an empty map", [&] { Main().clear_Click(); }, false},
        {"Fill", [&] { Main().fillscreen_Click(); }, true},
        {"Load", [&] { dialogs.answers = {"other.map"}, program->LoadMap(); }, true},
        {"a failed Load", [&] { dialogs.answers = {"missing.map"}, program->LoadMap(); }, false},
        {"undo", [&] { Main().undo_Activated(); }, true},
        {"redo", [&] { Main().redo_Activated(); }, true},
        {"a line", [&] { Click(Qt::LeftButton, Qt::ShiftModifier, {300, 300}); }, true},
        {"a flood fill", [&] { Click(Qt::LeftButton, Qt::ControlModifier, {10, 10}); }, true},
        {"a flood that changed nothing", [&] { Click(Qt::LeftButton, Qt::ControlModifier, {10, 10}); }, false},
        {"a replace-all that changed nothing", [&] { Click(Qt::MiddleButton, Qt::ControlModifier, {300, 300}); },
         false},
    };
    for (const Case& c : cases) {
        Timer().stop();
        c.act();
        EXPECT_EQ(Timer().isActive(), c.starts) << c.what;
        if (c.starts) {
            EXPECT_NEAR(Timer().remainingTime(), recovery::RecoverySnapshots::DelayMs, 500) << c.what;
        }
    }
    EXPECT_TRUE(Snapshots().empty()) << "nothing is written before the timer's tick";
}

TEST_F(RecoverySnapshotTest, TheTickWritesTheMapOnceAndWaitsForAStrokeToEnd) {
    Stroke({QPointF(10, 10), QPointF(40, 10), QPointF(70, 10)});
    Press(Canvas(), QPointF(10, 100));  // a second stroke is under way at the tick
    Move(Canvas(), QPointF(40, 100), Qt::LeftButton);
    Tick();
    EXPECT_TRUE(Snapshots().empty()) << "written in the middle of a stroke";
    EXPECT_TRUE(Timer().isActive()) << "the tick must come again";

    Release(Canvas(), QPointF(40, 100));
    Tick();
    ASSERT_EQ(Snapshots().size(), 1u);
    EXPECT_EQ(testing::ReadAll(Snapshots()[0]), Bytes());
    EXPECT_FALSE(Timer().isActive());

    Tick();  // a tick with nothing new writes nothing
    EXPECT_EQ(Snapshots().size(), 1u);

    // The timer itself, run by the event loop.
    Main().clear_Click();
    QElapsedTimer clock;
    clock.start();
    while (Snapshots().size() < 2 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_EQ(Snapshots().size(), 2u);
    program->Snapshots()->NewestPath();  // the rename is done; wait for the write to end all the same
    EXPECT_EQ(testing::ReadAll(Snapshots()[1]), Bytes());
}

// Each case: what happens before the way out, and how many snapshots there
// are afterwards; the newest always holds the map.
TEST_F(RecoverySnapshotTest, TheWayOutWritesOnlyWhatDiffersFromTheNewestSnapshot) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::size_t snapshots;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 0},
        {"a change undone", [&] { Main().fillscreen_Click(), Main().undo_Activated(); }, 0},
        {"painted", [&] { Stroke({QPointF(10, 10)}); }, 1},
        {"painted, snapshot taken", [&] { Stroke({QPointF(10, 10)}), Tick(); }, 1},
        {"painted again after the snapshot", [&] { Stroke({QPointF(10, 10)}), Tick(), Stroke({QPointF(99, 99)}); }, 2},
        {"a stroke still held",
         [&] { Press(Canvas(), QPointF(10, 10)), Move(Canvas(), QPointF(40, 40), Qt::LeftButton); }, 1},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / recovery::FolderName);
        program.reset();
        endStatus.reset();
        ASSERT_TRUE(StartProgram());
        c.act();
        const std::string map = Bytes();
        program->QuitProgram();
        EXPECT_EQ(endStatus, 0) << c.what;
        const std::vector<std::string> snapshots = Snapshots();
        EXPECT_EQ(snapshots.size(), c.snapshots) << c.what;
        if (!snapshots.empty()) {
            EXPECT_EQ(testing::ReadAll(snapshots.back()), map) << c.what;
        }
        EXPECT_FALSE(Timer().isActive()) << c.what;
    }
}

TEST_F(RecoverySnapshotTest, ASnapshotOpensThroughTheLoadPromptAndTheUsersMapStaysAsSaved) {
    Stroke({QPointF(10, 10), QPointF(40, 40)});
    dialogs.answers = {"mine.map"};
    program->SaveMap();
    const std::string saved = testing::ReadAll(dir / "mine.map");
    Main().fillscreen_Click();
    Tick();
    State().SelTileX = 64;
    Stroke({QPointF(100, 100)});
    const std::string map = Bytes();
    program->QuitProgram();
    EXPECT_EQ(testing::ReadAll(dir / "mine.map"), saved);
    ASSERT_EQ(Snapshots().size(), 2u);

    program.reset();
    endStatus.reset();
    ASSERT_TRUE(StartProgram());
    const std::string name = fs::path(Snapshots().back()).filename().string();
    dialogs.answers = {std::string(recovery::FolderName) + "/" + name};
    dialogs.messages.clear();
    program->LoadMap();
    EXPECT_EQ(Bytes(), map);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, (dir / recovery::FolderName / name).string() + " was succesfully loaded");
    EXPECT_TRUE(Timer().isActive()) << "a load is a change like any other";
    EXPECT_FALSE(fs::exists(dir / "state")) << "the fallback folder was not needed";
}

// A "recovery" that is a symbolic link to another folder is no snapshot
// folder: the way out writes into the fallback, and the folder the link
// leads to (with an old snapshot's name in it, for a rotation to remove)
// stays as it was.
TEST_F(RecoverySnapshotTest, ALinkedRecoveryFolderIsPassedOverForTheFallback) {
    fs::create_directory(dir / "elsewhere");
    const std::string old = recovery::FormatName({1000000000, 0, "0000ffff"});
    testing::WriteAll(dir / "elsewhere" / old, "x");
    fs::create_directory_symlink(dir / "elsewhere", dir / recovery::FolderName);
    Stroke({QPointF(10, 10)});
    const std::string map = Bytes();
    program->QuitProgram();
    EXPECT_EQ(testing::Listing(dir / "elsewhere"), std::vector<std::string>{old});
    const auto written = recovery::ListSnapshots((dir / "state" / "quelt-map-editor" / "recovery").string());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(testing::ReadAll(written[0].path), map);
}

}  // namespace
}  // namespace quelt
