// RunInBands: every band runs once, and a band that fails or throws fails
// the whole without ending the program or stopping the other bands.
#include <atomic>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/run_in_bands.h"

namespace quelt {
namespace {

TEST(RunInBands, RunsEveryBandOnceAndReportsAnyFailure) {
    const struct {
        int failing;  // the band that fails, -1 for none
        bool throws;
        bool result;
    } cases[] = {{-1, false, true}, {3, false, false}, {0, true, false}, {7, true, false}};
    for (const auto& c : cases) {
        std::atomic<int> ran[8] = {};
        const bool result = RunInBands(8, [&](int band) {
            ++ran[band];
            if (band != c.failing) return true;
            if (c.throws) {
                if (band == 0) throw std::bad_alloc();
                throw std::runtime_error("band failed");
            }
            return false;
        });
        EXPECT_EQ(result, c.result) << c.failing;
        for (int band = 0; band < 8; ++band) EXPECT_EQ(ran[band], 1) << band;
    }
    EXPECT_TRUE(RunInBands(0, [](int) { return false; }));
}

}  // namespace
}  // namespace quelt
