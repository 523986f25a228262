// On a desktop scaled to a device pixel ratio of 2 every image pixel of the
// canvas, palette and minimap covers exactly 2 x 2 screen pixels of its own
// colour: the windows scale without smoothing, so tiles stay crisp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include "tests/windows/editor_fixture.h"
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

class HighDpiTest : public EditorTest {};

TEST_F(HighDpiTest, CanvasPaletteAndMinimapScaleWithoutSmoothing) {
    ASSERT_EQ(Main().devicePixelRatio(), 2.0);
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

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
