#include "platform/tick_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "tests/support/event_loop.h"

namespace quelt {
namespace {

using testing::RunUntilQuiet;

// No tick pending and nothing left to deliver: only an event from outside
// could wake the timer now.
void Quiet(const TickTimer& timer) {
    EXPECT_TRUE(RunUntilQuiet([&] { return timer.IsPending(); })) << "the timer never went quiet";
}

TEST(TickTimer, TicksAfterActivityAndThenSleeps) {
    int ticks = 0;
    TickTimer timer([&] { ++ticks; });
    Quiet(timer);
    EXPECT_EQ(ticks, 1);  // the first tick comes on its own

    {
        testing::UnpromptedTicks unprompted({[&] { return ticks; }});
        testing::RunEventLoopFor(50);
        EXPECT_EQ(unprompted.Count(), 0);  // no tick that no event came before
    }

    const int before = ticks;
    QObject receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    Quiet(timer);
    EXPECT_EQ(ticks, before + 1);  // any event wakes it for one tick
}

TEST(TickTimer, ATickThatCausesEventsTicksAgainUntilQuiet) {
    QObject receiver;
    int ticks = 0;
    TickTimer timer([&] {
        if (++ticks < 5) QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    });
    Quiet(timer);
    EXPECT_EQ(ticks, 5);
}

TEST(TickTimer, DisabledTimerDoesNotTick) {
    int ticks = 0;
    TickTimer timer([&] { ++ticks; });
    timer.SetEnabled(false);
    QObject receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    Quiet(timer);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    Quiet(timer);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace quelt
