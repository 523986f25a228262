/*
 * Lays the whole tileset over the canvas and lets the user choose one tile, or a span of tiles by
 * dragging. Open picks a tile size that suits the visible area and renders the tileset once into
 * an image, which Draw then copies from, shifted by the scroll position first_. Pointer positions
 * are turned into tiles through that same size and scroll position. Press, Move and Release must
 * come in that order, and Release returns the choice.
 */
#include "tile_picker.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/geometry.h"
#include "platform/surface.h"
#include "views/cell_drawing.h"
#include "views/cursor_square.h"
#include "views/mouse_buttons.h"

namespace quelt {
namespace {

const QColor Dimming(0, 0, 0, 160);
const QColor HoverColour(255, 255, 255);
const QColor DragColour(255, 255, 0);
const QColor EdgeColour(0, 0, 0);

// Tiles past a cell's 16-bit pixel position cannot be chosen.
constexpr int MostTiles = std::numeric_limits<int16_t>::max() / TileSize + 1;

}  // namespace

void TilePicker::Open(const Surface& tiles, QSize sight) {
    tiles_ = &tiles;
    // The cap keeps the pixel position of the last tile within the 16 bits of a MapCell.
    columns_ = std::min(tiles.Width() / TileSize, MostTiles);
    rows_ = std::min(tiles.Height() / TileSize, MostTiles);
    open_ = true;
    pressed_ = false;
    hover_.reset();
    first_ = QPoint();
    // Size 0 differs from the size that Fit chooses, so Fit is sure to render a new picture.
    size_ = 0;
    Fit(sight);
}

// Takes the first listed size at which all columns and rows fit, or else the last one, where
// scrolling reaches the rest. The picture is rendered again only when the size changes, and it
// reads tiles_ then, so the surface must live as long as the picker is open.
void TilePicker::Fit(QSize sight) {
    if (!open_) return;
    sight_ = sight;
    int size = Sizes[std::size(Sizes) - 1];
    for (const int s : Sizes) {
        if (static_cast<long long>(columns_) * s <= sight.width() &&
            static_cast<long long>(rows_) * s <= sight.height()) {
            size = s;
            break;
        }
    }
    if (size != size_ && tiles_) {
        size_ = size;
        MakePicture(*tiles_);
    }
    KeepInRange();
}

void TilePicker::Close() {
    open_ = false;
    pressed_ = false;
    hover_.reset();
    picture_ = QImage();
    size_ = 0;
}

void TilePicker::MakePicture(const Surface& tiles) {
    picture_ = QImage(columns_ * size_, rows_ * size_, QImage::Format_RGB32);
    // An image without pixels, as for an empty tileset, is null; Draw checks for that too.
    if (picture_.isNull()) return;
    const TileSource source = TileSource::Of(tiles, size_);
    std::vector<MapCell> row(static_cast<std::size_t>(columns_));
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c)
            row[static_cast<std::size_t>(c)] =
                MapCell{static_cast<int16_t>(c * TileSize), static_cast<int16_t>(r * TileSize), CellUsed};
        DrawCellRow(picture_, 0, r * size_, row.data(), columns_, source, tiles.Background().rgb());
    }
}

void TilePicker::KeepInRange() {
    const int size = std::max(size_, 1);
    // Only whole tiles count as in sight, so the last column can be scrolled fully into view: 40
    // columns of 32 pixels in a width of 1000 show 31, and the maximum is 9.
    const int maxColumn = std::max(0, columns_ - sight_.width() / size);
    const int maxRow = std::max(0, rows_ - sight_.height() / size);
    first_ = QPoint(std::clamp(first_.x(), 0, maxColumn), std::clamp(first_.y(), 0, maxRow));
}

bool TilePicker::Scroll(int columns, int rows) {
    const QPoint before = first_;
    const auto add = [](int first, int steps) {
        // Adding in long long keeps a huge step count from overflowing before the clamp.
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(first) + steps, 0, MostTiles));
    };
    first_ = QPoint(add(first_.x(), columns), add(first_.y(), rows));
    KeepInRange();
    return first_ != before;
}

std::optional<CellPlace> TilePicker::TileAt(QPointF at) const {
    // Negative positions are refused before the cast, which would round -0.5 to 0 and so hit the
    // first tile.
    if (!open_ || !std::isfinite(at.x()) || !std::isfinite(at.y()) || at.x() < 0 || at.y() < 0) return std::nullopt;
    if (at.x() >= sight_.width() || at.y() >= sight_.height()) return std::nullopt;
    const int column = static_cast<int>(at.x()) / size_ + first_.x();
    const int row = static_cast<int>(at.y()) / size_ + first_.y();
    if (column >= columns_ || row >= rows_) return std::nullopt;
    return CellPlace{column, row};
}

