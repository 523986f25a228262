#pragma once

#include <string>

namespace quelt {

// The folder that holds the running executable, with native separators and
// no trailing separator, as the system's bytes (see platform/input_file.h).
// Where the program's files are follows from it (platform/locations.h).
std::string ProgramDirectory();

// The tileset's file name: the tileset is this file in the tileset's folder.
constexpr const char* TilesetFileName = "Tiles.bmp";

// The tileset's path in `folder`.
std::string TilesetPathIn(const std::string& folder);

// The platform's path separator: '\' on Windows, '/' elsewhere.
char NativeSeparator();

}  // namespace quelt
