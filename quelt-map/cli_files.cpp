/*
 * Loads and checks what the quelt-map commands read and write, and words the messages about it.
 * The lower functions return a Status with a reason; those that return an int print the reason on
 * failure and give an exit code that a command can return as it is. Outputs are compared with
 * inputs and with each other by file identity, not by spelling alone, since links can give one
 * file several names; these checks help only when made before the first write.
 */
#include "cli_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <QFile>
#include <QFileInfo>

#include "core/geometry.h"
#include "persistence/map_file.h"
#include "persistence/tiled/count_text.h"
#include "persistence/tiled/tileset_loading.h"
#include "platform/file_system.h"
#include "platform/image_reading.h"
#include "platform/input_file.h"
#include "platform/locations.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quelt::cli {

std::string Shown(const std::string& name) {
    // Any name a path can be (PATH_MAX is 4,096 bytes) is shown whole.
    constexpr std::size_t Whole = 4096, Head = 256, Tail = 128;
    if (name.size() <= Whole) return name;
    // A name of 5,000 bytes becomes its first 256 bytes, "...", its last 128 and "(a name of 5,000
    // bytes)".
    return name.substr(0, Head) + "..." + name.substr(name.size() - Tail) + " (a name of " +
           tiled::CountText(name.size()) + " bytes)";
}

int Problem(const std::string& file, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", Shown(file).c_str(), message.c_str());
    return InputProblem;
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    return tiled::CountText(count) + " " + (count == 1 ? one : many);
}

QString FileName(const std::string& path) { return FileNameText(path); }

std::string Extension(const std::string& path) { return QFileInfo(FileName(path)).suffix().toLower().toStdString(); }

std::string Beside(const std::string& file, const std::string& name) {
    const std::size_t slash = file.rfind('/');
    if (name.empty() || name.front() == '/' || slash == std::string::npos) return name;
    // The slash is kept: "maps/a.tmx" and "img/t.png" give "maps/img/t.png", and a file right
    // under the root still gives a path from the root.
    return file.substr(0, slash + 1) + name;
}

Status ReadTiledFile(const std::string& path, QByteArray& bytes) {
    QFile file;
    if (Status status = OpenInputFile(path, file); !status) return status;
    // One byte past the limit tells a file that grew meanwhile from one that fits.
    if (Status status = ReadInputStart(file, MaxTiledFileSize + 1, bytes); !status) return status;
    if (file.size() > MaxTiledFileSize || bytes.size() > MaxTiledFileSize)
        return Status::Error("it is " + tiled::CountText(static_cast<unsigned long long>(file.size())) +
                             " bytes, more than the " + std::to_string(MaxTiledFileSize >> 20) +
                             " MiB that quelt-map reads");
    return Status::Ok();
}

