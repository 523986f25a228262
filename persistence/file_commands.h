#pragma once

#include <functional>
#include <string>

#include "core/map_grid.h"
#include "core/status.h"
#include "platform/dialogs.h"
#include "platform/locations.h"
#include "platform/surface.h"

namespace quelt {

// Saves the map under `path`: the map's bytes over the first bytes of the
// file, keeping any bytes after them, under the safe-save rules of
// platform/file_system.h (atomic where that keeps the file's owner, links and
// permissions, in place otherwise). A symbolic link is followed, so the file
// it points to is written and the link stays.
Status SaveMapFile(const Map& map, const std::string& path);

// Loads the map from `path`. Anything that is not a readable regular file
// fails before the map is touched. Otherwise the map is emptied and
// `afterClear` runs (the canvas shows the empty map), then the file's bytes
// are read in; a read error keeps what was read before it.
Status LoadMapFile(Map& map, const std::string& path, const std::function<void()>& afterClear);

// File > Save, Load and Export to BMP: a name typed into a prompt, taken
// relative to the files folder (the program's directory, or the user's own
// folder in an installed layout), and a message with the outcome.
class FileCommands {
public:
    FileCommands(Map& map, Dialogs& dialogs, Locations locations, std::function<void()> drawMap,
                 std::function<Surface()> canvas);

    void SaveMap();
    void LoadMap();
    void ExportView();

    // The files folder, the native separator and the typed text, joined
    // without any change.
    std::string PathFor(const std::string& typed) const;

    // The program's texts are kept verbatim, spellings included: the two
    // titles name the product differently from the main window's "Quelt Map
    // Editor 2.0" on purpose, and the prompts keep "extenstion".
    static constexpr const char* PromptTitle = "Quelt Editor 2.0";
    static constexpr const char* MessageTitle = "QueltEdit 2.0";
    static const char* const SavePrompt;
    static const char* const LoadPrompt;
    static const char* const ExportPrompt;

    // One file command: prompt for a name (an empty answer ends it), run
    // `work` on the joined path, redraw the map if asked, then report: the
    // path and `failed` with the critical icon on any failure (an exception
    // included), the path and `succeeded` (when given) otherwise.
    struct Command {
        const char* prompt;
        std::function<Status(const std::string& path)> work;
        bool redraw;
        const char* succeeded;
        const char* failed;
    };
    void Run(const Command& command);

private:
    // The user's own files folder is made by the first Save or Export.
    Status PrepareFolder() const;

    Map& map_;
    Dialogs& dialogs_;
    Locations locations_;
    std::function<void()> drawMap_;
    std::function<Surface()> canvas_;
};

}  // namespace quelt
