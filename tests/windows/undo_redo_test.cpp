/*
 * Checks undo and redo through the real main window: mouse events paint on the canvas, keys run
 * the commands, and the tests compare raw cell values, drawn pixels and the history's step counts.
 * A stroke becomes a step when it ends, at the release or at an undo that comes earlier; a clear,
 * a fill or a load is one step by itself. File commands get their names from the fixture's
 * dialogs, which also record prompts and messages. Only the last test opens a real dialog, to see
 * which window takes the keys.
 */
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include "persistence/map_file.h"
#include "platform/qt_dialogs.h"
#include "tests/support/files.h"
#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;
using testing::FixtureColour;

class UndoRedoTest : public EditorTest {
protected:
    QWidget* Canvas() { return Main().CanvasWidget(); }
    EditHistory& History() { return program->History(); }

    // A key pressed while the main window is active, as the user does it.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // A window shortcut fires only while its window is the active one, so without this the key
        // could be lost after another window was in front.
        QApplication::setActiveWindow(&Main());
        QTest::keyClick(&Main(), key, modifiers);
    }
    void Undo() { Key(Qt::Key_Z); }
    // The answer has to be in place before the key is sent, because the prompt asks for it while
    // the key is being handled.
    void LoadByKey(const std::string& name) {
        dialogs.answers = {name};
        Key(Qt::Key_L);
    }

    // Values only a map file can bring: unaligned tiles, Used 2 and -1.
    void LoadRawCells() {
        // Written straight into the map, past the history, so these values are no step and an undo
        // cannot go behind them. The canvas does not notice such writes either, hence the DrawMap
        // at the end.
        GetMap().Cell(0, 0) = MapCell{33, 17, 2};
        GetMap().Cell(1, 0) = MapCell{64, 0, 1};
        GetMap().Cell(4, 3) = MapCell{-32, 32767, -1};
        GetMap().Cell(92, 64) = MapCell{96, 64, 2};
        Main().DrawMap();
    }

    // What the canvas shows where a cell has no tile to draw.
    QRgb Background() { return QApplication::palette().color(QPalette::Window).rgb(); }
};

TEST_F(UndoRedoTest, AStrokeThatRecrossesCellsUndoesInOneStepAndTheViewFollows) {
    LoadRawCells();
    // One column of scroll makes view and map columns differ, so a mix-up of the two shows: view
    // cell (3, 3) is map cell (4, 3).
    Main().HScroll1()->setValue(1);
    State().SelTileX = 128;
    State().SelTileY = 32;
    const std::vector<MapCell> before = GetMap().Cells();
    Settle();

    // View cells (0,0) -> (1,0) -> (0,0) -> (3,3): map cells (1,0), (2,0), (1,0), (4,3).
    Press(Canvas(), QPointF(10, 10));
    // The path returns to map cell (1, 0). The step must keep that cell's value from before the
    // press, {64, 0, 1}; taken again at the second visit it would be the painted {128, 32, 1}, and
    // the undo would not restore the map.
    for (QPointF p : {QPointF(40, 10), QPointF(12, 12), QPointF(100, 100)}) Move(Canvas(), p, Qt::LeftButton);
    Release(Canvas(), QPointF(100, 100));
    const std::vector<MapCell> painted = GetMap().Cells();
    ASSERT_EQ(GetMap().Cell(4, 3), (MapCell{128, 32, 1}));
    // Lets the tick clear MiniMapDirty, so that the flag found set below can only come from the
    // undo.
    Settle();

    Undo();
    EXPECT_EQ(GetMap().Cells(), before);
    EXPECT_EQ(GetMap().Cell(4, 3), (MapCell{-32, 32767, -1}));
    EXPECT_EQ(Main().Canvas().Pixel(3 * 32 + 5, 3 * 32 + 5), Background());  // redrawn: Used -1 shows nothing
    EXPECT_EQ(Main().Canvas().Pixel(5, 5), FixtureColour(69, 5));            // map cell (1,0) again
    EXPECT_EQ(State().MiniMapDirty, TrueFlag);
    Settle();
    EXPECT_EQ(Tools().MiniMapImage().Pixel(4, 3), qRgb(0, 0, 0));  // the minimap followed on its tick
    // Neither the view nor the selection moved.
    EXPECT_EQ(Main().HScroll1()->value(), 1);
    EXPECT_EQ(State().ScrollX, 1);
    EXPECT_EQ(Main().VScroll1()->value(), 0);
    EXPECT_EQ(State().SelTileX, 128);
    EXPECT_EQ(State().SelTileY, 32);

    Undo();  // nothing older: the start map stays
    EXPECT_EQ(GetMap().Cells(), before);
    Key(Qt::Key_Y);
    EXPECT_EQ(GetMap().Cells(), painted);
    // The stroke's tile (128, 32) at offset (5, 5) gives tileset pixel (133, 37).
    EXPECT_EQ(Main().Canvas().Pixel(3 * 32 + 5, 3 * 32 + 5), FixtureColour(133, 37));
    Undo();
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(GetMap().Cells(), painted);
}

