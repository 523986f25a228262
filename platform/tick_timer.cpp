/*
 * Runs a callback shortly after the application delivers an event instead of ticking without
 * pause. One shared event filter holds the list of live timers and wakes them on an event; a wake
 * starts a single-shot timer, and its timeout counts the tick and calls the callback. Timers join
 * the list when constructed and leave it when destroyed.
 */
#include "tick_timer.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <vector>

namespace quelt {

// Watches every event the application delivers and wakes the tick timers.
class ActivityMonitor : public QObject {
public:
    static ActivityMonitor& Instance() {
        // Never deleted, so a timer destroyed late, during static destruction, can still take
        // itself off the list.
        static ActivityMonitor* monitor = new ActivityMonitor;
        return *monitor;
    }

    void Add(TickTimer* timer) {
        if (timers_.empty() && QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
        timers_.push_back(timer);
    }

    void Remove(TickTimer* timer) {
        timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
        if (timers_.empty() && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // A tick timer's own timeout is no activity, or the timers would
        // keep each other awake.
        if (event->type() == QEvent::Timer) {
            for (const TickTimer* timer : timers_)
                if (timer->OwnsTimer(receiver)) return false;
        }
        for (TickTimer* timer : timers_) timer->Wake();
        // False passes the event on to its receiver; the filter only watches.
        return false;
    }

private:
    std::vector<TickTimer*> timers_;
};

TickTimer::TickTimer(std::function<void()> onTick, QObject* parent) : QObject(parent), onTick_(std::move(onTick)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(IntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (!enabled_ || !onTick_) return;
        ++ticks_;
        onTick_();
    });
    ActivityMonitor::Instance().Add(this);
    Wake();
}

TickTimer::~TickTimer() { ActivityMonitor::Instance().Remove(this); }

void TickTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled_) Wake();
    else timer_.stop();
}

void TickTimer::Wake() {
    // A pending tick keeps its time: restarting it at each event would put it off for as long as
    // events kept coming.
    if (enabled_ && !timer_.isActive()) timer_.start();
}

}  // namespace quelt
