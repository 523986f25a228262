#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/status.h"

namespace quelt {

// Where a save to `path` must write: the path itself, or for a symbolic link
// the file it finally points to, so that the link stays a link. Fails for a
// link that leads nowhere (dangling or a loop) and for anything that exists
// but is not a regular file (a folder, a device, a FIFO).
struct SaveTarget {
    Status status = Status::Ok();
    std::string path;
};
SaveTarget ResolveSaveTarget(const std::string& path);

// Replaces the file at `path` with `bytes` so that it is never seen half
// written: the bytes go to a temporary file in the same folder, are flushed to
// disk and only then take the old file's place (keeping its permissions; a
// new file gets the usual ones). On any failure the old file is untouched and
// no temporary file remains. A symbolic link is followed (see above).
Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace quelt
