#pragma once

#include <functional>
#include <string>

#include "core/map_grid.h"
#include "core/status.h"
#include "platform/dialogs.h"
#include "platform/surface.h"

namespace quelt {


// Saves the map under `path`. The file is replaced as a whole, never left half
// written: the new content is what writing the map over the first bytes of
// the old file would give (a longer old file keeps its bytes after the map),
// written to a temporary file and then put in the old one's place. A symbolic
// link is followed, so the file it points to is replaced and the link stays.
Status SaveMapFile(const Map& map, const std::string& path);

// Loads the map from `path`. Anything that is not a readable regular file
// fails before the map is touched. Otherwise the map is emptied and
// `afterClear` runs (the canvas shows the empty map), then the file's bytes
// are read in; a read error keeps what was read before it.
Status LoadMapFile(Map& map, const std::string& path, const std::function<void()>& afterClear);

// File > Save, Load and Export to BMP: a name typed into a prompt, taken
// relative to the program's directory, and a message with the outcome.
class FileCommands {
public:
    FileCommands(Map& map, Dialogs& dialogs, std::string programDirectory, std::function<void()> drawMap,
                 std::function<Surface()> canvas);

    void SaveMap();
    void LoadMap();
    void ExportView();

    // The program's directory, the native separator and the typed text,
    // joined without any change.
    std::string PathFor(const std::string& typed) const;

    // The program's texts are kept verbatim, spellings included: the two
    // titles name the product differently from the main window's "Quelt Map
    // Editor 2.0" on purpose, and the prompts keep "extenstion".
    static constexpr const char* PromptTitle = "Quelt Editor 2.0";
    static constexpr const char* MessageTitle = "QueltEdit 2.0";
    static const char* const SavePrompt;
    static const char* const LoadPrompt;
    static const char* const ExportPrompt;

private:
    Map& map_;
    Dialogs& dialogs_;
    std::string programDirectory_;
    std::function<void()> drawMap_;
    std::function<Surface()> canvas_;
};

}  // namespace quelt
