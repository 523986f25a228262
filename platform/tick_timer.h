#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace quelt {

// A 1 ms timer that costs nothing while the program is idle.
//
// Both windows keep each other in step through timer ticks that look at
// shared state. That state only changes inside event handlers (mouse, keys,
// menus, window moves and state changes, scroll bars), since everything runs
// on one thread. So instead of ticking a thousand times a second for ever,
// every TickTimer is woken by any event the application delivers and ticks
// once, 1 ms later; a tick that changes something causes events of its own and
// so another tick. When a tick changes nothing, no event follows and the
// timer sleeps until the next real event. Every change is still seen within
// one tick, as with a free-running timer.
class TickTimer : public QObject {
public:
    explicit TickTimer(std::function<void()> onTick, QObject* parent = nullptr);
    ~TickTimer() override;

    void SetEnabled(bool enabled);

    // Schedules a tick 1 ms from now unless one is pending already.
    void Wake();

    // Whether a tick is pending, and how many ran (for tests and benchmarks:
    // the timer must not run while the program is idle).
    bool IsPending() const { return timer_.isActive(); }
    long long Ticks() const { return ticks_; }

    static constexpr int IntervalMs = 1;

private:
    friend class ActivityMonitor;
    bool OwnsTimer(const QObject* object) const { return object == &timer_; }

    std::function<void()> onTick_;
    QTimer timer_;
    bool enabled_ = true;
    long long ticks_ = 0;
};

}  // namespace quelt