// Unlike TileAt, this gives a tile for positions outside the sight too, so a drag can reach tiles
// scrolled out of view: at x = -1, with size 32 and first column 5, it gives column 4. The clamp
// runs on the double, before the cast to int.
CellPlace TilePicker::TileToward(QPointF at) const {
    const auto along = [this](double position, int first, int count) {
        if (!std::isfinite(position)) return first;
        const double tile = std::floor(position / size_) + first;
        return static_cast<int>(std::clamp(tile, 0.0, static_cast<double>(std::max(count - 1, 0))));
    };
    return CellPlace{along(at.x(), first_.x(), columns_), along(at.y(), first_.y(), rows_)};
}

QRect TilePicker::TileRect(CellPlace tile) const {
    return QRect((tile.column - first_.x()) * size_, (tile.row - first_.y()) * size_, size_, size_);
}

TilePicker::Choice TilePicker::Press(int button, QPointF at) {
    const auto tile = TileAt(at);
    if (button != mouse_button::Left || !tile) {
        // A press beside the tiles or with another button only reports Closed; the picker's own
        // state stays as it is.
        Choice closed;
        closed.kind = Choice::Closed;
        return closed;
    }
    pressed_ = true;
    pressedTile_ = *tile;
    dragTile_ = *tile;
    pressedAt_ = at;
    dragging_ = false;
    return Choice{};
}

void TilePicker::Move(QPointF at) {
    hover_ = TileAt(at);
    if (!pressed_) return;
    const QPointF moved = at - pressedAt_;
    // Once the distance is reached the drag stays on, even if the pointer comes back. Until then
    // dragTile_ remains the pressed tile.
    if (std::abs(moved.x()) + std::abs(moved.y()) >= dragDistance_) dragging_ = true;
    if (dragging_) dragTile_ = TileToward(at);
}

TilePicker::Choice TilePicker::Release(int button, QPointF at) {
    if (button != mouse_button::Left || !pressed_) return Choice{};
    // Takes in the release point while pressed_ is still set, as Move would otherwise leave
    // dragTile_ alone.
    Move(at);
    pressed_ = false;
    Choice choice;
    choice.from = pressedTile_;
    choice.to = dragTile_;
    const QRect square = TileRect(pressedTile_);
    // Converts the pressed point from displayed pixels to tileset pixels: with tiles of 32 shown
    // at 16, an offset of 5 becomes 10.
    const double scale = static_cast<double>(TileSize) / size_;
    choice.inTile = QPoint(std::clamp(static_cast<int>((pressedAt_.x() - square.x()) * scale), 0, TileSize - 1),
                           std::clamp(static_cast<int>((pressedAt_.y() - square.y()) * scale), 0, TileSize - 1));
    const bool sameTile = dragTile_.column == pressedTile_.column && dragTile_.row == pressedTile_.row;
    // A drag that ends on the tile it began on counts as a plain choice of that tile.
    choice.kind = dragging_ && !sameTile ? Choice::Tiles : Choice::Tile;
    return choice;
}

QRect TilePicker::Marked() const {
    if (!open_) return {};
    if (pressed_) return TileRect(pressedTile_).united(TileRect(dragTile_));
    return hover_ ? TileRect(*hover_) : QRect();
}

void TilePicker::Draw(QPainter& painter, const QRect& canvas) const {
    if (!open_) return;
    painter.fillRect(canvas, Dimming);
    const QRect sight(QPoint(0, 0), sight_);
    // The part of the picture in sight, which is smaller than the canvas when the remaining tiles
    // do not fill it.
    const QRect shown = QRect(0, 0, (columns_ - first_.x()) * size_, (rows_ - first_.y()) * size_) & sight;
    if (!shown.isEmpty() && !picture_.isNull()) {
        painter.drawImage(shown.topLeft(), picture_, shown.translated(first_.x() * size_, first_.y() * size_));
        // A line along the tiles' right and bottom edges parts them from the
        // dimmed map.
        painter.fillRect(QRect(shown.right() + 1, 0, 1, shown.height() + 1), EdgeColour);
        painter.fillRect(QRect(0, shown.bottom() + 1, shown.width() + 1, 1), EdgeColour);
    }
    const QRect marked = Marked();
    if (!marked.isEmpty()) {
        painter.save();
        // The marked span can reach past the visible tiles, so its outline is clipped to them;
        // save and restore keep the clip from later drawing.
        painter.setClipRect(shown, Qt::IntersectClip);
        DrawOutline(painter, marked, size_ >= 16 ? 2 : 1, pressed_ ? DragColour : HoverColour);
        painter.restore();
    }
}

}  // namespace quelt
