#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "cli_files.h"
#include "commands.h"
#include "map_text.h"
#include "persistence/map_file.h"
#include "persistence/tiled/count_text.h"
#include "platform/image_encoding.h"
#include "views/cell_outline.h"
#include "views/whole_map.h"

namespace quelt::cli {
namespace {

// diff's exit statuses follow diff(1).
enum DiffStatus { Same = 0, Different = 1, Trouble = 2 };

int ReadForDiff(const std::string& file, MapInput& input) {
    if (Status status = ReadMapFile(file, input); !status) {
        Problem(file, "cannot be read: " + status.message());
        return Trouble;
    }
    if (!input.sizeNote.empty()) Problem(file, input.sizeNote);
    return Same;
}

// The new map drawn as render draws it, every changed cell framed.
int WriteReview(const std::string& output, const Map& map, const QImage& tiles,
                const std::vector<std::pair<int, int>>& changed) {
    QImage image = DrawWholeMap(map, tiles, EmptyCells::Transparent);
    if (image.isNull()) return Problem(output, "cannot be drawn: out of memory"), Trouble;
    for (const auto& [column, row] : changed) OutlineCell(image, column, row);
    std::vector<uint8_t> bytes;
    if (Status status = EncodeImage(image, "png", bytes); !status)
        return Problem(output, "cannot be encoded: " + status.message()), Trouble;
    return WriteOutput(output, bytes) == Done ? Same : Trouble;
}

// How two files that are both read from their start differ where no map
// cell is: in length, or in the bytes after the map's own. Empty when they
// do not; a read error is trouble.
int DifferenceBeyondCells(const std::string& a, const std::string& b, const MapInput& first, const MapInput& second,
                          std::string& difference) {
    if (first.size != second.size) {
        difference = "the files differ in length: " + a + " is " + tiled::CountText(first.size) + " bytes, " + b + " " +
                     tiled::CountText(second.size);
        return Same;
    }
    if (first.size <= MapFileSize) return Same;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> one(std::fopen(a.c_str(), "rb"), std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> two(std::fopen(b.c_str(), "rb"), std::fclose);
    const auto from = static_cast<long>(MapFileSize);
    if (!one || !two || std::fseek(one.get(), from, SEEK_SET) != 0 || std::fseek(two.get(), from, SEEK_SET) != 0) {
        Problem(one ? b : a, std::string("cannot be read: ") + std::strerror(errno));
        return Trouble;
    }
    // In blocks, so that files of any length are compared in little memory.
    std::vector<char> blockOne(1 << 16), blockTwo(1 << 16);
    unsigned long long offset = MapFileSize;
    for (;;) {
        const std::size_t readOne = std::fread(blockOne.data(), 1, blockOne.size(), one.get());
        const std::size_t readTwo = std::fread(blockTwo.data(), 1, blockTwo.size(), two.get());
        if (std::ferror(one.get()) || std::ferror(two.get())) {
            Problem(std::ferror(one.get()) ? a : b, "cannot be read past the map's bytes");
            return Trouble;
        }
        const std::size_t common = std::min(readOne, readTwo);
        const auto mismatch =
            std::mismatch(blockOne.begin(), blockOne.begin() + static_cast<long>(common), blockTwo.begin());
        offset += static_cast<unsigned long long>(mismatch.first - blockOne.begin());
        if (mismatch.first != blockOne.begin() + static_cast<long>(common) || readOne != readTwo) {
            difference = "the files differ after their first " + tiled::CountText(MapFileSize) +
                         " bytes (the map's), first at byte " + tiled::CountText(offset + 1);
            return Same;
        }
        if (readOne == 0) return Same;
    }
}

}  // namespace

int RunDiff(const Invocation& invocation) {
    const std::string png = invocation.Value("png");
    if (invocation.Has("png") && Extension(png) != "png") return Usage("diff --png writes .png, not '" + png + "'");
    if (invocation.Has("png") &&
        RefuseOutputOverInputs("diff", png, {invocation.files[0], invocation.files[1], TilesetPath(invocation)}) !=
            Done)
        return Trouble;
    MapInput before, after;
    if (ReadForDiff(invocation.files[0], before) != Same || ReadForDiff(invocation.files[1], after) != Same)
        return Trouble;
    // The tileset only matters for the picture; it is loaded before anything
    // is listed, so that trouble shows before any output.
    QImage tiles;
    const std::string tilesPath = TilesetPath(invocation);
    if (invocation.Has("png"))
        if (Status status = LoadTileset(tilesPath, tiles); !status)
            return Problem(tilesPath, "cannot be used as the tileset: " + status.message()), Trouble;

    // Every difference counts, also between two cells that both draw as empty:
    // the file differs, and a review should see it.
    std::vector<std::pair<int, int>> changed;
    for (int row = 0; row < after.map.Rows(); ++row)
        for (int column = 0; column < after.map.Columns(); ++column) {
            const MapCell& old = before.map.Cell(column, row);
            const MapCell& now = after.map.Cell(column, row);
            if (old == now) continue;
            changed.push_back({column, row});
            std::printf("column %d, row %d: %s -> %s\n", column, row, CellToken(old).c_str(), CellToken(now).c_str());
        }
    // The files differ even where no cell shows it: so says a line, and the status.
    std::string beyondCells;
    if (DifferenceBeyondCells(invocation.files[0], invocation.files[1], before, after, beyondCells) != Same)
        return Trouble;
    if (!beyondCells.empty()) std::printf("%s\n", beyondCells.c_str());
    std::printf("%s\n", (Counted(changed.size(), "cell differs", "cells differ")).c_str());
    if (invocation.Has("png") && WriteReview(png, after.map, tiles, changed) != Same) return Trouble;
    if (!FlushStandardOutput()) return Trouble;
    return changed.empty() && beyondCells.empty() ? Same : Different;
}

}  // namespace quelt::cli
