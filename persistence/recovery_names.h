#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace quelt::recovery {

// A snapshot's name: the UTC time it was taken, to the second, a counter for
// snapshots of one run within one second, and the run's id:
// "20261223T234512Z-000-4d2f1a9c.map". UTC keeps the order through changes
// of daylight saving time. A year past 9999 takes as many digits as it needs
// ("100001223T..."), so that a clock set that far still names, and finds,
// its snapshots.
struct SnapshotName {
    std::time_t time = 0;  // seconds since the epoch, UTC
    unsigned counter = 0;  // 0..MaxCounter
    std::string run;       // RunIdLength lowercase hex digits
};
constexpr unsigned MaxCounter = 999;
constexpr std::size_t RunIdLength = 8;

std::string FormatName(const SnapshotName& name);
// The parts of a name the editor gives, or nothing for any other file name.
std::optional<SnapshotName> ParseName(const std::string& fileName);

// Whether `a` was named before `b`: by time, then counter, then run. Within
// one run this is the order the snapshots were written in.
bool NamedBefore(const SnapshotName& a, const SnapshotName& b);

// "2026-12-23 23:45:12 UTC": a snapshot's time as the command line shows it.
std::string FormatTime(std::time_t time);

// A fresh run id: RunIdLength random hex digits.
std::string NewRunId();

}  // namespace quelt::recovery
