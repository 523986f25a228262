#include "unmatched_reason.h"

#include <array>
#include <vector>

#include "core/terrain_painting.h"

namespace quelt {
namespace {

// The cells that share a cell's corner, and which of their corners it is.
struct Sharer {
    int dx, dy;
    CornerIndex corner;
};
const std::array<std::array<Sharer, 3>, 4> SharersOf = {{
    {{{-1, 0, TopRight}, {-1, -1, BottomRight}, {0, -1, BottomLeft}}},  // top-left
    {{{1, 0, TopLeft}, {1, -1, BottomLeft}, {0, -1, BottomRight}}},     // top-right
    {{{1, 0, BottomLeft}, {1, 1, TopLeft}, {0, 1, TopRight}}},          // bottom-right
    {{{-1, 0, BottomRight}, {-1, 1, TopRight}, {0, 1, TopLeft}}},       // bottom-left
}};

std::string Listed(const TerrainSet& set, const std::vector<TerrainColour>& colours) {
    std::string text;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (i > 0) text += i + 1 == colours.size() ? " and " : ", ";
        text += set.Colour(colours[i]).name;
    }
    return text;
}

}  // namespace

std::string WhyUnmatched(const Map& map, const TerrainSet& set, CellPlace cell) {
    std::vector<TerrainColour> wanted;  // each colour once, in the order of the corners
    for (const std::array<Sharer, 3>& sharers : SharersOf) {
        for (const Sharer& sharer : sharers) {
            const std::optional<Corners> corners =
                CellCorners(map, set, {cell.column + sharer.dx, cell.row + sharer.dy});
            if (!corners) continue;
            const TerrainColour colour = (*corners)[sharer.corner];
            bool known = false;
            for (TerrainColour seen : wanted) known = known || seen == colour;
            if (!known) wanted.push_back(colour);
            break;
        }
    }
    for (std::size_t a = 0; a < wanted.size(); ++a)
        for (std::size_t b = a + 1; b < wanted.size(); ++b)
            if (!set.Joins(wanted[a], wanted[b])) return "no tile joins " + Listed(set, {wanted[a], wanted[b]});
    if (wanted.empty()) return {};
    return "no tile has " + Listed(set, wanted) + " at its corners";
}

}  // namespace quelt