TEST_F(UndoRedoTest, ClearFillAndLoadUndoAndRedoToRawValues) {
    LoadRawCells();
    const std::vector<MapCell> raw = GetMap().Cells();
    Map file = StandardMap();
    file.Cell(3, 0) = MapCell{1, 2, 3};
    file.Cell(92, 64) = MapCell{-1, -1, 2};
    const std::vector<uint8_t> bytes = EncodeMap(file);
    testing::WriteAll(dir / "raw.map", std::string(bytes.begin(), bytes.end()));
    // Six bytes make one cell of three little-endian 16-bit values: 0x20, 0x40 and 2 give {32, 64,
    // 2}.
    testing::WriteAll(dir / "short.map", std::string("\x20\x00\x40\x00\x02\x00", 6));

    State().SelTileX = 64;
    const std::vector<std::pair<const char*, std::function<void()>>> commands{
        {"Ctrl+R", [&] { Key(Qt::Key_R); }},
        {"Ctrl+F", [&] { Key(Qt::Key_F); }},
        {"Load", [&] { LoadByKey("raw.map"); }},
        {"Load of a short file", [&] { LoadByKey("short.map"); }},
    };
    for (const auto& [name, command] : commands) {
        // A round ends with its command undone, so the next one starts again from the raw cells,
        // with a redo pending that its own step replaces.
        const std::size_t steps = History().UndoSteps();
        command();
        const std::vector<MapCell> after = GetMap().Cells();
        // Guards the checks below: if the command had changed nothing, the undo would seem to work
        // without doing anything.
        ASSERT_NE(after, raw) << name;
        EXPECT_EQ(History().UndoSteps(), steps + 1) << name << ": one step";
        Undo();
        EXPECT_EQ(GetMap().Cells(), raw) << name;
        // Cell (0, 0) holds the unaligned tile (33, 17), so tileset pixel (38, 22) must show; a
        // position rounded to whole tiles would give another colour.
        EXPECT_EQ(Main().Canvas().Pixel(5, 5), FixtureColour(33 + 5, 17 + 5)) << name;
        Key(Qt::Key_Y);
        EXPECT_EQ(GetMap().Cells(), after) << name;
        Undo();
    }
    EXPECT_EQ(GetMap().Cell(3, 0), EmptyCell);
    // Of the four commands only the last can be redone, as each new step dropped the redo before
    // it.
    Key(Qt::Key_Y);
    EXPECT_EQ(GetMap().Cell(0, 0), (MapCell{32, 64, 2}));  // the short file
}

