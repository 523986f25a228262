#pragma once

// The window's side of CanvasInput for tests without a window: the scroll
// bars' position and cell size, the pop-up, the pick, the redraw, the
// overlay's repaints and the terrain messages, recorded.
#include <QPoint>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "views/canvas_input.h"
#include "views/view_scale.h"

namespace quelt::testing {

struct RecordingHost : CanvasInputHost {
    explicit RecordingHost(EditorState& s) : state(s) {}
    QPoint FirstCell() const override { return first; }
    void OpenMapMenu(float, float) override { ++menus; }
    void PickTile(const MapCell& cell) override {
        state.SelTileX = cell.TileX;
        state.SelTileY = cell.TileY;
    }
    void Redraw() override { redraw(); }
    void UpdateOverlay(const QRect& area) override { overlay |= area; }
    void TerrainUnavailable(const std::string& reason) override { unavailable.push_back(reason); }
    void MoveView(const ViewPlace& place) override {
        scale = place.scale;
        first = QPoint(place.firstColumn, place.firstRow);
        redraw();
    }
    void SetPointerShape(Qt::CursorShape) override {}
    // Draws as the main window does: the view at the host's cell size and
    // first cell, then the previews in progress.
    void RedrawWith(MapView& view, CanvasInput& input) {
        redraw = [this, &view, &input] {
            view.SetScale(scale);
            view.DrawMap(first.x(), first.y());
            input.Redraw(first.x(), first.y());
        };
    }
    // The tile picker's pick selects the tile, as the palette would.
    void SelectTile(CellPlace tile, QPoint inTile) override {
        state.SelTileX = static_cast<int16_t>(tile.column * 32);
        state.SelTileY = static_cast<int16_t>(tile.row * 32);
        selected.push_back({tile, inTile});
    }

    EditorState& state;
    QPoint first{0, 0};
    ViewScale scale;
    int menus = 0;
    QRect overlay;
    std::vector<std::string> unavailable;
    struct Selection {
        CellPlace tile;
        QPoint inTile;
    };
    std::vector<Selection> selected;
    std::function<void()> redraw;
};

}  // namespace quelt::testing
