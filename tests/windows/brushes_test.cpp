// The brush keys, Random painting and the stamp slots through real keys in
// the real windows: ] and [ size the brush, D turns Random painting on and
// off with its label, and the digits keep and take stamp slots as files in
// the stamps folder beside the maps, read again at every press.
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/qt_dialogs.h"
#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;

constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

class BrushesTest : public EditorTest {
protected:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(&Main());
        QTest::keyClick(&Main(), key, modifiers);
    }
    QWidget* Canvas() { return Main().CanvasWidget(); }
    static QPointF At(int column, int row) { return QPointF(column * 32 + 16.5, row * 32 + 16.5); }
    void Click(QPointF at) {
        Press(Canvas(), at);
        Release(Canvas(), at);
    }
    // A Ctrl+Shift + left drag on the canvas from `from` to `to`.
    void Rectangle(QPointF from, QPointF to) {
        QMouseEvent press(QEvent::MouseButtonPress, from, Canvas()->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          CtrlShift);
        QApplication::sendEvent(Canvas(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, to, Canvas()->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            CtrlShift);
        QApplication::sendEvent(Canvas(), &release);
    }
    // A drag across the palette from tile (0, 0) to tile (columns - 1, 0).
    void TakeFromPalette(int columns) {
        Press(Tools().picDisplay(), QPointF(5, 5));
        Move(Tools().picDisplay(), QPointF(5 + 32 * (columns - 1), 5), Qt::LeftButton);
        Release(Tools().picDisplay(), QPointF(5 + 32 * (columns - 1), 5));
    }
    std::filesystem::path Slot(int n) { return dir / "stamps" / (std::to_string(n) + ".tmx"); }
    std::string Text(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string ToolLabel() {
        Settle();
        return Tools().LabelSelectedTool()->text().toStdString();
    }
};

TEST_F(BrushesTest, TheBracketsSizeTheBrushFromOneToSixteen) {
    EXPECT_EQ(Main().BrushSize(), 1);
    Key(Qt::Key_BracketLeft);
    EXPECT_EQ(Main().BrushSize(), 1);
    Key(Qt::Key_BracketRight);
    Key(Qt::Key_BracketRight);
    EXPECT_EQ(Main().BrushSize(), 3);
    Click(At(5, 5));
    EXPECT_EQ(UsedCells(), 9);
    for (int i = 0; i < 20; ++i) Key(Qt::Key_BracketRight);
    EXPECT_EQ(Main().BrushSize(), 16);
    Key(Qt::Key_BracketLeft);
    EXPECT_EQ(Main().BrushSize(), 15);
    // The cursor square outlines it (cut at the map's left edge near it).
    Move(Canvas(), At(10, 8));
    EXPECT_EQ(Main().Shape1().Bounds(), QRect(3 * 32, 1 * 32, 15 * 32, 15 * 32));
    Move(Canvas(), At(2, 8));
    EXPECT_EQ(Main().Shape1().Bounds(), QRect(0, 1 * 32, 10 * 32, 15 * 32));
}

TEST_F(BrushesTest, DTurnsRandomPaintingOnAndOffAndCtrlNEndsIt) {
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    Key(Qt::Key_D);
    EXPECT_EQ(State().CurrentTool, "Random Paint");
    EXPECT_EQ(ToolLabel(), "Random Paint");
    Key(Qt::Key_D);
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    Key(Qt::Key_D);
    Key(Qt::Key_N, Ctrl);
    EXPECT_EQ(ToolLabel(), "Normal Paint");
    // From the tool window too, as T.
    QApplication::setActiveWindow(&Tools());
    QTest::keyClick(&Tools(), Qt::Key_D);
    EXPECT_EQ(ToolLabel(), "Random Paint");
    // With a stamp of one tile and three empty cells, a rectangle scatters
    // the tile over about a quarter of its cells, as one step.
    Main().HoldStamp(Stamp::OfCells(2, 2, {{32, 0, 1}, EmptyCell, EmptyCell, EmptyCell}));
    Key(Qt::Key_D);
    Key(Qt::Key_D);  // off and on again: the stamp is kept
    ASSERT_NE(Main().HeldStamp(), nullptr);
    Rectangle(At(0, 0), At(15, 15));
    EXPECT_NEAR(UsedCells(), 256 / 4, 10);
    EXPECT_EQ(program->History().UndoSteps(), 1u);
}

// Tiles.tsx gives tile 1 the probability 0: Random painting never draws it.
class RandomWeightsTest : public BrushesTest {
protected:
    void SetUp() override {
        WriteTileset(320, 96);
        std::ofstream(dir / "Tiles.tsx") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<tileset version=\"1.8\" name=\"Tiles\" tilewidth=\"32\" "
                                            "tileheight=\"32\" tilecount=\"30\" columns=\"10\">\n"
                                            " <image source=\"Tiles.bmp\" width=\"320\" height=\"96\"/>\n"
                                            " <tile id=\"1\" probability=\"0\"/>\n"
                                            "</tileset>\n";
        ASSERT_TRUE(StartProgram());
    }
};

TEST_F(RandomWeightsTest, ATileOfProbabilityZeroIsNeverDrawn) {
    TakeFromPalette(2);  // tiles 0 and 1
    Key(Qt::Key_D);
    Rectangle(At(0, 0), At(9, 9));
    int first = 0;
    for (const MapCell& cell : GetMap().Cells()) first += cell == MapCell{0, 0, 1};
    EXPECT_EQ(first, 100);
    EXPECT_EQ(UsedCells(), 100);
}

TEST_F(BrushesTest, TheDigitsKeepAndTakeStampSlotsAsFilesReadAtEveryPress) {
    TakeFromPalette(3);
    const Stamp three = *Main().HeldStamp();
    Key(Qt::Key_1, Ctrl);
    ASSERT_TRUE(std::filesystem::exists(Slot(1)));
    EXPECT_NE(Text(Slot(1)).find("<image source=\"../Tiles.bmp\""), std::string::npos) << Text(Slot(1));
    EXPECT_TRUE(dialogs.messages.empty());

    // Slot 1 back after the stamp was dropped.
    Key(Qt::Key_Escape);
    ASSERT_EQ(Main().HeldStamp(), nullptr);
    Key(Qt::Key_1);
    ASSERT_NE(Main().HeldStamp(), nullptr);
    EXPECT_EQ(*Main().HeldStamp(), three);

    // One more variation, then both are held.
    TakeFromPalette(2);
    Key(Qt::Key_1, CtrlShift);
    Key(Qt::Key_Escape);
    Key(Qt::Key_1);
    ASSERT_EQ(Main().HeldVariations().size(), 2u);
    // The slot is as large as its largest variation; the smaller one has
    // empty cells to its right.
    EXPECT_EQ(Main().HeldVariations()[1].stamp, Stamp::OfCells(3, 1, {{0, 0, 1}, {32, 0, 1}, EmptyCell}));

    // An edit made outside (in Tiled, or by hand) is read at the next press.
    std::string edited = Text(Slot(1));
    const std::size_t csv = edited.find("1,2,3");
    ASSERT_NE(csv, std::string::npos) << edited;
    edited.replace(csv, 5, "4,5,6");
    std::ofstream(Slot(1), std::ios::binary) << edited;
    Key(Qt::Key_1);
    EXPECT_EQ(Main().HeldVariations()[0].stamp.At(0, 0), (MapCell{96, 0, 1}));

    // With no stamp held, Ctrl+digit keeps the selected tile.
    Key(Qt::Key_Escape);
    Press(Tools().picDisplay(), QPointF(40, 40));
    Release(Tools().picDisplay(), QPointF(40, 40));
    Key(Qt::Key_9, Ctrl);
    Key(Qt::Key_9);
    ASSERT_NE(Main().HeldStamp(), nullptr);
    EXPECT_EQ(*Main().HeldStamp(), Stamp::OfCells(1, 1, {{32, 32, 1}}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BrushesTest, AnEmptyOrUnusableSlotSaysWhatToDoAndChangesNothing) {
    TakeFromPalette(2);
    const Stamp held = *Main().HeldStamp();
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers keys;
        std::string file;  // empty: none
        std::string says;
        MessageIcon icon;
    } cases[] = {
        {"an empty slot", Qt::Key_2, Qt::NoModifier, "",
         "Stamp slot 2 is empty. Hold a stamp (a middle-button drag on the map, or a drag across the palette) and "
         "press Ctrl+2 to keep it there",
         MessageIcon::None},
        {"a file that is no map", Qt::Key_3, Qt::NoModifier, "<tileset/>", "the file is not a TMX map",
         MessageIcon::Critical},
        {"a variation added to a bad file", Qt::Key_3, CtrlShift, "<tileset/>", "so nothing was added",
         MessageIcon::Critical},
    };
    for (const Case& c : cases) {
        dialogs.messages.clear();
        const int slot = c.key - Qt::Key_0;
        if (!c.file.empty()) {
            std::filesystem::create_directories(dir / "stamps");
            std::ofstream(Slot(slot), std::ios::binary) << c.file;
        }
        Key(c.key, c.keys);
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
        EXPECT_NE(dialogs.messages[0].text.find(c.says), std::string::npos) << dialogs.messages[0].text;
        EXPECT_EQ(dialogs.messages[0].icon, c.icon) << c.name;
        ASSERT_NE(Main().HeldStamp(), nullptr) << c.name;
        EXPECT_EQ(*Main().HeldStamp(), held) << c.name;
        if (!c.file.empty()) EXPECT_EQ(Text(Slot(slot)), c.file) << c.name;
    }
}

TEST_F(BrushesTest, DigitsTypedIntoTheSavePromptStayText) {
    QApplication::setActiveWindow(&Main());
    QtDialogs real(&Main());
    QString typed;
    QTimer::singleShot(0, [&] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!prompt) return;
        auto* field = prompt->findChild<QLineEdit*>();
        QTest::keyClick(prompt->windowHandle(), Qt::Key_1);
        QTest::keyClick(prompt->windowHandle(), Qt::Key_2, Qt::ControlModifier);
        QTest::keyClick(prompt->windowHandle(), Qt::Key_D);
        QTest::keyClick(prompt->windowHandle(), Qt::Key_BracketRight);
        typed = field->text();
        prompt->reject();
    });
    real.Prompt("name?", "Quelt Editor 2.0");
    EXPECT_EQ(typed, "1d]");
    EXPECT_FALSE(std::filesystem::exists(dir / "stamps"));
    EXPECT_EQ(Main().HeldStamp(), nullptr);
    EXPECT_EQ(State().CurrentTool, "Normal Paint");
    EXPECT_EQ(Main().BrushSize(), 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace quelt
