#include "tileset_loading.h"

#include <filesystem>

#include "platform/image_reading.h"
#include "tsx_terrain_reader.h"

namespace quelt::tiled {

void LoadTilesetTerrain(const std::string& imagePath, Tileset& tileset, TerrainLoadReport& report) {
    const std::filesystem::path path(imagePath);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    TilesetTerrain terrain;
    const Status status = LoadTerrainBeside(folder, tileset.Width(), tileset.Height(), terrain, report.present,
                                            path.filename().string());
    report.problem = status ? std::string() : status.message();
    report.notes = terrain.notes;
    tileset.SetTerrainProblem(report.problem);
    for (const auto& [id, probability] : terrain.probabilities) tileset.SetProbability(id, probability);
    for (TerrainSet& set : terrain.sets) tileset.AddSet(std::move(set));
    for (std::size_t i = 0; i < terrain.leftOut.size(); ++i)
        tileset.LeaveOut(std::move(terrain.leftOut[i]), i < terrain.notes.size() ? terrain.notes[i] : std::string());
}

Status LoadTileset(const std::string& imagePath, QImage& image, Tileset& tileset, TerrainLoadReport& report) {
    report = TerrainLoadReport{};
    if (Status status = ReadTilesetImage(imagePath, image); !status) return status;
    tileset = Tileset(image.width(), image.height());
    LoadTilesetTerrain(imagePath, tileset, report);
    return Status::Ok();
}

}  // namespace quelt::tiled
