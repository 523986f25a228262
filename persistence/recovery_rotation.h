#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "persistence/recovery_listing.h"

namespace quelt::recovery {

// Rotation: at most this many snapshots, none older than MaxAgeSeconds,
// except that the newest snapshot of each of the last KeptRuns runs stays.
// Ages and "newest" are taken from the order on disk, not from the names,
// so that a run whose clock was wrong neither loses its snapshots nor keeps
// them for ever.
constexpr std::size_t KeptSnapshots = 20;
constexpr std::size_t KeptRuns = 3;
constexpr std::time_t MaxAgeSeconds = 7 * 24 * 60 * 60;

// A temporary file of a snapshot's write (.quelt-save-XXXXXX) is left
// behind only when the program was killed during the write; one this old
// belongs to no write still running.
constexpr std::time_t LeftoverAgeSeconds = 60;

// Which of `snapshots` rotation removes at `now`: all but the newest
// KeptSnapshots on disk and those older than MaxAgeSeconds, except the
// newest sound snapshot of each of the KeptRuns runs written last, `keep`
// (the snapshot just written) and anything written after it.
std::vector<Snapshot> ChooseRemovals(const std::vector<Snapshot>& snapshots, std::time_t now,
                                     const std::string& keep = {});

// Removes what ChooseRemovals chooses in `folder`, and the temporary files
// of killed writes older than LeftoverAgeSeconds. Only files the editor
// named are ever looked at, and only in a real folder.
void Rotate(const std::string& folder, std::time_t now, const std::string& keep = {});

}  // namespace quelt::recovery
