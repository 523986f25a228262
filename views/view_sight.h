#pragma once

#include <QPointF>
#include <QSize>

#include "views/view_scale.h"

namespace quelt {

// How much of the map the canvas has room for. The canvas is the main
// window's drawable area (640 x 528 at the window's designed size), and its
// right and bottom 16 pixels lie under the scroll bars, which leaves 624 x 512
// pixels in sight. A window enlarged beyond its designed size gives the canvas
// more room: the scroll bars move to its edges and the view shows every cell
// that fits. A window made smaller hides part of the designed view instead,
// so the sight never falls below 624 x 512.
//
// The map view owns the one sight of the editor (MapView::Sight); the
// gestures, the scroll ranges, the minimap's rectangle and the cell
// coordinates ask it, at the view's cell size.
class ViewSight {
public:
    static constexpr QSize DesignedCanvas{640, 528};
    // How far the scroll bars reach into the canvas from its right and
    // bottom edges.
    static constexpr int UnderScrollBars = 16;
    static constexpr QSize DesignedSight{ViewScale::ViewWidth, ViewScale::ViewHeight};

    constexpr ViewSight() = default;
    // The sight of a canvas `canvas` pixels large.
    explicit ViewSight(QSize canvas);

    // The canvas pixels in sight, left of and above the scroll bars (where
    // the vertical and the horizontal scroll bar begin).
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Wider (higher) than at the window's designed size.
    bool Wider() const { return width_ > DesignedSight.width(); }
    bool Higher() const { return height_ > DesignedSight.height(); }
    bool IsDesigned() const { return !Wider() && !Higher(); }

    // The cells DrawMap draws from the first visible cell at `scale`: at the
    // designed size those of ViewScale (24 x 17 at 32 px, reaching under the
    // scroll bars and past them); in an enlarged window every cell that
    // touches the canvas, scroll bar strips included.
    int DrawnColumns(ViewScale scale) const;
    int DrawnRows(ViewScale scale) const;

    // Whole cells in sight at `scale`: 19 x 16 at 32 px at the designed size.
    int ColumnsInSight(ViewScale scale) const { return width_ / scale.CellSize(); }
    int RowsInSight(ViewScale scale) const { return height_ / scale.CellSize(); }

    // The scroll bars' maxima at `scale` for a map of that many columns and
    // rows: as far as brings the map's last column (row) wholly into sight,
    // max(0, columns - whole columns in sight); at 32 px never below the
    // maxima of the map's screens (69 and 48), which are the maxima at 32 px
    // as long as the window is not enlarged along that side.
    int ScrollMaxColumn(ViewScale scale, int mapColumns) const;
    int ScrollMaxRow(ViewScale scale, int mapRows) const;

    // The canvas point that the zoom keys keep: the centre of the part in
    // sight, (312, 256) at the designed size.
    QPointF Centre() const { return QPointF(width_ / 2.0, height_ / 2.0); }

    friend bool operator==(const ViewSight& a, const ViewSight& b) {
        // The canvas beyond the sight matters only where the sight grew
        // with it, and then the sight tells it.
        return a.width_ == b.width_ && a.height_ == b.height_;
    }
    friend bool operator!=(const ViewSight& a, const ViewSight& b) { return !(a == b); }

private:
    int width_ = ViewScale::ViewWidth;
    int height_ = ViewScale::ViewHeight;
    QSize canvas_ = DesignedCanvas;
};

}  // namespace quelt
