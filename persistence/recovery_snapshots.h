#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "persistence/recovery_writer.h"

namespace quelt::recovery {

// The recovery snapshots of one run of the editor, and all that decides
// when they are written: one single-shot timer that runs only while a change
// waits (so an idle editor wakes for nothing), about DelayMs after the last
// change; the writes on the way out; and the thread that does the file work
// of a timed snapshot off the UI thread.
//
// Used from one thread. A timed write runs SnapshotWriter::Run on a thread
// of its own with a copy of what it needs; its outcome comes back only
// through the thread's future and is taken on this thread (Collect), before
// any other use of the writer. So no member is ever touched by two threads.
class RecoverySnapshots {
public:
    static constexpr int DelayMs = 2000;

    // `map` gives the map's bytes as they are now; `inStroke` whether a
    // stroke is still being painted (its end is a change of its own). The map
    // as it is now is the baseline: an unchanged map is never written.
    RecoverySnapshots(SnapshotWriter::Options options, std::function<std::vector<uint8_t>()> map,
                      std::function<bool()> inStroke);
    ~RecoverySnapshots();  // waits for a write in progress

    // A change of the map: restarts the wait, so a burst of changes gives
    // one snapshot.
    void MapChanged();

    // The timer's handler, public so that tests can run it as the timer
    // does. Writes the map on the writer's thread unless a stroke is under
    // way or the previous write still runs: then the timer waits again.
    void SnapshotTimer_Timer();

    // The way out: the map as it is now, a stroke in progress included, if
    // it differs from the newest snapshot, written before this returns.
    void SnapshotNow();

    // The newest snapshot this run wrote (empty before the first), once a
    // write in progress has ended.
    const std::string& NewestPath();
    QTimer& Timer() { return timer_; }

private:
    bool Busy() const;
    // Takes the outcome of a timed write, waiting for it to end.
    void Collect();

    SnapshotWriter writer_;
    std::function<std::vector<uint8_t>()> map_;
    std::function<bool()> inStroke_;
    QTimer timer_;
    std::future<SnapshotWriter::Outcome> pending_;
};

}  // namespace quelt::recovery
