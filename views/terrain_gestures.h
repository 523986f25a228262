#pragma once

#include <QRect>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/map_grid.h"
#include "core/terrain_painting.h"
#include "core/terrain_set.h"
#include "core/tileset.h"
#include "views/map_view.h"
#include "views/paint_gestures.h"

namespace quelt {

// The corner terrain sets of the tileset, the terrain that terrain painting
// paints (a colour of one set), and the cells that the last terrain gesture
// could not match, which the canvas outlines until the next gesture.
class TerrainBrush {
public:
    // The sets of the tileset, or none with the reason why (shown when the
    // user asks for terrain painting). The terrain becomes the first colour
    // of the first set.
    void SetSets(std::vector<TerrainSet> sets, std::string problem);
    // The same from the program's tileset, read in place: it must outlive
    // the brush, or be replaced first.
    void SetTileset(const Tileset& tileset);
    bool Usable() const { return !Sets().empty(); }
    const std::string& Problem() const { return problem_; }

    // The set and colour painted; null / NoTerrain without sets.
    const TerrainSet* Set() const { return Usable() ? &Sets()[static_cast<std::size_t>(set_)] : nullptr; }
    TerrainColour Colour() const { return colour_; }
    // Chooses the terrain of a pick of `cell` at (x, y) in a tile of
    // `tileSize` pixels (TerrainOfPick), looking in the current set first.
    // A tile in no set leaves the terrain as it was.
    void ChooseFrom(const MapCell& cell, int x, int y, int tileSize);

    const std::vector<CellPlace>& Unmatched() const { return unmatched_; }
    void SetUnmatched(std::vector<CellPlace> cells) { unmatched_ = std::move(cells); }
    // Adds the cells a stroke's step could not match and forgets those that
    // a later step did match.
    void AddStep(const TerrainChange& change);

private:
    const std::vector<TerrainSet>& Sets() const { return tileset_ ? tileset_->Sets() : ownSets_; }
    void Reset(std::string problem);

    const Tileset* tileset_ = nullptr;  // the program's, when given
    std::vector<TerrainSet> ownSets_;   // else the sets given
    std::string problem_ = "no Tiles.tsx beside Tiles.bmp";
    int set_ = 0;
    TerrainColour colour_ = NoTerrain;
    std::vector<CellPlace> unmatched_;
};

// A terrain gesture: what it changed is drawn from the map, cell by cell.
class TerrainGesture : public PaintGesture {
public:
    TerrainGesture(GestureContext& context, TerrainBrush& brush) : PaintGesture(context), brush_(brush) {}

protected:
    // Draws `cells` from `map` (the document, or a preview of it).
    void ShowCells(const std::vector<CellPlace>& cells, const Map& map, int firstColumn, int firstRow);

    TerrainBrush& brush_;
};

// Terrain painting with the left button: the press paints the terrain into
// the cell under the pointer and a drag into every cell along the pointer's
// path, as one step from press to release.
class TerrainStrokeGesture : public TerrainGesture {
public:
    using TerrainGesture::TerrainGesture;
    void Press(const CanvasPoint& at) override;
    void Move(const CanvasPoint& at) override;
    void Release(const CanvasPoint&) override { Cancel(); }
    void Cancel() override;

private:
    std::optional<TerrainPainter> painter_;
    std::optional<CellPlace> last_;  // the cell the path reached last
};

// A shape of cells painted with the terrain, from the pressed cell to the
// cell under the pointer: while the button is held the canvas shows the
// tiles that will result, and the release writes them as one step.
class TerrainShapeGesture : public TerrainGesture {
public:
    using TerrainGesture::TerrainGesture;
    void Press(const CanvasPoint& at) override;
    void Move(const CanvasPoint& at) override;
    void Release(const CanvasPoint& at) override;
    void Cancel() override;
    void Redraw(int firstColumn, int firstRow) override;

protected:
    virtual std::vector<CellPlace> Cells(CellPlace from, CellPlace to) const = 0;

private:
    void ShowPreview();

    bool active_ = false;
    CellPlace from_;
    CellPlace to_;
    int firstColumn_ = 0;
    int firstRow_ = 0;
    Map preview_;                     // the map with the shape painted
    std::vector<CellPlace> changed_;  // where preview_ differs from the map
};

// Shift + left drag: a line of cells.
class TerrainLineGesture : public TerrainShapeGesture {
public:
    using TerrainShapeGesture::TerrainShapeGesture;

protected:
    std::vector<CellPlace> Cells(CellPlace from, CellPlace to) const override { return LineCells(from, to); }
};

// Ctrl+Shift + left drag: a rectangle of cells.
class TerrainRectangleGesture : public TerrainShapeGesture {
public:
    using TerrainShapeGesture::TerrainShapeGesture;

protected:
    std::vector<CellPlace> Cells(CellPlace from, CellPlace to) const override { return RectangleCells(from, to); }
};

// Ctrl + left click: the terrain flood from the clicked cell (FloodTerrain).
class TerrainFloodGesture : public TerrainGesture {
public:
    using TerrainGesture::TerrainGesture;
    void Press(const CanvasPoint& at) override;
};

// The middle button while terrain painting is on: picks the tile under the
// pointer and its terrain, and captures nothing.
class TerrainPickGesture : public TerrainGesture {
public:
    using Pick = std::function<void(const MapCell& cell, const CanvasPoint& at)>;
    using TerrainGesture::TerrainGesture;
    void OnPick(Pick pick) { pick_ = std::move(pick); }
    void Press(const CanvasPoint& at) override;

private:
    Pick pick_;
};

// The terrain gestures, sharing the canvas's gesture context and one brush.
struct TerrainGestures {
    TerrainGestures(GestureContext& context, TerrainBrush& brush)
        : stroke(context, brush),
          line(context, brush),
          rectangle(context, brush),
          flood(context, brush),
          pick(context, brush) {}

    TerrainStrokeGesture stroke;
    TerrainLineGesture line;
    TerrainRectangleGesture rectangle;
    TerrainFloodGesture flood;
    TerrainPickGesture pick;
};

}  // namespace quelt
