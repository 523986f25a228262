#include "cli_files.h"

#include <cstdio>

#include <QFile>
#include <QFileInfo>

#include "core/geometry.h"
#include "persistence/map_file.h"
#include "persistence/tiled/count_text.h"
#include "platform/file_system.h"
#include "platform/program_directory.h"

namespace quelt::cli {

int Problem(const std::string& file, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), message.c_str());
    return InputProblem;
}

std::string Extension(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString();
}

Status ReadWholeFile(const std::string& path, QByteArray& bytes) {
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) return Status::Error("no such file");
    if (info.isDir()) return Status::Error("it is a folder");
    if (!info.isFile()) return Status::Error("it is not a regular file");
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return Status::Error("it cannot be opened: " + file.errorString().toStdString());
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Status::Error("it cannot be read: " + file.errorString().toStdString());
    return Status::Ok();
}

Status ReadMapFile(const std::string& path, MapInput& input) {
    QByteArray bytes;
    if (Status status = ReadWholeFile(path, bytes); !status) return status;
    input.map = StandardMap();
    DecodeMap(input.map, reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    const auto size = static_cast<std::size_t>(bytes.size());
    const std::string found = "the file is " + tiled::CountText(size) + " bytes, not 36,270";
    if (size < MapFileSize) input.sizeNote = found + "; read as the editor loads it, with the cells it lacks empty";
    if (size > MapFileSize) input.sizeNote = found + "; read as the editor loads it, ignoring the bytes after 36,270";
    return Status::Ok();
}

std::string TilesetPath(const Invocation& invocation) {
    if (!invocation.tiles.empty()) return invocation.tiles;
    return ProgramDirectory() + NativeSeparator() + "Tiles.bmp";
}

Status LoadTileset(const std::string& path, QImage& tileset) {
    QByteArray bytes;
    if (Status status = ReadWholeFile(path, bytes); !status) return status;
    if (!tileset.loadFromData(bytes)) return Status::Error("it is not a readable image");
    if (tileset.width() < TileSize || tileset.height() < TileSize)
        return Status::Error("the tileset is " + std::to_string(tileset.width()) + " x " +
                             std::to_string(tileset.height()) + " pixels, smaller than one 32 x 32 tile");
    return Status::Ok();
}

int LoadMapAndTileset(const Invocation& invocation, MapAndTileset& loaded) {
    const std::string& file = invocation.files[0];
    if (Status status = ReadMapFile(file, loaded.input); !status)
        return Problem(file, "cannot be read: " + status.message());
    loaded.tilesPath = TilesetPath(invocation);
    if (Status status = LoadTileset(loaded.tilesPath, loaded.tiles); !status)
        return Problem(loaded.tilesPath, "cannot be used as the tileset: " + status.message());
    if (!loaded.input.sizeNote.empty()) Problem(file, loaded.input.sizeNote);
    return Done;
}

int WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (Status status = WriteFileAtomically(path, bytes); !status)
        return Problem(path, "cannot be written: " + status.message());
    return Done;
}

std::vector<uint8_t> Bytes(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace quelt::cli
