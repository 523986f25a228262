/*
 * Plays a press, a move and a release on the palette and checks which tiles the drag takes as a
 * stamp and which outline it shows meanwhile. Pointer positions are canvas pixels; the palette's
 * scroll position turns them into tiles of the tileset. A drag counts only once the pointer has
 * gone the drag distance, and a release or a cancel ends it.
 */
#include "views/palette_drag.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quelt {
namespace {

constexpr int Left = tile_palette::LeftButton;
constexpr int Right = 2;

// Builds the expected stamp from tile columns and rows, listed row by row; times 32 they become
// the pixel positions that cells hold.
std::optional<Stamp> Tiles(int columns, int rows, std::vector<std::pair<int, int>> tiles) {
    std::vector<MapCell> cells;
    for (auto [c, r] : tiles) cells.push_back({static_cast<int16_t>(c * 32), static_cast<int16_t>(r * 32), 1});
    return Stamp::OfCells(columns, rows, cells);
}

TEST(PaletteDrag, TakesTheTilesBetweenThePressAndTheReleaseAsAStamp) {
    struct Case {
        const char* name;
        int button;
        QPointF press, release;
        tile_palette::Position at;
        // The palette's first column and row, added to the tile under the pointer: at {2, 1}, a
        // press on (5, 5) means tile (2, 1).
        int tilesetWidth;
        std::optional<Stamp> stamp;
    } cases[] = {
        {"the whole palette", Left, {5, 5}, {100, 70}, {0, 0}, 320,
         Tiles(4, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}})},
        {"up and to the left", Left, {40, 40}, {5, 5}, {0, 0}, 320, Tiles(2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}})},
        {"a scrolled palette", Left, {5, 5}, {40, 40}, {2, 1}, 320, Tiles(2, 2, {{2, 1}, {3, 1}, {2, 2}, {3, 2}})},
        {"a release on the pressed tile is a click", Left, {5, 5}, {30, 30}, {0, 0}, 320, std::nullopt},
        {"a click that slipped over a border", Left, {31, 5}, {33, 5}, {0, 0}, 320, std::nullopt},
        {"off the palette: its nearest tile", Left, {5, 70}, {500, -50}, {0, 0}, 320,
         Tiles(4, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}})},
        {"cut at the tileset's edge", Left, {5, 5}, {120, 5}, {0, 0}, 96, Tiles(3, 1, {{0, 0}, {1, 0}, {2, 0}})},
        {"wholly beyond the tileset", Left, {100, 5}, {120, 40}, {0, 0}, 64, std::nullopt},
        {"the right button takes nothing", Right, {5, 5}, {100, 70}, {0, 0}, 320, std::nullopt},
    };
    for (const Case& c : cases) {
        PaletteDrag drag;
        // With 4 pixels, the slip from x 31 to 33 changes tile but stays a click.
        drag.SetDragDistance(4);
        drag.Press(c.button, c.press.x(), c.press.y(), c.at);
        drag.Move((c.press.x() + c.release.x()) / 2, (c.press.y() + c.release.y()) / 2, c.at);
        const std::optional<Stamp> stamp =
            drag.Release(c.button, c.release.x(), c.release.y(), c.at, c.tilesetWidth, 96);
        EXPECT_EQ(stamp, c.stamp) << c.name;
        EXPECT_FALSE(drag.InProgress()) << c.name;
    }
}

TEST(PaletteDrag, OutlinesTheTilesItSpans) {
    PaletteDrag drag;
    drag.SetDragDistance(4);
    drag.Press(Left, 40, 5, {0, 0});
    EXPECT_TRUE(drag.InProgress());
    drag.Move(42, 5, {0, 0});
    EXPECT_TRUE(drag.Outline({0, 0}).isEmpty()) << "not yet the drag distance";
    drag.Move(100, 40, {0, 0});
    // From x 40 to 100 is columns 1 to 3, and y 5 to 40 rows 0 and 1, so both end tiles are
    // included whole.
    EXPECT_EQ(drag.Outline({0, 0}), QRect(32, 0, 96, 64));
    drag.Cancel();
    EXPECT_TRUE(drag.Outline({0, 0}).isEmpty());
    EXPECT_EQ(drag.Release(Left, 100, 40, {0, 0}, 320, 96), std::nullopt) << "a cancelled drag takes nothing";
}

}  // namespace
}  // namespace quelt
