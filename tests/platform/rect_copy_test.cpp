/*
 * Runs CopyRect over a table of positions and sizes, and compares the rectangle it returns and
 * each destination pixel with the overlap the table expects. FixtureColour gives the colour for a
 * source position, so the expected pixels are worked out without reading the source surface. Each
 * case builds its own two surfaces, so no copy carries over into the next.
 */
#include "platform/rect_copy.h"

#include <gtest/gtest.h>

#include "platform/surface.h"
#include "tests/support/fixture_tileset.h"

namespace quelt {
namespace {

using testing::FixtureColour;
using testing::FixtureSurface;

const QRgb Background = qRgb(1, 2, 3);

struct CopyCase {
    const char* name;
    // Wider than int for the huge cases: cut to 32 bits, 1LL << 40 would be 0 and the case a plain
    // copy at the origin.
    long long destX, destY, width, height, srcX, srcY;
    QRect written;  // the destination area that must change
};

void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class CopyRectTest : public ::testing::TestWithParam<CopyCase> {};

// A 64 x 40 source copied into a 50 x 30 destination: every pixel inside
// `written` comes from the source at the same offset, every other pixel
// keeps the background, and nothing outside either image is touched.
TEST_P(CopyRectTest, CopiesExactlyTheOverlap) {
    const CopyCase& c = GetParam();
    const Surface source = FixtureSurface(64, 40);
    Surface dest(50, 30, QColor(Background));

    // When nothing is copied the result has to equal QRect() itself: == compares corners, so an
    // empty rectangle elsewhere fails.
    EXPECT_EQ(CopyRect(dest, c.destX, c.destY, c.width, c.height, source, c.srcX, c.srcY), c.written) << c.name;
    for (int y = 0; y < dest.Height(); ++y) {
        for (int x = 0; x < dest.Width(); ++x) {
            // The casts run only inside `written`, so the huge positions never reach them. In
            // "before destination left and top", pixel (0, 0) takes source pixel (10, 5).
            const QRgb expected = c.written.contains(x, y)
                                      ? FixtureColour(static_cast<int>(x - c.destX + c.srcX),
                                                      static_cast<int>(y - c.destY + c.srcY))
                                      : Background;
            ASSERT_EQ(dest.Pixel(x, y), expected) << c.name << " at " << x << "," << y;
        }
    }
}

// In "both edges at once" the destination cuts the width to 50 - 30 = 20. The 4 rows above it are
// skipped, so copying starts at source row 24 and 40 - 24 = 16 rows are left.
INSTANTIATE_TEST_SUITE_P(
    Clipping, CopyRectTest,
    ::testing::Values(CopyCase{"inside", 5, 6, 32, 20, 10, 12, QRect(5, 6, 32, 20)},
                      CopyCase{"past destination right and bottom", 40, 20, 32, 32, 0, 0, QRect(40, 20, 10, 10)},
                      CopyCase{"before destination left and top", -10, -5, 32, 32, 0, 0, QRect(0, 0, 22, 27)},
                      CopyCase{"past source right and bottom", 0, 0, 32, 32, 48, 30, QRect(0, 0, 16, 10)},
                      CopyCase{"before source left and top", 0, 0, 32, 32, -20, -30, QRect()},
                      CopyCase{"before source, partly", 0, 0, 32, 32, -20, -10, QRect(20, 10, 12, 20)},
                      CopyCase{"both edges at once", 30, -4, 32, 32, 40, 20, QRect(30, 0, 20, 16)},
                      CopyCase{"2 x 1 at the source's last pixel", 3, 3, 2, 1, 63, 39, QRect(3, 3, 1, 1)},
                      CopyCase{"huge source position", 0, 0, 32, 32, 1LL << 40, -(1LL << 40), QRect()},
                      CopyCase{"huge destination position", -(1LL << 40), 1LL << 40, 32, 32, 0, 0, QRect()},
                      CopyCase{"empty rectangle", 0, 0, 0, 5, 0, 0, QRect()},
                      CopyCase{"negative size", 0, 0, -5, 5, 0, 0, QRect()}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest takes only letters, digits and underscores in these names, and they must stay
        // distinct after the replacement.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace quelt
