// On a scaled desktop (2 times, and 1.5 times in a second program): every
// image pixel of the canvas, palette and minimap covers exactly 2 x 2 screen
// pixels of its own colour at 2 times, and a press anywhere, the last screen
// pixel of a cell included, paints, picks and shows the cell drawn under it,
// at every cell size. Events reach the windows as a scaled screen gives
// them, at fractional logical pixels, and Qt passes them on to the widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/terrain_set.h"
#include "tests/windows/editor_fixture.h"
#include "views/view_scale.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;

// Each pixel of `surface` must appear as a 2 x 2 block in `shown`.
void ExpectCrisp(const Surface& surface, const QImage& shown) {
    ASSERT_EQ(shown.size(), surface.Image().size() * 2);
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const QRgb expected = surface.Pixel(x, y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(shown.pixel(2 * x + dx, 2 * y + dy), expected) << x << "," << y;
        }
    }
}

QImage Grab(QWidget& window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A screen pixel of a widget's window, and where a press on it lies, in the
// window and in the widget: logical pixels, fractional on a scaled screen.
struct Probe {
    QPoint device;
    QPointF inWindow;
    QPointF at;
};

// The screen pixels on both sides of the lines `step` logical pixels apart
// across and down `widget`, up to `extent`: those of a cell's last and next
// cell's first screen pixel. The other coordinate runs through `across`.
std::vector<Probe> ProbesAtBorders(const QWidget& widget, int step, QSize extent, QPointF across) {
    const double ratio = widget.devicePixelRatioF();
    const QPointF origin = widget.mapTo(widget.window(), QPointF(0, 0));
    const auto device = [ratio](double logical) { return static_cast<int>(std::ceil(logical * ratio)); };
    const auto probe = [ratio, origin](int x, int y) {
        const QPointF inWindow(x / ratio, y / ratio);
        return Probe{QPoint(x, y), inWindow, inWindow - origin};
    };
    std::vector<Probe> probes;
    for (int border = step; border < extent.width(); border += step)
        for (const int pixel : {device(origin.x() + border) - 1, device(origin.x() + border)})
            probes.push_back(probe(pixel, device(origin.y() + across.y())));
    for (int border = step; border < extent.height(); border += step)
        for (const int pixel : {device(origin.y() + border) - 1, device(origin.y() + border)})
            probes.push_back(probe(device(origin.x() + across.x()), pixel));
    return probes;
}

// The pixel of `image` that the screen shows at the probe: the one next to
// the probe's position that has the colour of `shown` there (every pixel
// around it has a colour of its own in these tests).
std::optional<QPoint> DrawnPixel(const QImage& shown, const Probe& probe, const QImage& image) {
    const QRgb colour = shown.pixel(probe.device);
    std::optional<QPoint> found;
    const int x = static_cast<int>(std::floor(probe.at.x()));
    const int y = static_cast<int>(std::floor(probe.at.y()));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour) {
                if (found) return std::nullopt;
                found = QPoint(x + dx, y + dy);
            }
    return found;
}

std::string Where(int size, const Probe& probe) {
    return std::to_string(size) + " px, screen pixel (" + std::to_string(probe.device.x()) + ", " +
           std::to_string(probe.device.y()) + ") at (" + std::to_string(probe.at.x()) + ", " +
           std::to_string(probe.at.y()) + ")";
}

// A mouse event as the window system gives it to a window, which Qt passes
// on to the widget under it.
void SendToWindow(QWidget& window, QEvent::Type type, QPointF inWindow, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, inWindow, inWindow, window.mapToGlobal(inWindow), button, held, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &event);
}

