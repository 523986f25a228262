#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/status.h"

namespace quelt {

// Where a save to `path` must write: the path itself, or for a symbolic link
// the file it finally points to, so that the link stays a link. Fails for a
// link that leads nowhere (dangling or a loop) and for anything that exists
// but is not a regular file (a folder, a device, a FIFO). Only looks, opens
// nothing, so a FIFO cannot block.
struct SaveTarget {
    Status status = Status::Ok();
    std::string path;
};
SaveTarget ResolveSaveTarget(const std::string& path);

// The safe-save rules that every save and export follows.
//
// The existing file is first opened for writing, without truncating it. If
// that fails (read-only, another owner's, a running program, a folder, a
// device, a FIFO) nothing is written and the file stays untouched.
//
// It is then replaced atomically (a temporary file in the same folder takes
// the new content, is flushed to disk, gets the old file's owner, group and
// permissions, and is renamed over it) when it is a regular file with one
// link and no access-control list, the folder takes the temporary file, the
// owner and group can be given to it and, where old bytes must be kept, the
// old file can be read. The old bytes are copied in fixed-size blocks (holes
// stay holes), so memory use does not grow with the file. If any of this
// cannot be done, the temporary file is removed and the file is written in
// place instead: its inode, owner, links and the bytes after the new ones are
// kept, and only a failure part-way through can damage the bytes being
// written.
//
// A file that does not exist yet is created through a temporary file and a
// rename, with the permissions a new file gets. No temporary file outlives a
// call that returns, and a failure of any kind, running out of memory
// included, comes back as an error. Only a process killed between creating the
// temporary file (.quelt-save-XXXXXX) and the rename leaves it behind, with
// the target as it was.

// Replaces the whole content of the file at `path` with `bytes` (when written
// in place, the file is cut to the new length afterwards).
Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Writes `head` over the first bytes of the file at `path` and keeps every
// byte after them: what writing in place would give.
Status WriteFileHead(const std::string& path, const std::vector<uint8_t>& head);

}  // namespace quelt
