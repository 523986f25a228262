#pragma once

#include <functional>
#include <map>
#include <random>
#include <string>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/map_grid.h"
#include "core/status.h"
#include "persistence/tiled/tiled_import.h"
#include "persistence/tiled/tiled_map.h"
#include "persistence/tiled/tiled_writers.h"

namespace quelt::tiled::test {

inline Map EmptyMap() { return StandardMap(); }

inline TilesetImage Tileset(int columns, int rows) {
    return TilesetImage{"Tiles.bmp", "Tiles", columns * 32, rows * 32};
}

// A map that check accepts: about a third of the cells empty, the others any
// tile of the tileset.
inline Map RandomMap(unsigned seed, const TilesetImage& tileset) {
    std::mt19937 random(seed);
    Map map = EmptyMap();
    for (MapCell& cell : map.Cells()) {
        if (random() % 3 == 0) continue;
        cell = MapCell{static_cast<int16_t>(random() % tileset.Columns() * 32),
                       static_cast<int16_t>(random() % tileset.Rows() * 32), 1};
    }
    return map;
}

// The map's gid at cell (c, r) of the Tiled-written fixtures: (7c + 3r) mod 31
// on a 10 x 3 tileset.
inline Map FixtureMap() {
    Map map = EmptyMap();
    for (int row = 0; row < 65; ++row)
        for (int column = 0; column < 93; ++column)
            if (const int gid = (7 * column + 3 * row) % 31; gid != 0) map.Cell(column, row) = *CellOfTile(gid - 1, 10);
    return map;
}

inline QByteArray Export(TiledFormat format, const Map& map, const TilesetImage& tileset) {
    const TileLayer layer{93, 65, GidsOfMap(map, tileset.Columns())};
    return format == TiledFormat::Tmx ? WriteTmx(layer, tileset) : WriteTmj(layer, tileset);
}

// Imports `bytes`; external tilesets come from `files` by their source name.
struct Imported {
    Status status = Status::Ok();
    Map map;
};
inline Imported Import(TiledFormat format, const QByteArray& bytes,
                       const std::map<std::string, QByteArray>& files = {}) {
    Imported result;
    const ReadTilesetFile read = [&files](const std::string& source, QByteArray& content) {
        const auto found = files.find(source);
        if (found == files.end()) return Status::Error("no such file");
        content = found->second;
        return Status::Ok();
    };
    result.status = ImportTiledMap(format, bytes, read, result.map);
    return result;
}

// A TMJ with its first layer changed by `change`.
inline QByteArray EditTmjLayer(const QByteArray& tmj, const std::function<void(QJsonObject& layer)>& change) {
    QJsonObject root = QJsonDocument::fromJson(tmj).object();
    QJsonArray layers = root["layers"].toArray();
    QJsonObject layer = layers[0].toObject();
    change(layer);
    layers[0] = layer;
    root["layers"] = layers;
    return QJsonDocument(root).toJson();
}

inline const char* Name(TiledFormat format) { return format == TiledFormat::Tmx ? "TMX" : "TMJ"; }

}  // namespace quelt::tiled::test