class HighDpiTest : public EditorTest {
protected:
    PictureBox* Canvas() { return Main().CanvasWidget(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::keyClick(Main().HScroll1(), key, keys);
        Settle();
    }
    // The probes of the canvas at its present cell size, on the borders of
    // its cells and of their quarters, through the cells of column and row 2.
    std::vector<Probe> CanvasProbes() {
        const int size = Main().Scale().CellSize();
        return ProbesAtBorders(*Canvas(), size / 2, QSize(8 * size, 8 * size), QPointF(2.5 * size, 2.5 * size));
    }
    // The screen without the cursor square, which would hide the pixels
    // that the probes read.
    QImage CanvasShown() {
        Canvas()->SetOverlay(nullptr);
        return Grab(Main());
    }
    QPoint FirstCell() { return QPoint(Main().HScroll1()->value(), Main().VScroll1()->value()); }
    void Click(QWidget& window, const Probe& probe, Qt::MouseButton button) {
        SendToWindow(window, QEvent::MouseButtonPress, probe.inWindow, button, button);
        SendToWindow(window, QEvent::MouseButtonRelease, probe.inWindow, button, Qt::NoButton);
        Settle();
    }
    // Presses the palette at the probes of its tiles' borders and quarters
    // up to `extent`, through `across`, and hands `check` the palette pixel
    // drawn under each.
    void PressPalette(QSize extent, QPointF across,
                      const std::function<void(QPoint drawn, const std::string& where)>& check) {
        const QImage shown = Grab(Tools());
        for (const Probe& probe : ProbesAtBorders(*Tools().picDisplay(), 16, extent, across)) {
            const std::string where = Where(32, probe);
            const auto drawn = DrawnPixel(shown, probe, Tools().Palette().Image());
            ASSERT_TRUE(drawn) << where;
            Click(Tools(), probe, Qt::LeftButton);
            check(*drawn, where);
        }
    }
};

TEST_F(HighDpiTest, CanvasPaletteAndMinimapScaleWithoutSmoothing) {
    if (Main().devicePixelRatio() != 2.0) GTEST_SKIP() << "a desktop scaled 2 times shows pixels as 2 x 2 blocks";
    GetMap().Fill(96, 32);
    GetMap().Cell(1, 1) = MapCell{0, 64, 1};
    Main().DrawMap();
    Settle();

    // The canvas as drawn, without the scroll bars and the cursor square.
    Main().HScroll1()->hide();
    Main().VScroll1()->hide();
    Main().Picture1()->hide();
    Main().CanvasWidget()->SetOverlay(nullptr);
    const QImage canvas = Main().CanvasWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ExpectCrisp(Main().Canvas(), canvas);

    ExpectCrisp(Tools().Palette(), Tools().picDisplay()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    Tools().MiniMap()->SetOverlay(nullptr);
    ExpectCrisp(Tools().MiniMapImage(), Tools().MiniMap()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// Every cell holds a tile of its own place, so that neighbouring pixels
// differ. At each cell size, a move shows, a middle press picks and a left
// press paints the cell whose pixels the screen shows under the pointer.
TEST_F(HighDpiTest, APressPaintsPicksAndShowsTheCellDrawnUnderIt) {
    ASSERT_GT(Main().devicePixelRatioF(), 1.0);
    for (int r = 0; r < GetMap().Rows(); ++r)
        for (int c = 0; c < GetMap().Columns(); ++c)
            GetMap().Cell(c, r) =
                MapCell{static_cast<int16_t>((c + 2 * r) % 10 * 32), static_cast<int16_t>(r % 3 * 32), CellUsed};
    Main().DrawMap();
    Settle();
    for (const int size : ViewScale::Sizes) {
        if (size != 32) Key(Qt::Key_Minus, Qt::ControlModifier);
        ASSERT_EQ(Main().Scale().CellSize(), size);
        const QImage shown = CanvasShown();
        const QPoint first = FirstCell();
        for (const Probe& probe : CanvasProbes()) {
            const std::string where = Where(size, probe);
            const auto drawn = DrawnPixel(shown, probe, Main().Canvas().Image());
            ASSERT_TRUE(drawn) << where;
            const int column = first.x() + drawn->x() / size;
            const int row = first.y() + drawn->y() / size;
            const MapCell cell = GetMap().Cell(column, row);

            SendToWindow(Main(), QEvent::MouseMove, probe.inWindow, Qt::NoButton, Qt::NoButton);
            Settle();
            EXPECT_EQ(Tools().Label1()->text(), QString::number(column)) << where;
            EXPECT_EQ(Tools().Label2()->text(), QString::number(row)) << where;

            Click(Main(), probe, Qt::MiddleButton);
            EXPECT_EQ(State().SelTileX, cell.TileX) << where;
            EXPECT_EQ(State().SelTileY, cell.TileY) << where;

            const Map before = GetMap();
            const MapCell painted{static_cast<int16_t>((cell.TileX + 5 * 32) % 320), cell.TileY, CellUsed};
            State().SelTileX = painted.TileX;
            State().SelTileY = painted.TileY;
            Click(Main(), probe, Qt::LeftButton);
            EXPECT_EQ(GetMap().Cell(column, row), painted) << where;
            EXPECT_EQ(UsedCells(), before.Columns() * before.Rows()) << where;
            GetMap().Cell(column, row) = cell;
            EXPECT_EQ(GetMap().Cells(), before.Cells()) << where << ": another cell was painted";
            GetMap() = before;
            Main().DrawMap();
            Settle();
        }
    }
}

// A press on the palette picks the tile drawn under it.
TEST_F(HighDpiTest, APressOnThePalettePicksTheTileDrawnUnderIt) {
    PressPalette(QSize(128, 96), QPointF(40, 40), [this](QPoint drawn, const std::string& where) {
        EXPECT_EQ(State().SelTileX, (Tools().HScroll1()->value() + drawn.x() / 32) * 32) << where;
        EXPECT_EQ(State().SelTileY, (Tools().PaletteRow() + drawn.y() / 32) * 32) << where;
    });
}

// Tile 5 has Water at its top-left and bottom-right corners and Grass at the
// other two, so each border of a cell's quarters changes the terrain that a
// pick there chooses.
class HighDpiTerrainTest : public HighDpiTest {
protected:
    void SetUp() override {
        WriteTileset(320, 96);
        std::ofstream(dir / "Tiles.tsx", std::ios::binary) << R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="Tiles" tilewidth="32" tileheight="32" tilecount="30" columns="10">
 <image source="Tiles.bmp" width="320" height="96"/>
 <wangsets>
  <wangset name="Shore" type="corner" tile="-1">
   <wangcolor name="Grass" color="#00ff00" tile="0" probability="1"/>
   <wangcolor name="Water" color="#0000ff" tile="5" probability="1"/>
   <wangtile tileid="5" wangid="0,1,0,2,0,1,0,2"/>
  </wangset>
 </wangsets>
</tileset>
)";
        ASSERT_TRUE(StartProgram());
        Settle();
    }
    // The terrain of the quarter of tile 5 that holds pixel `inTile` of a
    // tile `size` pixels wide.
    static TerrainColour QuarterOfTileFive(QPoint inTile, int size) {
        const bool right = inTile.x() >= size / 2;
        const bool bottom = inTile.y() >= size / 2;
        return right == bottom ? Water : Grass;
    }
    static constexpr TerrainColour Grass = 1;
    static constexpr TerrainColour Water = 2;
};

TEST_F(HighDpiTerrainTest, APickChoosesTheTerrainOfTheQuarterDrawnUnderIt) {
    GetMap().Fill(5 * 32, 0);
    Main().DrawMap();
    Key(Qt::Key_T);
    ASSERT_NE(Main().Terrain().Set(), nullptr);
    for (const int size : ViewScale::Sizes) {
        if (size != 32) Key(Qt::Key_Minus, Qt::ControlModifier);
        ASSERT_EQ(Main().Scale().CellSize(), size);
        const QImage shown = CanvasShown();
        for (const Probe& probe : CanvasProbes()) {
            const std::string where = Where(size, probe);
            const auto drawn = DrawnPixel(shown, probe, Main().Canvas().Image());
            ASSERT_TRUE(drawn) << where;
            Click(Main(), probe, Qt::MiddleButton);
            EXPECT_EQ(Main().Terrain().Colour(), QuarterOfTileFive(QPoint(drawn->x() % size, drawn->y() % size), size))
                << where;
        }
    }

    // The same on the palette, with tile 5 in its last column.
    Tools().HScroll1()->setValue(2);
    Settle();
    PressPalette(QSize(128, 32), QPointF(100, 8), [this](QPoint drawn, const std::string& where) {
        if (drawn.x() < 96) return;  // tile 4, in no terrain set
        EXPECT_EQ(State().SelTileX, 5 * 32) << where;
        EXPECT_EQ(Main().Terrain().Colour(), QuarterOfTileFive(QPoint(drawn.x() % 32, drawn.y() % 32), 32)) << where;
    });
}

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", QUELT_TEST_SCALE_FACTOR);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
