#include "platform/exit_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>
#include <vector>

namespace quelt {
namespace {

#ifndef _WIN32
// Each signal that ends the program arrives as an event on the event loop,
// never inside the handler, and only the first one counts.
TEST(ExitSignals, EachExitSignalRunsItsHandlerOnTheEventLoopOnce) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        std::vector<int> seen;
        ExitSignals exitSignals([&](int number) { seen.push_back(number); });
        std::raise(signal);
        EXPECT_TRUE(seen.empty()) << "ran inside the signal handler: " << signal;
        QElapsedTimer clock;
        clock.start();
        while (seen.empty() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(seen, std::vector<int>{signal});
        EXPECT_EQ(exitSignals.Received(), signal);
    }
}
#endif

}  // namespace
}  // namespace quelt
