#include "platform/tick_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

namespace quelt {
namespace {

void ProcessFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

TEST(TickTimer, TicksAfterActivityAndThenSleeps) {
    int ticks = 0;
    TickTimer timer([&] { ++ticks; });
    ProcessFor(30);
    EXPECT_EQ(ticks, 1);  // the first tick comes on its own
    EXPECT_FALSE(timer.IsPending());

    ProcessFor(50);
    EXPECT_EQ(ticks, 1);  // nothing happened, nothing ran

    QObject receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    ProcessFor(30);
    EXPECT_EQ(ticks, 2);  // any event wakes it for one tick
    EXPECT_FALSE(timer.IsPending());
}

TEST(TickTimer, ATickThatCausesEventsTicksAgainUntilQuiet) {
    QObject receiver;
    int ticks = 0;
    TickTimer timer([&] {
        if (++ticks < 5) QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    });
    ProcessFor(60);
    EXPECT_EQ(ticks, 5);
}

TEST(TickTimer, DisabledTimerDoesNotTick) {
    int ticks = 0;
    TickTimer timer([&] { ++ticks; });
    timer.SetEnabled(false);
    QObject receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    ProcessFor(30);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    ProcessFor(30);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace quelt