TEST_F(UndoRedoTest, FailedOrCancelledLoadsSaveAndExportLeaveTheHistoryAlone) {
    Press(Canvas(), QPointF(10, 10));
    Release(Canvas(), QPointF(10, 10));
    Press(Canvas(), QPointF(50, 10));
    Release(Canvas(), QPointF(50, 10));
    // Leaves one step on each side, so that a command which wrongly adds a step or drops the redo
    // shows in the counts.
    Undo();
    ASSERT_EQ(History().UndoSteps(), 1u);
    ASSERT_EQ(History().RedoSteps(), 1u);

    for (const char* load : {"missing.map", ""}) LoadByKey(load);
    dialogs.answers = {"saved.map"};
    Key(Qt::Key_S);
    dialogs.answers = {"view.bmp"};
    Key(Qt::Key_E);
    // Two loads, a save and an export: four prompts prove that the keys reached their commands,
    // without which unchanged counts would mean nothing.
    ASSERT_EQ(dialogs.prompts.size(), 4u);
    EXPECT_EQ(History().UndoSteps(), 1u);
    EXPECT_EQ(History().RedoSteps(), 1u);
    // A load of the map that is already there changes nothing: no step.
    LoadByKey("saved.map");
    EXPECT_EQ(History().RedoSteps(), 1u);
    // The redo is not only counted but still works: it brings back the second painted cell.
    Key(Qt::Key_Y);
    EXPECT_EQ(UsedCells(), 2);
}

// A load that fails after the map was emptied has changed the map all the
// same: it is a step, or the painting it emptied would be lost for good.
TEST_F(UndoRedoTest, ALoadThatFailsAfterEmptyingTheMapCanBeUndone) {
    Press(Canvas(), QPointF(10, 10));
    Release(Canvas(), QPointF(10, 10));
    // The link can be opened, but address 0 of the process is not mapped, so the first read gives
    // an error. A missing file would fail earlier, before the map is emptied.
    std::filesystem::create_symlink("/proc/self/mem", dir / "unreadable.map");  // a read fails at once
    LoadByKey("unreadable.map");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(UsedCells(), 0);
    // The stroke and the failed load.
    EXPECT_EQ(History().UndoSteps(), 2u);
    Undo();
    EXPECT_EQ(GetMap().Cell(0, 0), (MapCell{0, 0, 1}));
}

TEST_F(UndoRedoTest, ANewEditDropsRedoAndAStrokeThatChangesNothingIsNoStep) {
    Key(Qt::Key_F);                    // the map full of tile (0, 0)
    Press(Canvas(), QPointF(10, 10));  // paints (0, 0) over (0, 0)
    Move(Canvas(), QPointF(40, 10), Qt::LeftButton);
    Release(Canvas(), QPointF(40, 10));
    // Only the fill counts; an empty step for the stroke would make the next undo appear to do
    // nothing.
    EXPECT_EQ(History().UndoSteps(), 1u);
    Undo();
    EXPECT_EQ(UsedCells(), 0);  // the Fill was taken back

    Key(Qt::Key_Y);
    Undo();
    // Paints cell (6, 6), a real change, and so drops the fill that was waiting to be redone.
    Press(Canvas(), QPointF(200, 200));
    Release(Canvas(), QPointF(200, 200));
    Key(Qt::Key_Y);  // nothing to redo: the Fill stays undone
    EXPECT_EQ(UsedCells(), 1);
}

TEST_F(UndoRedoTest, UndoDuringAHeldStrokeEndsItFirstAndTheDragPaintsOn) {
    Press(Canvas(), QPointF(10, 10));
    Move(Canvas(), QPointF(40, 10), Qt::LeftButton);
    // The button is still down. The cells (0, 0) and (1, 0) painted so far are closed as a step
    // and taken back at once.
    Undo();
    EXPECT_EQ(UsedCells(), 0);
    // The drag goes on as a new stroke over cells (2, 0) and (3, 0). It does not paint back to
    // where it was before the undo, so two cells are used in the end.
    Move(Canvas(), QPointF(70, 10), Qt::LeftButton);
    Move(Canvas(), QPointF(100, 10), Qt::LeftButton);
    Release(Canvas(), QPointF(100, 10));
    EXPECT_EQ(UsedCells(), 2);
    Undo();
    EXPECT_EQ(UsedCells(), 0);
    Key(Qt::Key_Y);
    Key(Qt::Key_Y);  // the first part's redo went with the new painting
    EXPECT_EQ(UsedCells(), 2);
    EXPECT_EQ(GetMap().Cell(0, 0), EmptyCell);
}

