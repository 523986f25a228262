/*
 * Checks the arithmetic between pixels and grid cells, whose results must fit 16 bits. Snapping
 * rounds to a whole number, divides with truncation and multiplies back; the reverse multiplies,
 * then rounds. Both check the range at the end and throw when the result doesn't fit.
 */
#include "core/grid_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace quelt {
namespace {

struct SnapCase {
    double value;
    int16_t expected;
};

// A name of its own is needed because GoogleTest doesn't allow TEST and TEST_P to share a suite
// name.
class SnapToGridTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapToGridTest, SnapsToTheCellStart) {
    EXPECT_EQ(SnapToGrid(GetParam().value, 32), GetParam().expected) << "value " << GetParam().value;
}

// The order of steps decides the result: 94.5 rounds to 94, 94 / 32 is 2, and 2 * 32 is 64.
// Truncation makes the cell at 0 wider than the others, as everything from -31 to 31 lands there.
INSTANTIATE_TEST_SUITE_P(Cases, SnapToGridTest,
                         ::testing::Values(SnapCase{0, 0}, SnapCase{31, 0}, SnapCase{32, 32}, SnapCase{47, 32},
                                           SnapCase{623, 608},
                                           // rounding comes first, halves to the even neighbour
                                           SnapCase{31.5, 32}, SnapCase{95.5, 96}, SnapCase{94.5, 64},
                                           SnapCase{31.49, 0}, SnapCase{-0.5, 0},
                                           // division truncates toward zero
                                           SnapCase{-1, 0}, SnapCase{-5, 0}, SnapCase{-31, 0},
                                           SnapCase{-32, -32}, SnapCase{-40, -32}, SnapCase{-64.5, -64},
                                           // largest results that still fit 16 bits
                                           SnapCase{32767, 32736}, SnapCase{-32768, -32768}));

TEST(SnapToGrid, FailsWhenTheResultDoesNotFitSixteenBits) {
    // 32768 is a multiple of 32 and snaps to itself, one above the 16-bit maximum; -32800 likewise
    // stays below the minimum.
    EXPECT_THROW(SnapToGrid(32768, 32), std::overflow_error);
    EXPECT_THROW(SnapToGrid(-32800, 32), std::overflow_error);
    // The 32-bit intermediate itself overflows.
    EXPECT_THROW(SnapToGrid(3e9, 32), std::overflow_error);
    EXPECT_THROW(SnapToGrid(std::numeric_limits<double>::quiet_NaN(), 32), std::overflow_error);
    EXPECT_THROW(SnapToGrid(std::numeric_limits<double>::infinity(), 32), std::overflow_error);
    // The Try form reports the same failure as an empty optional instead of throwing.
    EXPECT_FALSE(TrySnapToGrid(-std::numeric_limits<double>::infinity(), 32).has_value());
}

TEST(SnapToGrid, IntermediatesAreWiderThanTheResult) {
    // 32800 does not fit 16 bits, but the snapped result does.
    EXPECT_EQ(SnapToGrid(32800, 1000), 32000);
}

TEST(GridToPixel, MultipliesAndNarrows) {
    EXPECT_EQ(GridToPixel(3, 32), 96);
    EXPECT_EQ(GridToPixel(92, 32), 2944);
    EXPECT_EQ(GridToPixel(-3, 32), -96);
    EXPECT_EQ(GridToPixel(1023, 32), 32736);
    // The product is rounded, not the factor: rounding 0.5 first would give 0.
    EXPECT_EQ(GridToPixel(0.5, 5), 2);   // 2.5 rounds to even
    EXPECT_EQ(GridToPixel(0.7, 5), 4);   // 3.5 rounds to even
    EXPECT_THROW(GridToPixel(1024, 32), std::overflow_error);
    EXPECT_THROW(GridToPixel(-1025, 32), std::overflow_error);
    EXPECT_THROW(GridToPixel(std::nan(""), 32), std::overflow_error);
}

TEST(FitsInt16, AcceptsExactlyTheSigned16BitRange) {
    EXPECT_TRUE(FitsInt16(-32768));
    EXPECT_TRUE(FitsInt16(32767));
    EXPECT_FALSE(FitsInt16(-32769));
    EXPECT_FALSE(FitsInt16(32768));
    // The value is compared as it is; cutting off the fraction first would let it pass.
    EXPECT_FALSE(FitsInt16(32767.5));
    EXPECT_FALSE(FitsInt16(std::nan("")));
}

// Differs from std::round, which takes halves away from zero and would turn 2.5 into 3. Only exact
// halves are special: 2.51 still goes up.
TEST(RoundHalfToEven, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfToEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfToEven(3.5), 4.0);
    EXPECT_EQ(RoundHalfToEven(-2.5), -2.0);
    EXPECT_EQ(RoundHalfToEven(-3.5), -4.0);
    EXPECT_EQ(RoundHalfToEven(48.47), 48.0);
    EXPECT_EQ(RoundHalfToEven(2.51), 3.0);
}

}  // namespace
}  // namespace quelt
