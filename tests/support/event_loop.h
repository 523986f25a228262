#pragma once

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace quelt::testing {

// Runs the event loop until no event is waiting to be delivered and
// `busy()` is false. While `busy()` (a timer is pending, say) and nothing is
// ready, it blocks until something is, so it never stops early because a
// machine is slow, and it never sleeps. Returns false when the loop was
// still busy after `limitMs`, which only a broken program reaches.
inline bool RunUntilQuiet(const std::function<bool()>& busy, int limitMs = 5000) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const QDeadlineTimer limit(limitMs);
    while (!limit.hasExpired()) {
        if (dispatcher->processEvents(QEventLoop::AllEvents)) continue;  // delivered something: look again
        if (!busy()) return true;
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return false;
}

// Runs the event loop for `ms`, whatever arrives meanwhile.
inline void RunEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Watches every event the application delivers and counts the ticks of
// tick timers that followed none. A tick timer sleeps until some event wakes
// it, so a tick with no event before it is a timer running on its own. A
// tick timer's own timeout is no such event: it is the timer event during
// which one of the counters goes up.
class UnpromptedTicks : public QObject {
public:
    explicit UnpromptedTicks(std::vector<std::function<long long()>> counters)
        : counters_(std::move(counters)),
          seen_(counters_.size()),
          prompted_(counters_.size(), false) {
        for (size_t i = 0; i < counters_.size(); ++i) seen_[i] = counters_[i]();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~UnpromptedTicks() override { QCoreApplication::instance()->removeEventFilter(this); }

    int Count() {
        Resolve();
        return unprompted_;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Resolve();
        if (event->type() == QEvent::Timer) timerEvent_ = true;  // a timeout or an event: told at the next look
        else Prompt();
        return false;
    }

private:
    // A tick that ran since the last look ran inside the last timer event,
    // which was its timeout; one timeout runs one tick.
    void Resolve() {
        bool ticked = false;
        for (size_t i = 0; i < counters_.size(); ++i) {
            const long long now = counters_[i]();
            if (now == seen_[i]) continue;
            ticked = true;
            if (!prompted_[i]) ++unprompted_;
            seen_[i] = now;
            prompted_[i] = false;
        }
        if (timerEvent_ && !ticked) Prompt();
        timerEvent_ = false;
    }
    void Prompt() { prompted_.assign(prompted_.size(), true); }

    std::vector<std::function<long long()>> counters_;
    std::vector<long long> seen_;
    std::vector<bool> prompted_;
    bool timerEvent_ = false;
    int unprompted_ = 0;
};

}  // namespace quelt::testing
