#include <cstdio>

#include "cli_files.h"
#include "commands.h"
#include "map_text.h"

namespace quelt::cli {

// The map as text for reading and for git's textconv. A file of the wrong
// size is shown as the editor loads it, with a note on stderr: a diff of a
// map's history should not stop at one odd version.
int RunShow(const Invocation& invocation) {
    const std::string& file = invocation.files[0];
    MapInput input;
    if (Status status = ReadMapFile(file, input); !status) return Problem(file, "cannot be read: " + status.message());
    if (!input.sizeNote.empty()) Problem(file, input.sizeNote);
    for (int row = 0; row < input.map.Rows(); ++row) std::printf("%s\n", RowText(input.map, row).c_str());
    return Done;
}

}  // namespace quelt::cli
