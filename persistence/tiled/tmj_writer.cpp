/*
 * Builds a map of one layer and its embedded tileset as nested JSON objects and returns it as
 * indented text. The layer's gids refer to the tileset through its firstgid of 1.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tiled_writers.h"

#include "core/geometry.h"

namespace quelt::tiled {

QByteArray WriteTmj(const TileLayer& layer, const TilesetImage& tileset) {
    const int tileSize = TileSize;
    QJsonArray data;
    // qint64 holds the whole range of uint32_t, while an int would turn gids from 2,147,483,648 on
    // negative.
    for (const uint32_t gid : layer.gids) data.append(static_cast<qint64>(gid));

    const QJsonObject tileLayer{
        {"data", data},    {"height", layer.rows},
        {"id", 1},         {"name", "Tile Layer 1"},
        {"opacity", 1},    {"type", "tilelayer"},
        {"visible", true}, {"width", layer.columns},
        {"x", 0},          {"y", 0},
    };
    // Only whole tiles are counted: an image of 100 x 64 pixels gives 3 columns, 2 rows and a
    // tilecount of 6.
    const QJsonObject embeddedTileset{
        {"columns", tileset.Columns()},
        {"firstgid", 1},
        {"image", QString::fromStdString(tileset.source)},
        {"imageheight", tileset.height},
        {"imagewidth", tileset.width},
        {"margin", 0},
        {"name", QString::fromStdString(tileset.name)},
        {"spacing", 0},
        {"tilecount", tileset.Columns() * tileset.Rows()},
        {"tileheight", tileSize},
        {"tilewidth", tileSize},
    };
    // The next layer id is 2 because the one layer above has id 1.
    const QJsonObject map{
        {"height", layer.rows},
        {"infinite", false},
        {"layers", QJsonArray{tileLayer}},
        {"nextlayerid", 2},
        {"nextobjectid", 1},
        {"orientation", "orthogonal"},
        {"renderorder", "right-down"},
        {"tileheight", tileSize},
        {"tilesets", QJsonArray{embeddedTileset}},
        {"tilewidth", tileSize},
        {"type", "map"},
        {"version", "1.8"},
        {"width", layer.columns},
    };
    return QJsonDocument(map).toJson(QJsonDocument::Indented);
}

}  // namespace quelt::tiled
