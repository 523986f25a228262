/*
 * Loads the tileset image and then the terrain from the .tsx beside it. The image comes first
 * because its size sets up the Tileset that the terrain is read against. Only an image failure is
 * returned; trouble with the terrain goes into the report and the tileset.
 */
#include "tileset_loading.h"

#include <exception>
#include <filesystem>

#include "platform/image_reading.h"
#include "tsx_terrain_reader.h"

namespace quelt::tiled {

void LoadTilesetTerrain(const std::string& imagePath, Tileset& tileset, TerrainLoadReport& report) {
    const std::filesystem::path path(imagePath);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    const std::string tsxName = TsxNameOf(path.filename().string());
    // An exception can come when some probabilities or sets are already added, so the handler
    // starts over with a new tileset of the same size.
    try {
        TilesetTerrain terrain;
        const Status status = LoadTerrainBeside(folder, tileset.Width(), tileset.Height(), terrain, report.present,
                                                path.filename().string());
        report.problem = status ? std::string() : status.message();
        report.notes = terrain.notes;
        for (const auto& [id, probability] : terrain.probabilities) tileset.SetProbability(id, probability);
        for (TerrainSet& set : terrain.sets) tileset.AddSet(std::move(set));
        // Notes and left-out sets are paired by index; a set without a note gets an empty text.
        for (std::size_t i = 0; i < terrain.leftOut.size(); ++i)
            tileset.LeaveOut(std::move(terrain.leftOut[i]), i < terrain.notes.size() ? terrain.notes[i] : std::string());
    } catch (const std::exception&) {
        // The start goes on without terrain, as for any other unusable file.
        tileset = Tileset(tileset.Width(), tileset.Height());
        report.problem = tsxName + ": it needs more memory than there is";
        report.notes.clear();
    }
    tileset.SetTerrainProblem(report.problem);
}

Status LoadTileset(const std::string& imagePath, QImage& image, Tileset& tileset, TerrainLoadReport& report) {
    report = TerrainLoadReport{};
    if (Status status = ReadTilesetImage(imagePath, image); !status) return status;
    tileset = Tileset(image.width(), image.height());
    LoadTilesetTerrain(imagePath, tileset, report);
    return Status::Ok();
}

}  // namespace quelt::tiled
