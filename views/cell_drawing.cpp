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

// The reduction factors are 2, 4 and 8.
int Log2(int factor) { return factor == 2 ? 1 : factor == 4 ? 2 : 3; }

// Where a cell's tile lies in the reduced copy, for the tiles that lie
// wholly in it at a position on its grid.
class ReducedPlaces {
public:
    explicit ReducedPlaces(const TileSource& tiles)
        : factor_(TileSize / tiles.size),
          shift_(Log2(factor_)),
          lastX_(static_cast<unsigned>(std::max(-1, tiles.reduced.width() - tiles.size))),
          lastY_(static_cast<unsigned>(std::max(-1, tiles.reduced.height() - tiles.size))) {}

    bool Find(const MapCell& cell, QPoint& at) const {
        // The factor is a power of two (2, 4 or 8): the low bits tell the
        // grid, and a shift divides.
        if (((cell.TileX | cell.TileY) & (factor_ - 1)) != 0) return false;
        const int x = cell.TileX >> shift_;
        const int y = cell.TileY >> shift_;
        // As unsigned numbers, negative places compare above any last one.
        if (static_cast<unsigned>(x) > lastX_ || static_cast<unsigned>(y) > lastY_) return false;
        at = QPoint(x, y);
        return true;
    }

private:
    int factor_;
    int shift_;
    // The last places a whole tile starts at; all ones when there is none.
    unsigned lastX_;
    unsigned lastY_;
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

// `count` cells of `Size` pixels side by side from `left`, each `rows`
// pixel rows high: cell by cell, each of its rows one copy of a constant
// size from the reduced copy; neighbours that show only `empty` are filled
// as one strip. Cells that the reduced copy cannot give are left for the
// caller (`others`). The row starts inside the target, and its last cell
// may be cut to `lastWidth` pixels by the target's edge.
template <int Size>
void DrawReducedCells(uchar* row, qsizetype targetStride, int rows, const MapCell* cells, int count, int lastWidth,
                      const TileSource& tiles, QRgb empty, bool& others) {
    const ReducedPlaces places(tiles);
    const int tilesetWidth = tiles.tileset.width();
    const int tilesetHeight = tiles.tileset.height();
    const uchar* reducedBits = tiles.reduced.constBits();
    const qsizetype reducedStride = tiles.reduced.bytesPerLine();
    constexpr std::size_t Bytes = Size * sizeof(QRgb);
    const auto width = [&](int i) { return i + 1 < count ? Size : lastWidth; };
    const auto fill = [&](int from, int to) {  // cells [from, to) show `empty`
        if (from == to) return;
        const int pixels = (to - from - 1) * Size + width(to - 1);
        // One pixel row filled, the others copied from it: the library's
        // block copy writes far faster than a fill loop.
        uchar* first = row + static_cast<qsizetype>(from) * Bytes;
        std::fill_n(reinterpret_cast<QRgb*>(first), pixels, empty);
        uchar* out = first + targetStride;
        for (int dy = 1; dy < rows; ++dy, out += targetStride)
            std::memcpy(out, first, static_cast<std::size_t>(pixels) * sizeof(QRgb));
    };
    int strip = 0;  // the strip of cells to fill ends just before cell i
    for (int i = 0; i < count; ++i) {
        const MapCell& cell = cells[i];
        QPoint from;
        // Most cells are a tile of the reduced copy; the others show either
        // `empty` alone (they join the strip) or a tile the caller draws.
        const bool copied = cell.Used > 0 && places.Find(cell, from);
        if (!copied && !ShowsTile(cell, tilesetWidth, tilesetHeight)) continue;
        fill(strip, i);
        strip = i + 1;
        if (!copied) {
            others = true;
            continue;
        }
        const uchar* source = reducedBits + from.y() * reducedStride + static_cast<qsizetype>(from.x()) * sizeof(QRgb);
        uchar* out = row + static_cast<qsizetype>(i) * Bytes;
        if (width(i) == Size && rows == Size && Size == 4) {
            // Constant sizes throughout, which the compiler unrolls into a
            // vector move a row. The whole cell (four registers) is read
            // before any of it is written, so that no read waits behind a
            // write whose address merely looks alike to the processor.
            QRgb pixels[Size * Size];
            for (int dy = 0; dy < Size; ++dy, source += reducedStride) std::memcpy(pixels + dy * Size, source, Bytes);
            for (int dy = 0; dy < Size; ++dy, out += targetStride) std::memcpy(out, pixels + dy * Size, Bytes);
        } else if (width(i) == Size && rows == Size) {
            // Constant sizes throughout: a few vector moves a row.
            for (int dy = 0; dy < Size; ++dy, out += targetStride, source += reducedStride)
                std::memcpy(out, source, Bytes);
        } else if (width(i) == Size) {
            for (int dy = 0; dy < rows; ++dy, out += targetStride, source += reducedStride)
                std::memcpy(out, source, Bytes);
        } else {
            for (int dy = 0; dy < rows; ++dy, out += targetStride, source += reducedStride)
                std::memcpy(out, source, static_cast<std::size_t>(lastWidth) * sizeof(QRgb));
        }
    }
    fill(strip, count);
}

// A row of cells below 32 px, from (x, y) inside the target.
void DrawReducedRow(QImage& target, int x, int y, const MapCell* cells, int count, const TileSource& tiles,
                    QRgb empty) {
    const int size = tiles.size;
    if (y >= target.height() || x >= target.width()) return;
    // The cells at least partly inside the target.
    const int shown = std::min(count, (target.width() - x + size - 1) / size);
    if (shown <= 0) return;
    const int rows = std::min(size, target.height() - y);
    const int lastWidth = std::min(size, target.width() - (x + (shown - 1) * size));
    const qsizetype stride = target.bytesPerLine();
    uchar* left = target.bits() + y * stride + static_cast<qsizetype>(x) * sizeof(QRgb);
    bool others = false;
    switch (size) {
        case 16: DrawReducedCells<16>(left, stride, rows, cells, shown, lastWidth, tiles, empty, others); break;
        case 8: DrawReducedCells<8>(left, stride, rows, cells, shown, lastWidth, tiles, empty, others); break;
        default: DrawReducedCells<4>(left, stride, rows, cells, shown, lastWidth, tiles, empty, others); break;
    }
    if (!others) return;
    const ReducedPlaces places(tiles);
    for (int i = 0; i < shown; ++i) {
        QPoint from;
        if (ShowsTile(cells[i], tiles.tileset) && !places.Find(cells[i], from))
            DrawReducedFromTileset(target, x + i * size, y, cells[i], tiles, empty);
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