TEST_F(UndoRedoTest, UndoAndRedoAreWindowShortcutsThatShareNoKeyWithTheMenus) {
    std::vector<QKeySequence> keys;
    for (QAction* action : Main().findChildren<QAction*>())
        if (!action->shortcut().isEmpty()) keys.push_back(action->shortcut());
    EXPECT_EQ(keys.size(), 8u);
    const std::vector<std::pair<const char*, QList<QKeySequence>>> expected{
        {"undo", {QKeySequence("Ctrl+Z")}}, {"redo", {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}}};
    for (const auto& [name, sequences] : expected) {
        auto* shortcut = Main().findChild<QShortcut*>(name);
        ASSERT_NE(shortcut, nullptr) << name;
        EXPECT_EQ(shortcut->keys(), sequences) << name;
        EXPECT_EQ(shortcut->context(), Qt::WindowShortcut) << name;
        keys.insert(keys.end(), sequences.begin(), sequences.end());
    }
    // Compares each pair once. Qt reports a key that two active shortcuts share as ambiguous and
    // runs neither, so one clash would silence both commands.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(keys[i], keys[j]) << keys[i].toString().toStdString();

    // The file commands' shortcuts still open their prompts.
    for (auto [key, prompt] : {std::pair{Qt::Key_S, FileCommands::SavePrompt},
                               {Qt::Key_L, FileCommands::LoadPrompt},
                               {Qt::Key_E, FileCommands::ExportPrompt}}) {
        // Emptied for each key, so that the single prompt found is the one this key opened.
        dialogs.prompts.clear();
        Key(key);
        ASSERT_EQ(dialogs.prompts.size(), 1u);
        EXPECT_EQ(dialogs.prompts[0].text, prompt);
    }
    // A value the command must replace; if the tool were already Normal Paint, a dead key would go
    // unnoticed.
    State().CurrentTool = "other";
    Key(Qt::Key_N);
    EXPECT_EQ(State().CurrentTool, "Normal Paint");
}

TEST_F(UndoRedoTest, TheModalPromptKeepsCtrlZForItsTextField) {
    Press(Canvas(), QPointF(10, 10));
    Release(Canvas(), QPointF(10, 10));
    QApplication::setActiveWindow(&Main());
    QtDialogs real(&Main());
    QString afterUndo, afterRedo;
    // Starts as true so that the test fails if the timer finds no prompt. An afterUndo that was
    // never set would still compare equal to the empty text.
    bool mainWasActive = true;
    // Queued before Prompt is called, because Prompt does not return until the dialog closes; the
    // timer fires in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!prompt) return;
        auto* field = prompt->findChild<QLineEdit*>();
        QTest::keyClicks(field, "abc");
        // Through the window system, as a key press really arrives.
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        afterUndo = field->text();
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Y, Qt::ControlModifier);
        afterRedo = field->text();
        // Nor does the main window take it when the field has no focus.
        prompt->findChild<QPushButton*>()->setFocus();
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        // Has to be read while the prompt is still open, as the main window may become active
        // again once it closes.
        mainWasActive = QApplication::activeWindow() == &Main();
        // Closes the dialog, which lets Prompt return.
        prompt->reject();
    });
    real.Prompt("name?", "Quelt Editor 2.0");
    EXPECT_FALSE(mainWasActive);
    EXPECT_EQ(afterUndo, "");  // the field took its typing back
    EXPECT_EQ(afterRedo, "abc");
    EXPECT_EQ(UsedCells(), 1);  // the map did not
    EXPECT_EQ(History().UndoSteps(), 1u);
    // With the prompt gone the same key reaches the map again.
    Undo();
    EXPECT_EQ(UsedCells(), 0);
}

}  // namespace
}  // namespace quelt
