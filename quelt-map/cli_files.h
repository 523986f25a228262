#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "command_line.h"
#include "core/map_grid.h"
#include "core/status.h"
#include "core/tileset.h"

namespace quelt::cli {

// A file name as messages show it: whole when it is of a usual length, else
// its start and end and how long it is, so that a name taken from a file
// (a tileset's image source of megabytes) cannot flood the terminal.
std::string Shown(const std::string& name);

// Prints "<file>: <message>" to stderr, the name as Shown gives it, and
// returns InputProblem.
int Problem(const std::string& file, const std::string& message);

// A file name given as bytes as Qt's file classes take it, for what only Qt
// does: paths relative to one another, messages in JSON. Files are opened by
// their bytes (platform/input_file.h).
QString FileName(const std::string& path);

// The path of `name`, taken relative to the folder that holds `file` (an
// absolute `name` stays as it is).
std::string Beside(const std::string& file, const std::string& name);

// "1 <one>" or "<count> <many>", the count with thousands separators.
std::string Counted(std::size_t count, const char* one, const char* many);

// The file's extension in lower case, without the dot ("" when it has none).
std::string Extension(const std::string& path);

// The largest TMX, TMJ, TSX or TSJ file that import reads: a 93 x 65 map
// needs a few hundred kilobytes even as pretty-printed XML with every
// optional element, so a larger file is refused before it fills memory.
constexpr qint64 MaxTiledFileSize = qint64(64) << 20;

// The whole content of a regular file (not a folder, device or FIFO) of at
// most MaxTiledFileSize bytes.
Status ReadTiledFile(const std::string& path, QByteArray& bytes);

// A map file read as the editor loads it: the map filled from the file's
// first bytes (no more than one map's worth are read), the rest empty. `sizeNote` says how a file that is not
// exactly one map's size was taken, and is empty otherwise.
struct MapInput {
    Map map;
    std::string sizeNote;
    unsigned long long size = 0;  // the file's length in bytes
};
Status ReadMapFile(const std::string& path, MapInput& input);

// The tileset image: --tiles, or Tiles.bmp in the program's directory, read
// by the editor's own loader (persistence/tiled/tileset_loading.h), with the
// tileset model and the terrain of the .tsx named after it (Tiles.tsx). It
// must hold at least one whole 32 x 32 tile. The image alone for commands
// that need no terrain.
std::string TilesetPath(const Invocation& invocation);
Status LoadTileset(const std::string& path, QImage& tileset, Tileset& model);
Status LoadTileset(const std::string& path, QImage& tileset);

// An image reading failure as messages give it: the reasons of the opening
// and of the checks as they are, Qt's own as "it is not a readable image".
Status ReadableReason(const Status& status);

// The map file and the tileset that check, render and export start from.
// Prints what went wrong (and returns InputProblem), or a note on a map file
// of the wrong size (and returns Done).
struct MapAndTileset {
    MapInput input;
    std::string tilesPath;
    QImage tiles;
    Tileset tileset;  // the model, with the terrain sets of its .tsx
};
int LoadMapAndTileset(const Invocation& invocation, MapAndTileset& loaded);

// Whether the existing file at `path` can be opened for writing, as a save
// first opens it; opens it without changing a byte.
Status CheckWritable(const std::string& path);

// Refuses, as a usage error with a message, an output that is one of the
// command's inputs: the same name, or the same file through a symbolic or a
// hard link (same device and inode). Done when it is none of them, or does
// not exist yet. Every command that writes calls it before it reads.
int RefuseOutputOverInputs(const std::string& command, const std::string& output,
                           const std::vector<std::string>& inputs);

// Whether two names lead to one existing file: the same device and inode.
bool SameFile(const std::string& a, const std::string& b);

// Refuses, as a usage error with a message, a command's second output that
// would land on its first: the same file, or the same place once every
// symbolic link on the way is followed, even one that leads to no file yet
// (the first output then creates the file that the second would overwrite).
int RefuseOutputOverOutput(const std::string& command, const std::string& second, const std::string& first);

// Whether a save to `path` can be made: it names no file yet, or (through
// any links) a regular file that opens for writing. A command with two
// outputs checks the second before it writes the first.
Status CheckOutput(const std::string& path);

// Whether `name` is UTF-8, the only encoding in which the XML and JSON files
// that Tiled reads can hold a file name exactly.
bool IsUtf8(const std::string& name);

// Writes a finished output through the atomic save; prints the failure.
int WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> Bytes(const QByteArray& bytes);

// Flushes stdout. A write that failed now or earlier (a full disk, a closed
// pipe) is reported once on stderr and gives false.
bool FlushStandardOutput();

}  // namespace quelt::cli
