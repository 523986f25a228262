#pragma once

// A left click with no modifier on the canvas, painting the selected tile as
// the canvas's stroke path does (the way CanvasInput routes it), for tests
// that drive the view without CanvasInput: the cell a press paints takes
// the tile through the edit history, and the view shows it.
#include <QRect>

#include "core/edit_history.h"
#include "core/editor_state.h"
#include "core/map_grid.h"
#include "platform/surface.h"
#include "views/map_view.h"
#include "views/paint_gestures.h"

namespace quelt::testing {

class ClickPainter {
public:
    ClickPainter(Map& map, EditorState& state, MapView& view, Surface& canvas)
        : canvas_(canvas),
          gestures_({map, state, history, view, canvas, [] {}}) {}

    // A click at canvas (x, y) with the view at (firstColumn, firstRow);
    // returns the canvas area drawn (empty where the click painted nothing).
    QRect Click(float x, float y, int firstColumn, int firstRow) {
        QRect drawn;
        canvas_.SetShowHandler([&drawn](const QRect& area) { drawn |= area; });
        gestures_.stroke.Use(gestures_.tile);
        const CanvasPoint at{x, y, firstColumn, firstRow};
        gestures_.stroke.Press(at);
        gestures_.stroke.Release(at);
        canvas_.SetShowHandler(nullptr);
        return drawn;
    }

    EditHistory history;

private:
    Surface& canvas_;
    PaintGestures gestures_;
};

}  // namespace quelt::testing
