#include "recovery_snapshots.h"

#include <chrono>
#include <system_error>

namespace quelt::recovery {

RecoverySnapshots::RecoverySnapshots(SnapshotWriter::Options options, std::function<std::vector<uint8_t>()> map,
                                     std::function<bool()> inStroke)
    : writer_(std::move(options), map()),
      map_(std::move(map)),
      inStroke_(std::move(inStroke)) {
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { SnapshotTimer_Timer(); });
}

RecoverySnapshots::~RecoverySnapshots() {
    timer_.stop();
    Collect();
}

void RecoverySnapshots::MapChanged() { timer_.start(); }

bool RecoverySnapshots::Busy() const {
    return pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void RecoverySnapshots::Collect() {
    if (pending_.valid()) writer_.Finish(pending_.get());  // a failure was reported by the write itself
}

void RecoverySnapshots::SnapshotTimer_Timer() {
    if (inStroke_() || Busy()) {
        timer_.start();
        return;
    }
    Collect();
    std::vector<uint8_t> bytes = map_();
    if (writer_.IsNewest(bytes)) return;
    SnapshotWriter::Job job = writer_.Begin(std::move(bytes));
    try {
        // The thread gets a copy, so that the job is still here should no
        // thread start.
        pending_ = std::async(std::launch::async, [copy = job] { return SnapshotWriter::Run(copy); });
    } catch (const std::system_error&) {
        writer_.Finish(SnapshotWriter::Run(std::move(job)));  // no thread to be had: write here
    }
}

void RecoverySnapshots::SnapshotNow() {
    timer_.stop();
    Collect();
    writer_.Write(map_());
}

const std::string& RecoverySnapshots::NewestPath() {
    Collect();
    return writer_.NewestPath();
}

}  // namespace quelt::recovery
