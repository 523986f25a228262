#include "cell_sources.h"

namespace quelt {
namespace {

std::size_t IndexOf(const Map& map, CellPlace place) {
    return static_cast<std::size_t>(place.column) +
           static_cast<std::size_t>(place.row) * static_cast<std::size_t>(map.Columns());
}

}  // namespace

bool CellSource::Flood(Map& map, EditHistory& history, CellPlace start) {
    std::vector<CellPlace> places;
    const int columns = map.Columns();
    for (const CellSpan& span : FloodSpans(map, start))
        for (uint32_t i = 0; i < span.count; ++i) {
            const int index = static_cast<int>(span.first + i);
            places.push_back({index % columns, index / columns});
        }
    CellPatch patch(map.Cells().size());
    Shape(map, places, patch);
    return history.Commit(map, patch);
}

void SelectedTileSource::StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    const MapCell tile = Tile();
    for (const CellPlace& place : places)
        if (map.Contains(place.column, place.row)) patch.Set(IndexOf(map, place), tile);
}

bool SelectedTileSource::Flood(Map& map, EditHistory& history, CellPlace start) {
    const MapCell tile = Tile();
    // A region that already holds the tile changes nothing and is no step.
    return history.RecordFill(map, [&] { return quelt::Flood(map, start, tile); });
}

void StampSource::StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    if (variations_.empty()) return;
    for (const CellPlace& place : places) {
        const Stamp& stamp = variations_[VariationAt(place)].stamp;
        for (int row = 0; row < stamp.Rows(); ++row)
            for (int column = 0; column < stamp.Columns(); ++column) {
                const MapCell& cell = stamp.At(column, row);
                const long long c = static_cast<long long>(place.column) + column;
                const long long r = static_cast<long long>(place.row) + row;
                if (cell.Used <= 0 || !map.Contains(c, r)) continue;
                patch.Set(IndexOf(map, {static_cast<int>(c), static_cast<int>(r)}), cell);
            }
    }
}

void RandomSource::Begin() {
    const StampVariations& held = stamp_.Variations();
    if (held.empty()) {
        scatter_ = ScatterSource::FromTile({state_.SelTileX, state_.SelTileY, CellUsed});
        return;
    }
    std::vector<ScatterTicket> tickets;
    for (const StampVariation& variation : held) {
        for (const MapCell& cell : variation.stamp.Cells()) {
            const double tile = cell.Used <= 0 || !weight_ ? 1.0 : weight_(cell);
            tickets.push_back({cell, tile * variation.probability});
        }
    }
    scatter_ = ScatterSource(std::move(tickets));
}

void RandomSource::StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    for (const CellPlace& place : places) {
        if (!map.Contains(place.column, place.row)) continue;
        if (const MapCell* drawn = scatter_.TileAt(place.column, place.row)) patch.Set(IndexOf(map, place), *drawn);
    }
}

void TerrainSource::StartScratch(const Map& map) {
    scratch_ = map;
    scratchChanged_.clear();
    scratchFresh_ = true;
}

void TerrainSource::TakeChange(const TerrainChange& change, CellPatch& patch) {
    for (const CellPlace& place : change.changed)
        patch.Set(IndexOf(scratch_, place), scratch_.Cell(place.column, place.row));
}

void TerrainSource::RestoreScratch(const Map& map) {
    for (const CellPlace& place : scratchChanged_)
        scratch_.Cell(place.column, place.row) = map.Cell(place.column, place.row);
    scratchChanged_.clear();
}

void TerrainSource::StrokeStep(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    const TerrainSet* set = brush_.Set();
    if (!set) return;
    // A drag that goes on after an undo ended its stroke starts a new one,
    // on the map as the undo left it.
    if (!painter_) {
        painter_.emplace(*set, brush_.Colour());
        StartScratch(map);
    }
    scratchFresh_ = false;  // it follows the stroke, not the map at its start
    const TerrainChange change = painter_->PaintCells(scratch_, places);
    brush_.AddStep(change);
    TakeChange(change, patch);
}

void TerrainSource::Shape(const Map& map, const std::vector<CellPlace>& places, CellPatch& patch) {
    const TerrainSet* set = brush_.Set();
    if (!set) return;
    if (!scratchFresh_ || painter_) StartScratch(map);
    else RestoreScratch(map);
    painter_.reset();
    TerrainPainter painter(*set, brush_.Colour());
    TerrainChange change = painter.PaintCells(scratch_, places);
    TakeChange(change, patch);
    scratchChanged_ = std::move(change.changed);
    brush_.SetUnmatched(std::move(change.unmatched));
}

bool TerrainSource::Flood(Map& map, EditHistory& history, CellPlace start) {
    const TerrainSet* set = brush_.Set();
    if (!set) return false;
    StartScratch(map);
    TerrainChange change = FloodTerrain(scratch_, *set, brush_.Colour(), start);
    CellPatch patch(map.Cells().size());
    TakeChange(change, patch);
    scratchChanged_ = std::move(change.changed);
    brush_.SetUnmatched(std::move(change.unmatched));
    return history.Commit(map, patch);
}

}  // namespace quelt
