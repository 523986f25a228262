#pragma once

#include <functional>

namespace quelt {

// Runs `band(0)` to `band(count - 1)` at once, each on a thread of its own,
// and returns when all have ended. A band that cannot get a thread runs on
// the calling thread instead. True when every band returned true; a band
// that throws (running out of memory, say) counts as failed and never ends
// the program. Nothing here throws.
bool RunInBands(int count, const std::function<bool(int band)>& band);

}  // namespace quelt
