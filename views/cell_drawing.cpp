#include "cell_drawing.h"

#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "platform/image_scaling.h"
#include "platform/rect_copy.h"
#include "platform/surface.h"

namespace quelt {
namespace {

// Whether the cell shows some of its tile: it is used and its tile meets
// a tileset of width x height pixels.
bool ShowsTile(const MapCell& cell, int width, int height) {
    return cell.Used > 0 && cell.TileX < width && cell.TileX + TileSize > 0 && cell.TileY < height &&
           cell.TileY + TileSize > 0;
}

bool ShowsTile(const MapCell& cell, const QImage& tileset) {
    return ShowsTile(cell, tileset.width(), tileset.height());
}

// Where a cell's tile lies in the reduced copy, for the tiles that lie
// wholly in it at a position on its grid.
class ReducedPlaces {
public:
    explicit ReducedPlaces(const TileSource& tiles)
        : factor_(TileSize / tiles.size),
          lastX_(tiles.reduced.width() - tiles.size),
          lastY_(tiles.reduced.height() - tiles.size) {}

    bool Find(const MapCell& cell, QPoint& at) const {
        // The factor is a power of two: the low bits tell the grid.
        if ((cell.TileX & (factor_ - 1)) != 0 || (cell.TileY & (factor_ - 1)) != 0) return false;
        const int x = cell.TileX / factor_;
        const int y = cell.TileY / factor_;
        if (x < 0 || y < 0 || x > lastX_ || y > lastY_) return false;
        at = QPoint(x, y);
        return true;
    }

private:
    int factor_;
    int lastX_;
    int lastY_;
};

bool InReducedCopy(const MapCell& cell, const TileSource& tiles, QPoint& at) {
    return ReducedPlaces(tiles).Find(cell, at);
}

// A cell that the reduced copy cannot give: drawn at 32 px and reduced.
void DrawReducedFromTileset(QImage& target, int x, int y, const MapCell& cell, const TileSource& tiles, QRgb empty) {
    // With the target's alpha, so that a transparent `empty` stays so.
    QImage whole(TileSize, TileSize, target.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (whole.isNull()) return;
    DrawCell(whole, 0, 0, cell, tiles.tileset, empty);
    ReduceRect(target, x, y, whole, whole.rect(), TileSize / tiles.size);
}

// The cell's square copied row by row from the reduced copy at `from`,
// clipped at the target's edges.
void CopyReduced(QImage& target, int x, int y, const QImage& reduced, QPoint from, int size) {
    CopyRect(target, x, y, size, size, reduced, from.x(), from.y());
}

// One pixel row of `count` cells of `Size` pixels from `left`, the i-th
// from `sources[i]` plus `offset & masks[i]` bytes (the offset of the pixel
// row in the reduced copy, or nothing for a cell that repeats one row). The last cell may be cut to
// `lastWidth` pixels by the target's edge.
template <int Size>
void ReducedPixelRow(QRgb* left, const uchar* const* sources, const qsizetype* masks, qsizetype offset, int count,
                     int lastWidth) {
    for (int i = 0; i + 1 < count; ++i, left += Size)
        std::memcpy(left, sources[i] + (offset & masks[i]), Size * sizeof(QRgb));  // constant size: vector moves
    std::memcpy(left, sources[count - 1] + (offset & masks[count - 1]),
                static_cast<std::size_t>(lastWidth) * sizeof(QRgb));
}

void ReducedPixelRow(int size, QRgb* left, const uchar* const* sources, const qsizetype* masks, qsizetype offset,
                     int count, int lastWidth) {
    switch (size) {
        case 16: return ReducedPixelRow<16>(left, sources, masks, offset, count, lastWidth);
        case 8: return ReducedPixelRow<8>(left, sources, masks, offset, count, lastWidth);
        default: return ReducedPixelRow<4>(left, sources, masks, offset, count, lastWidth);
    }
}

// A row of cells below 32 px, drawn pixel row by pixel row across all of
// them, since a cell's own rows are too short to copy one by one; cells
// that the reduced copy cannot give are drawn afterwards, one by one. The
// row starts inside the target (x, y >= 0).
void DrawReducedRow(QImage& target, int x, int y, const MapCell* cells, int count, const TileSource& tiles,
                    QRgb empty) {
    const int size = tiles.size;
    if (y >= target.height() || x >= target.width()) return;
    // The cells at least partly inside the target, in chunks.
    const int shown = std::min(count, (target.width() - x + size - 1) / size);
    const int rows = std::min(size, target.height() - y);
    // A cell that shows `empty` copies the same row of it on every pixel row.
    QRgb blank[TileSize];
    std::fill(std::begin(blank), std::end(blank), empty);
    const auto* blankBits = reinterpret_cast<const uchar*>(blank);
    constexpr int Chunk = 128;
    const uchar* sources[Chunk];
    qsizetype masks[Chunk];
    const uchar* reducedBits = tiles.reduced.constBits();
    const qsizetype reducedStride = tiles.reduced.bytesPerLine();
    uchar* const targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    const ReducedPlaces places(tiles);
    const int tilesetWidth = tiles.tileset.width();
    const int tilesetHeight = tiles.tileset.height();
    for (int first = 0; first < shown; first += Chunk) {
        const int chunk = std::min(Chunk, shown - first);
        bool others = false;
        for (int i = 0; i < chunk; ++i) {
            const MapCell& cell = cells[first + i];
            QPoint from;
            sources[i] = blankBits;
            masks[i] = 0;
            if (!ShowsTile(cell, tilesetWidth, tilesetHeight)) continue;
            if (!places.Find(cell, from)) {
                others = true;
                continue;
            }
            sources[i] = reducedBits + from.y() * reducedStride + static_cast<qsizetype>(from.x()) * sizeof(QRgb);
            masks[i] = ~qsizetype{0};
        }
        const int left = x + first * size;
        const int lastWidth = std::min(size, target.width() - (left + (chunk - 1) * size));
        for (int dy = 0; dy < rows; ++dy) {
            auto* line = reinterpret_cast<QRgb*>(targetBits + (y + dy) * targetStride) + left;
            ReducedPixelRow(size, line, sources, masks, dy * reducedStride, chunk, lastWidth);
        }
        if (!others) continue;
        for (int i = 0; i < chunk; ++i) {
            const MapCell& cell = cells[first + i];
            QPoint from;
            if (ShowsTile(cell, tilesetWidth, tilesetHeight) && !places.Find(cell, from))
                DrawReducedFromTileset(target, left + i * size, y, cell, tiles, empty);
        }
    }
}

}  // namespace

TileSource TileSource::Of(const Surface& tiles, int size) {
    return TileSource{tiles.Image(), size == TileSize ? tiles.Image() : tiles.Reduced(TileSize / size), size};
}

void DrawCell(QImage& target, int x, int y, const MapCell& cell, const QImage& tileset, QRgb empty) {
    // Each pixel is written once where the tile lies wholly inside the
    // tileset; only a cell that shows some of `empty` is filled first.
    const bool used = cell.Used > 0;
    if (!used || !tileset.rect().contains(QRect(cell.TileX, cell.TileY, TileSize, TileSize)))
        FillRect(target, QRect(x, y, TileSize, TileSize), empty);
    if (used) CopyRect(target, x, y, TileSize, TileSize, tileset, cell.TileX, cell.TileY);
}

void DrawCellRow(QImage& target, int x, int y, const MapCell* cells, int count, const QImage& tileset, QRgb empty) {
    DrawCellRow(target, x, y, cells, count, TileSource{tileset, tileset, TileSize}, empty);
}

void DrawCell(QImage& target, int x, int y, const MapCell& cell, const TileSource& tiles, QRgb empty) {
    if (tiles.size == TileSize) return DrawCell(target, x, y, cell, tiles.tileset, empty);
    if (!ShowsTile(cell, tiles.tileset)) return FillRect(target, QRect(x, y, tiles.size, tiles.size), empty);
    QPoint from;
    if (InReducedCopy(cell, tiles, from)) return CopyReduced(target, x, y, tiles.reduced, from, tiles.size);
    DrawReducedFromTileset(target, x, y, cell, tiles, empty);
}

void DrawCellRow(QImage& target, int x, int y, const MapCell* cells, int count, const TileSource& tiles, QRgb empty) {
    if (tiles.size != TileSize && x >= 0 && y >= 0) return DrawReducedRow(target, x, y, cells, count, tiles, empty);
    const int size = tiles.size;
    int strip = x;  // the strip of cells to fill ends just before `left`
    for (int i = 0, left = x; i < count; ++i, left += size) {
        const MapCell& cell = cells[i];
        if (!ShowsTile(cell, tiles.tileset)) continue;
        if (left > strip) FillRect(target, QRect(strip, y, left - strip, size), empty);
        DrawCell(target, left, y, cell, tiles, empty);
        strip = left + size;
    }
    FillRect(target, QRect(strip, y, x + count * size - strip, size), empty);
}

}  // namespace quelt
