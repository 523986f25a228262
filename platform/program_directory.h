#pragma once

#include <string>

namespace quelt {

// The folder that holds the running executable, with native separators and
// no trailing separator, as the system's bytes (see platform/input_file.h).
// Every file name the program uses is relative to it.
std::string ProgramDirectory();

// The tileset's file name: the tileset is this file in the program's directory.
constexpr const char* TilesetFileName = "Tiles.bmp";

// The tileset's path in `programDirectory` (as ProgramDirectory() gives it).
std::string TilesetPathIn(const std::string& programDirectory);

// The platform's path separator: '\' on Windows, '/' elsewhere.
char NativeSeparator();

}  // namespace quelt
