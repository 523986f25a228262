#pragma once

#include <string>

#include "core/status.h"

namespace quelt {

// Where the program's files are, decided in one place for the editor and
// every quelt-map command. Paths are the system's bytes (see
// platform/input_file.h), with native separators and no trailing one.
//
// A program folder that holds Tiles.bmp (a build, a self-contained install)
// holds everything: the tileset, the files that Save, Load and Export name,
// and the recovery snapshots. An installed system layout (bin/quelt-editor
// with share/quelt-editor/Tiles.bmp beside bin/) reads its tileset from
// share/quelt-editor/ and keeps the user's files in the user's own data
// folder, made when first needed.
struct Locations {
    Locations() = default;
    // Everything in `folder`, as in a program folder that holds Tiles.bmp.
    Locations(std::string folder);  // NOLINT: a folder is the plain case

    std::string tilesetFolder;  // Tiles.bmp and Tiles.tsx
    std::string filesFolder;    // what Save, Load, Export and the stamps name; recovery/ inside it
    // The files folder is the user's own, which may not exist yet: it is
    // made (with its parents) when first written to.
    bool userFolder = false;
};

// The folder name of the installed layout: share/quelt-editor/ for the
// tileset, $XDG_DATA_HOME/quelt-editor/ for the user's files.
constexpr const char* InstalledFolderName = "quelt-editor";

// The choice for a program in `programDirectory` (as ProgramDirectory()
// gives it). `xdgDataHome` and `home` are the variables' values (null when
// unset): the user's folder is $XDG_DATA_HOME/quelt-editor when that is an
// absolute path, else $HOME/.local/share/quelt-editor, else the same under
// the home folder of the user's account.
Locations ChooseLocations(const std::string& programDirectory, const char* xdgDataHome, const char* home);

// The running program's locations, from its folder and the environment.
Locations ProgramLocations();

// The tileset's path.
std::string TilesetPath(const Locations& locations);
// Where the stamp slots are kept: "stamps" in the files folder.
std::string StampsFolder(const Locations& locations);
// The path that a name typed at a file prompt stands for: the files folder,
// the native separator and the name, joined without any change.
std::string FilePath(const Locations& locations, const std::string& typed);

// Makes `folder` and its parents if they do not exist yet; fails when
// something that is not a folder is in the way or the folder cannot be made.
Status MakeFolder(const std::string& folder);

}  // namespace quelt
