// The previews of the line and rectangle gestures redraw only the cells that
// change; after every move the canvas must still be exactly what a full
// redraw of the map with the shape painted in would show.
#include "views/paint_gestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/fixture_tileset.h"

namespace quelt {
namespace {

const QColor Face(239, 239, 239);

struct PreviewTest : ::testing::Test {
    PreviewTest() {
        // Some of the map painted, so that restored cells show tiles too.
        for (int r = 0; r < map.Rows(); ++r)
            for (int c = 0; c < map.Columns(); ++c)
                if ((c * 7 + r * 3) % 5 == 0) map.Cell(c, r) = MapCell{static_cast<int16_t>(c % 10 * 32), 32, 1};
        state.SelTileX = 96;
        state.SelTileY = 64;
    }

    // What the canvas must show: the map with `cells` holding the tile.
    QImage Expected(const std::vector<CellPlace>& cells, int firstColumn, int firstRow) {
        Map shown = map;
        PaintCells(shown, cells, MapCell{96, 64, 1});
        Surface canvas2(640, 528, Face);
        EditorState scratch;
        MapView(shown, scratch, canvas2, tiles).DrawMap(firstColumn, firstRow);
        return canvas2.Image();
    }
    CanvasPoint Point(int viewColumn, int viewRow, int firstColumn, int firstRow) {
        return {viewColumn * 32 + 5.0f, viewRow * 32 + 5.0f, firstColumn, firstRow};
    }

    Map map = StandardMap();
    EditorState state;
    EditHistory history;
    Surface canvas{640, 528, Face};
    Surface tiles = testing::FixtureSurface(320, 96);
    MapView view{map, state, canvas, tiles};
    int first[2] = {10, 5};
    PaintGestures gestures{{map, state, history, view, canvas, [this] { view.DrawMap(first[0], first[1]); }}};
};

TEST_F(PreviewTest, EveryMoveShowsExactlyTheShapeOverTheMapAndEscapeShowsTheMapAgain) {
    struct Step {
        int column, row;  // view cell of the pointer; far outside the canvas too
    };
    const std::vector<Step> path{{0, 0}, {5, 3}, {23, 16}, {2, 15}, {-40, -3}, {60, 40}, {1, 1}, {12, 2}, {4, 14}};
    for (ShapePath* shape : std::vector<ShapePath*>{&gestures.line, &gestures.rectangle}) {
        const bool isLine = shape == &gestures.line;
        shape->Use(gestures.tile);
        const std::vector<MapCell> before = map.Cells();
        view.DrawMap(first[0], first[1]);
        const CellPlace from{first[0] + 3, first[1] + 4};
        shape->Press(Point(3, 4, first[0], first[1]));
        for (const Step& step : path) {
            shape->Move(Point(step.column, step.row, first[0], first[1]));
            // Off the canvas the cell is the one the cursor square snaps to
            // (toward zero), kept on the map.
            const CanvasPoint at = Point(step.column, step.row, first[0], first[1]);
            const CellPlace to{std::clamp(*CellUnder(at.x, first[0]), 0, 92), std::clamp(*CellUnder(at.y, first[1]), 0, 64)};
            const auto cells = isLine ? LineCells(from, to) : RectangleCells(from, to);
            ASSERT_EQ(canvas.Image(), Expected(cells, first[0], first[1]))
                << (isLine ? "line" : "rectangle") << " to view cell " << step.column << "," << step.row;
        }
        // A redraw from elsewhere (the view scrolled) brings the preview back.
        first[0] = 12;
        gestures.context.redraw();
        shape->Redraw(first[0], first[1]);
        const CellPlace last{first[0] - 2 + 4, first[1] + 14};
        const auto cells = isLine ? LineCells(from, last) : RectangleCells(from, last);
        EXPECT_EQ(canvas.Image(), Expected(cells, first[0], first[1]));
        shape->Cancel();
        EXPECT_EQ(canvas.Image(), Expected({}, first[0], first[1]));
        EXPECT_EQ(map.Cells(), before);
        EXPECT_EQ(history.UndoSteps(), 0u);
        first[0] = 10;
    }
}

}  // namespace
}  // namespace quelt
