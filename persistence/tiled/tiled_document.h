#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

namespace quelt::tiled {

// What the TMX and TMJ readers found in a file, before any of it is judged:
// both formats fill the same record, and one set of rules (tiled_import.cpp)
// decides what can become a map. A number that the file does not give (or
// gives as no whole number) is left empty.
using Number = std::optional<long long>;

struct TilesetFacts {
    std::string file;  // the external .tsx/.tsj it came from, empty when embedded
    Number firstGid;
    Number tileWidth, tileHeight;
    Number columns;
    bool columnsGiven = false;  // the file names its columns, a whole number or not
    Number margin, spacing;
    Number offsetX, offsetY;  // <tileoffset> / "tileoffset"
    bool hasImage = false;
    std::string imageSource;        // the image's file name, relative to the file that names it
    std::string transparentColour;  // the image's colour key, as written ("ff00ff"), empty for none
    Number imageWidth, imageHeight;
    bool animated = false;    // a tile has an animation
    bool tileImages = false;  // an image collection: tiles with images of their own
};

struct LayerData {
    std::string encoding;         // "csv", "base64", or empty for XML <tile> elements / a JSON array
    std::string compression;      // "zlib", "gzip", "zstd" or empty
    QByteArray text;              // the CSV or base64 text
    std::vector<long long> gids;  // XML <tile> elements or a JSON array, taken as given
    bool chunked = false;         // the data comes in chunks (infinite maps)
    Number columns;               // the layer's width, to name the cell of a bad entry
    // The first entry of `gids` that the file gave as no whole number at all
    // (1.5, "3", null, a gid attribute of letters): its index, and what it
    // was, as a message names it. `gids` holds -1 there.
    std::optional<std::size_t> badEntry;
    std::string badEntryText;
};

// What a TMX file says of each of its tile layers beyond the first one's
// data: its name, size and "probability" property (as written, empty when
// the layer has none), and the data of every layer but the first (that is
// MapFacts::data, kept once).
struct TileLayerFacts {
    std::string name;
    Number width, height;
    std::string probability;
    bool hasProbability = false;
    LayerData data;
};

struct MapFacts {
    std::string orientation;
    bool infinite = false;
    Number width, height, tileWidth, tileHeight;
    int tileLayers = 0;  // tile layers anywhere, groups included
    int groups = 0;
    Number layerWidth, layerHeight;  // of the first tile layer
    LayerData data;                  // of the first tile layer
    std::vector<TileLayerFacts> layers;  // every tile layer, in order (TMX only)
    std::vector<TilesetFacts> tilesets;
};

}  // namespace quelt::tiled