Status ReadMapFile(const std::string& path, MapInput& input) {
    QFile file;
    if (Status status = OpenInputFile(path, file); !status) return status;
    // Only the map's own bytes are read, however long the file is.
    QByteArray bytes;
    if (Status status = ReadInputStart(file, static_cast<qint64>(MapFileSize), bytes); !status) return status;
    input.map = StandardMap();
    DecodeMap(input.map, reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    // The larger of the two, so a file that reports fewer bytes than were read from it is not
    // called too short.
    const auto size = static_cast<unsigned long long>(std::max<qint64>(file.size(), bytes.size()));
    input.size = size;
    const std::string mapSize = tiled::CountText(MapFileSize);
    const std::string found = "the file is " + tiled::CountText(size) + " bytes, not " + mapSize;
    if (size < MapFileSize) input.sizeNote = found + "; read as the editor loads it, with the cells it lacks empty";
    if (size > MapFileSize)
        input.sizeNote = found + "; read as the editor loads it, ignoring the bytes after " + mapSize;
    return Status::Ok();
}

Status ReadableReason(const Status& status) {
    // The origin of a reason is told by its wording alone: one that starts with "it " or "its ",
    // or is exactly "no such file", passes through. Rewording such a message where it is made
    // could turn it into the general one here.
    const std::string& reason = status.message();
    // Qt's own reasons ("Unable to read image data", "Unsupported image
    // format") say less than ours; those of the opening and the checks stay.
    if (reason.rfind("it ", 0) == 0 || reason.rfind("its ", 0) == 0 || reason == "no such file") return status;
    return Status::Error("it is not a readable image");
}

std::string TilesetPath(const Invocation& invocation) {
    if (!invocation.tiles.empty()) return invocation.tiles;
    return quelt::TilesetPath(ProgramLocations());
}

namespace {

Status HoldsOneTile(const QImage& tileset) {
    if (tileset.width() < TileSize || tileset.height() < TileSize)
        return Status::Error("the tileset is " + std::to_string(tileset.width()) + " x " +
                             std::to_string(tileset.height()) + " pixels, smaller than one 32 x 32 tile");
    return Status::Ok();
}

}  // namespace

Status LoadTileset(const std::string& path, QImage& tileset, Tileset& model) {
    // Decoded straight from the file: Qt's reader refuses images too large
    // to allocate rather than taking the whole file into memory first. The
    // .tsx named after it comes with it, as the editor loads it.
    tiled::TerrainLoadReport terrain;
    if (Status status = tiled::LoadTileset(path, tileset, model, terrain); !status) return ReadableReason(status);
    return HoldsOneTile(tileset);
}

Status LoadTileset(const std::string& path, QImage& tileset) {
    if (Status status = ReadTilesetImage(path, tileset); !status) return ReadableReason(status);
    return HoldsOneTile(tileset);
}

int LoadMapAndTileset(const Invocation& invocation, MapAndTileset& loaded) {
    const std::string& file = invocation.files[0];
    if (Status status = ReadMapFile(file, loaded.input); !status)
        return Problem(file, "cannot be read: " + status.message());
    loaded.tilesPath = TilesetPath(invocation);
    if (Status status = LoadTileset(loaded.tilesPath, loaded.tiles, loaded.tileset); !status)
        return Problem(loaded.tilesPath, "cannot be used as the tileset: " + status.message());
    // Noted only once both files are loaded, so a failed load prints just its own message. The
    // result of Problem is dropped because a wrong size does not fail the load.
    if (!loaded.input.sizeNote.empty()) Problem(file, loaded.input.sizeNote);
    return Done;
}

Status CheckWritable(const std::string& path) {
#ifdef Q_OS_UNIX
    // Without O_CREAT and O_TRUNC the open neither makes a file nor empties one. O_NONBLOCK keeps
    // it from waiting for a reader when the path is a FIFO, and O_NOCTTY keeps a terminal from
    // becoming the program's controlling one.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) return Status::Error(std::string("it cannot be opened for writing: ") + std::strerror(errno));
    ::close(descriptor);
    return Status::Ok();
#else
    QFile file(FileName(path));
    // ReadWrite keeps the content, where WriteOnly by itself would empty the file; ExistingOnly
    // keeps a missing one from being created.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return Status::Error("it cannot be opened for writing: " + file.errorString().toStdString());
    return Status::Ok();
#endif
}

#ifdef Q_OS_UNIX
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first = {};
    struct stat second = {};
    // Both numbers are needed, as inode numbers repeat between file systems. stat follows links,
    // and a name it cannot resolve makes the answer false.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}
#else
bool SameFile(const std::string& a, const std::string& b) {
    const QString canonical = QFileInfo(FileName(a)).canonicalFilePath();
    // A missing file has an empty canonical path; without the first test two missing files would
    // count as the same.
    return !canonical.isEmpty() && canonical == QFileInfo(FileName(b)).canonicalFilePath();
}
#endif

namespace {

// Where a save to `path` lands: every symbolic link on the way followed, the
// last one even when it leads to no file yet, as far as a loop allows.
std::filesystem::path Landing(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path place = fs::absolute(fs::path(path), error);
    // The count ends a loop of links, such as two that point at each other, after 40 steps.
    for (int links = 0; links < 40 && fs::is_symlink(fs::symlink_status(place, error)); ++links) {
        const fs::path target = fs::read_symlink(place, error);
        if (error) break;
        // A relative target is meant from the link's own folder: /out/a.bmp linking to ../b.bmp
        // gives /out/../b.bmp, which the last line reduces to /b.bmp when /out is a plain folder.
        place = target.is_absolute() ? target : place.parent_path() / target;
    }
    return fs::weakly_canonical(place, error).lexically_normal();
}

}  // namespace

int RefuseOutputOverOutput(const std::string& command, const std::string& second, const std::string& first) {
    // Each test covers what the other cannot: hard links share an inode but not a path, and
    // outputs not yet written have a path but no inode.
    if (SameFile(second, first) || Landing(second) == Landing(first))
        return Usage(command + " would write '" + Shown(second) + "' over its other output '" + Shown(first) + "'");
    return Done;
}

Status CheckOutput(const std::string& path) {
    const SaveTarget target = ResolveSaveTarget(path);
    if (!target.status) return target.status;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::u8path(target.path), error)) return Status::Ok();
    return CheckWritable(target.path);
}

bool IsUtf8(const std::string& name) {
    const QByteArray bytes = QByteArray::fromStdString(name);
    // Bytes that are not UTF-8 decode to a replacement character and so come back changed: a lone
    // 0xFF returns as 0xEF 0xBF 0xBD.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

int RefuseOutputOverInputs(const std::string& command, const std::string& output,
                           const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs)
        if (SameFile(output, input)) return Usage(command + " would write its output over its input '" + input + "'");
    return Done;
}

int WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (Status status = WriteFileAtomically(path, bytes); !status)
        return Problem(path, "cannot be written: " + status.message());
    return Done;
}

std::vector<uint8_t> Bytes(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

bool FlushStandardOutput() {
    // ferror catches an earlier write that failed, even when this flush has nothing left to write
    // and succeeds.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    // Kept at once, since printing may change errno.
    const int error = errno;
    std::fprintf(stderr, "quelt-map: the standard output cannot be written: %s\n", std::strerror(error));
    // Clearing the error keeps a later call from reporting the same failure again.
    std::clearerr(stdout);
    return false;
}

}  // namespace quelt::cli
