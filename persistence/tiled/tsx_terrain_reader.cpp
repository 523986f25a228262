/*
 * Turns a Tiled tileset file into terrain sets placed on the tileset image. LoadTerrainBeside
 * finds and reads the file and hands its bytes to ReadTerrainTsx, which works in two passes. First
 * ReadTileset, ReadWangSet and ReadWangTile walk the XML through one shared forward-only
 * BoundedXml and gather plain values in a TsxContent. Then, with the XML read to its end, those
 * values are checked against the image and tile ids become pixel positions. An element's
 * attributes must be read before the walk moves on to its children.
 */
#include "tsx_terrain_reader.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <filesystem>
#include <new>

#include <QFile>
#include <QFileInfo>

#include "core/geometry.h"
#include "core/tileset.h"
#include "platform/input_file.h"
#include "platform/program_directory.h"
#include "tiled_readers.h"
#include "tileset_conversion.h"
#include "xml_reader.h"

namespace quelt::tiled {
namespace {

// The tileset's XML, read through the one hardened reader, with the few
// calls this reader needs.
class BoundedXml {
public:
    explicit BoundedXml(const QByteArray& bytes) : xml_(bytes) {}

    // False means either that the parent element has ended or that the XML failed. Loops over
    // children stop the same way for both, so ReadTerrainTsx asks Failed() once the walk is over.
    bool NextChild() { return xml_.readNextStartElement(); }
    // After NextChild() returns true, the element must be used up, by this call or by a loop over
    // its children; otherwise the next NextChild() would step into it rather than to its sibling.
    void SkipElement() { xml_.skipCurrentElement(); }
    // Reads on to the end of the document, so that faults after the tileset element are noticed as
    // well. XmlReader also reports markup it refused up front only when reading reaches the point
    // where it cut the text.
    void Finish() { xml_.finish(); }
    bool Is(const char* name) const { return xml_.name() == QLatin1String(name); }
    std::string Name() const { return xml_.name().toString().toStdString(); }
    bool Has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }
    // Empty both for a missing attribute and for an empty one; Has() tells them apart.
    QString Text(const char* name) const { return xml_.attributes().value(QLatin1String(name)).toString(); }
    long long Line() const { return xml_.lineNumber(); }
    bool Failed() const { return xml_.hasError(); }
    std::string Error() const { return xml_.errorStatus().message(); }

private:
    XmlReader xml_;
};

// Cuts the text to 40 characters, so that a huge attribute cannot swell an error message.
std::string Quoted(const QString& text) { return "\"" + text.left(40).toStdString() + "\""; }

std::string AtLine(const BoundedXml& xml) { return " (line " + std::to_string(xml.Line()) + ")"; }

// A whole number attribute, `fallback` when it is missing; an error names it.
Status Whole(const BoundedXml& xml, const char* name, std::optional<long long> fallback, long long& value) {
    // The fallback stands in for a missing attribute only. One that is present but empty, or holds
    // "32.5", is an error, while spaces around a number are allowed.
    if (!xml.Has(name)) {
        if (!fallback) return Status::Error("<" + xml.Name() + "> has no " + name + AtLine(xml));
        value = *fallback;
        return Status::Ok();
    }
    bool ok = false;
    value = xml.Text(name).trimmed().toLongLong(&ok);
    if (!ok)
        return Status::Error("the " + std::string(name) + " of <" + xml.Name() + "> is " + Quoted(xml.Text(name)) +
                             ", not a whole number" + AtLine(xml));
    return Status::Ok();
}

// Reads the optional probability of the current element, 1 when it has none. Zero is allowed.
Status Probability(const BoundedXml& xml, double& value) {
    value = 1.0;
    if (!xml.Has("probability")) return Status::Ok();
    bool ok = false;
    value = xml.Text("probability").trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return Status::Error("the probability of <" + xml.Name() + "> is " + Quoted(xml.Text("probability")) +
                             ", not a number of 0 or more" + AtLine(xml));
    return Status::Ok();
}

// One wangtile as read. The line is kept because the check against the tile count comes after the
// XML has been read, when the reader no longer stands at this element.
struct WangTileEntry {
    long long id = 0;
    WangId wangId{};
    long long line = 0;
};

// One wangset as read. colours and colourTiles run in step: entry i of both belongs to colour i +
// 1, since 0 in a wangid means no colour.
struct WangSetEntry {
    std::string name;
    std::string type;
    std::vector<TerrainColourInfo> colours;
    std::vector<long long> colourTiles;  // each colour's own tile id, -1 for none
    std::vector<WangTileEntry> tiles;
};

// Reads the attributes of the current wangtile without moving the reader. The set's type and
// colours must already be filled in, because the wangid is checked against them.
Status ReadWangTile(const BoundedXml& xml, const WangSetEntry& set, WangTileEntry& tile) {
    if (Status status = Whole(xml, "tileid", std::nullopt, tile.id); !status) return status;
    if (tile.id < 0) return Status::Error("<wangtile> names tile " + std::to_string(tile.id) + AtLine(xml));
    const QStringList entries = xml.Text("wangid").split(',');
    if (entries.size() != 8)
        return Status::Error("the wangid of tile " + std::to_string(tile.id) + " is " + Quoted(xml.Text("wangid")) +
                             ", not 8 numbers as Tiled 1.5 and later write it" + AtLine(xml));
    std::array<long long, 8> wangId{};
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        wangId[static_cast<std::size_t>(i)] = entries[i].trimmed().toLongLong(&ok);
        const long long colour = wangId[static_cast<std::size_t>(i)];
        // With 3 colours read so far, 0 to 3 pass and 4 is refused. A wangtile that comes before
        // the colours it names is therefore an error too.
        if (!ok || colour < 0 || colour > static_cast<long long>(set.colours.size()))
            return Status::Error("the wangid of tile " + std::to_string(tile.id) + " names colour " +
                                 Quoted(entries[i]) + ", but the set \"" + set.name + "\" has " +
                                 std::to_string(set.colours.size()) + AtLine(xml));
    }
    // Tiled lists the eight neighbours clockwise from the top, so even places are edges and odd
    // ones corners. In a corner set "0,1,0,1,0,2,0,2" passes and "1,0,0,0,0,0,0,0" does not. A
    // mixed set skips both checks.
    if (set.type == "corner")
        for (int edge = 0; edge < 8; edge += 2)
            if (wangId[static_cast<std::size_t>(edge)] != 0)
                return Status::Error("tile " + std::to_string(tile.id) + " has an edge colour in the corner set \"" +
                                     set.name + "\"" + AtLine(xml));
    if (set.type == "edge")
        for (int corner = 1; corner < 8; corner += 2)
            if (wangId[static_cast<std::size_t>(corner)] != 0)
                return Status::Error("tile " + std::to_string(tile.id) + " has a corner colour in the edge set \"" +
                                     set.name + "\"" + AtLine(xml));
    for (int slot = 0; slot < WangSlots; ++slot)
        tile.wangId[slot] = static_cast<TerrainColour>(wangId[static_cast<std::size_t>(slot)]);
    tile.line = xml.Line();
    return Status::Ok();
}

// Reads the wangset the reader stands at, up to its end tag. Colours are numbered by their order
// in the file, and the first fault ends the reading.
Status ReadWangSet(BoundedXml& xml, WangSetEntry& set) {
    set.name = xml.Text("name").toStdString();
    set.type = xml.Text("type").toStdString();
    if (set.type.empty())
        return Status::Error("the Wang set \"" + set.name +
                             "\" has no type: it is written as Tiled before 1.5 wrote them; open and save the "
                             "tileset in a newer Tiled" +
                             AtLine(xml));
    // ReadTerrainTsx relies on this check: it takes whatever is neither "corner" nor "edge" to be
    // mixed.
    if (set.type != "corner" && set.type != "edge" && set.type != "mixed")
        return Status::Error("the Wang set \"" + set.name + "\" is of the unknown type \"" + set.type + "\"" +
                             AtLine(xml));
    // Tile ids met in this set only; the same tile may also belong to another set.
    std::set<long long> seen;
    while (xml.NextChild()) {
        if (xml.Is("wangcolor")) {
            TerrainColourInfo colour;
            colour.name = xml.Text("name").toStdString();
            if (Status status = Probability(xml, colour.probability); !status) return status;
            // Tested before the colour is added, so a set may hold exactly MaxTerrainColours.
            if (set.colours.size() == MaxTerrainColours)
                return Status::Error("the Wang set \"" + set.name + "\" has more than " +
                                     std::to_string(MaxTerrainColours) + " colours" + AtLine(xml));
            set.colours.push_back(colour);
            // Only shown, never painted with: a tile id that is not one is none.
            bool isId = false;
            const long long tile = xml.Text("tile").trimmed().toLongLong(&isId);
            // An entry is added even when there is no tile, or later colours would be paired with
            // the wrong ids.
            set.colourTiles.push_back(isId ? tile : -1);
            xml.SkipElement();
        } else if (xml.Is("wangtile")) {
            WangTileEntry tile;
            if (Status status = ReadWangTile(xml, set, tile); !status) return status;
            if (!seen.insert(tile.id).second)
                return Status::Error("tile " + std::to_string(tile.id) + " is given twice in the Wang set \"" +
                                     set.name + "\"" + AtLine(xml));
            set.tiles.push_back(tile);
            xml.SkipElement();
        } else if (xml.Is("wangcornercolor") || xml.Is("wangedgecolor")) {
            // The missing type catches most such files earlier; this covers a set that has a type
            // but old colour elements, which would otherwise be skipped as unknown and leave the
            // set short of colours.
            return Status::Error("the Wang set \"" + set.name + "\" has <" + xml.Name() +
                                 "> as Tiled before 1.5 wrote it; open and save the tileset in a newer Tiled" +
                                 AtLine(xml));
        } else {
            xml.SkipElement();  // properties
        }
    }
    return Status::Ok();
}

// The tileset as the file states it, before any check against the image. The optional fields tell
// a missing attribute from a written 0, and numbers stay long long until their range is known.
struct TsxContent {
    long long tileWidth = 0, tileHeight = 0, margin = 0, spacing = 0;
    std::optional<long long> columns, tileCount;
    std::optional<long long> imageWidth;
    bool hasImage = false;
    QString imageSource;
    std::map<long long, double> probabilities;
    std::vector<WangSetEntry> sets;
};

// Reads the attributes and children of the tileset element the reader stands at. It returns Ok
// even if broken XML cut the walk short, so the caller must check Failed() before it uses the
// content.
Status ReadTileset(BoundedXml& xml, TsxContent& content) {
    if (Status status = Whole(xml, "tilewidth", std::nullopt, content.tileWidth); !status) return status;
    if (Status status = Whole(xml, "tileheight", std::nullopt, content.tileHeight); !status) return status;
    if (Status status = Whole(xml, "margin", 0, content.margin); !status) return status;
    if (Status status = Whole(xml, "spacing", 0, content.spacing); !status) return status;
    long long number = 0;
    if (xml.Has("columns")) {
        if (Status status = Whole(xml, "columns", std::nullopt, number); !status) return status;
        content.columns = number;
    }
    if (xml.Has("tilecount")) {
        if (Status status = Whole(xml, "tilecount", std::nullopt, number); !status) return status;
        content.tileCount = number;
    }
    while (xml.NextChild()) {
        if (xml.Is("image")) {
            if (content.hasImage) return Status::Error("the tileset has more than one <image>" + AtLine(xml));
            content.hasImage = true;
            content.imageSource = xml.Text("source");
            if (xml.Has("width")) {
                if (Status status = Whole(xml, "width", std::nullopt, number); !status) return status;
                content.imageWidth = number;
            }
            xml.SkipElement();
        } else if (xml.Is("tile")) {
            long long id = 0;
            if (Status status = Whole(xml, "id", std::nullopt, id); !status) return status;
            double probability = 1;
            if (Status status = Probability(xml, probability); !status) return status;
            // A tile element without a probability is entered too, with 1. If an id comes twice,
            // the later element wins.
            content.probabilities[id] = probability;
            // Walks the children instead of skipping them, since a tile with its own image has no
            // place on a shared one.
            while (xml.NextChild()) {
                if (xml.Is("image"))
                    return Status::Error("tile " + std::to_string(id) +
                                         " has an image of its own: the tileset is a collection of images" +
                                         AtLine(xml));
                xml.SkipElement();
            }
        } else if (xml.Is("wangsets")) {
            while (xml.NextChild()) {
                if (!xml.Is("wangset")) {
                    xml.SkipElement();
                    continue;
                }
                WangSetEntry set;
                if (Status status = ReadWangSet(xml, set); !status) return status;
                content.sets.push_back(std::move(set));
            }
        } else {
            xml.SkipElement();  // properties, tileoffset, grid, transformations, terraintypes
        }
    }
    return Status::Ok();
}

// Drops the folders, so "../graphics/Tiles.bmp" compares as "Tiles.bmp".
std::string ImageName(const QString& source) { return QFileInfo(source).fileName().toStdString(); }

}  // namespace

Status ReadTerrainTsx(const QByteArray& bytes, int imageWidth, int imageHeight, TilesetTerrain& terrain,
                      const std::string& imageName) {
    // Clears what an earlier call left, before the first return.
    terrain = TilesetTerrain{};
    BoundedXml xml(bytes);
    if (!xml.NextChild() || !xml.Is("tileset")) {
        // Broken XML also yields no first element, so the parser's own message takes precedence
        // over the complaint about a wrong root.
        if (xml.Failed()) return Status::Error(xml.Error());
        return Status::Error("it is not a Tiled tileset (its first element is <" + xml.Name() + ">, not <tileset>)");
    }
    TsxContent content;
    if (Status status = ReadTileset(xml, content); !status) return status;
    // Must come before the content is used: only now is it known that the document was well formed
    // and read whole.
    xml.Finish();
    if (xml.Failed()) return Status::Error(xml.Error());

    if (content.tileWidth != TileSize || content.tileHeight != TileSize)
        return Status::Error("its tiles are " + std::to_string(content.tileWidth) + " x " +
                             std::to_string(content.tileHeight) + " pixels, not 32 x 32");
    if (!content.hasImage) return Status::Error("it names no tileset image");
    if (ImageName(content.imageSource) != imageName)
        return Status::Error("its image is " + Quoted(content.imageSource) + ", not " + imageName);
    // Whole multiples of the tile size are accepted because the tiles then still fall on the grid:
    // a margin of 32 moves them by one cell, while a margin of 1 is refused.
    if (content.margin < 0 || content.spacing < 0 || content.margin % TileSize != 0 || content.spacing % TileSize != 0)
        return Status::Error("its margin of " + std::to_string(content.margin) + " and spacing of " +
                             std::to_string(content.spacing) + " pixels put its tiles off the 32-pixel grid of " +
                             imageName + " (quelt-map tileset makes a tileset without them)");
    const long long width = content.imageWidth.value_or(imageWidth);
    // A missing column count is worked out from the width. value_or evaluates its argument even
    // when the file gives a count, and by then the tile size is known and margin and spacing are
    // not negative.
    const long long columns =
        content.columns.value_or(TilesAlong(width, content.tileWidth, content.margin, content.spacing));
    // Checked as long long, before the narrowing to int for the grid below.
    if (columns <= 0 || columns > MaxTilesetTiles)
        return Status::Error("its " + std::to_string(columns) + " columns of tiles are not 1 to " +
                             std::to_string(MaxTilesetTiles));
    const TileGrid grid{TileSize, TileSize, static_cast<int>(columns), static_cast<int>(content.margin),
                        static_cast<int>(content.spacing)};
    for (const auto& [id, probability] : content.probabilities) {
        // Ids in the file count on its own grid, which a margin or spacing can shift. The cell's
        // pixel position gives the id on the image's grid: at (32, 32) in an image 256 pixels wide
        // it is 1 + 1 * 8 = 9. An id that has no cell is passed over, not refused.
        const std::optional<MapCell> cell = CellOfTileId(grid, id);
        if (cell && cell->TileX % TileSize == 0 && cell->TileY % TileSize == 0)
            terrain.probabilities.emplace_back(cell->TileX / TileSize + cell->TileY / TileSize * (imageWidth / TileSize),
                                               probability);
    }

    for (const WangSetEntry& entry : content.sets) {
        const std::string named = "the Wang set \"" + entry.name + "\"";
        const WangSetType type = entry.type == "corner" ? WangSetType::Corner
                                 : entry.type == "edge" ? WangSetType::Edge
                                                        : WangSetType::Mixed;
        TerrainSet set(entry.name, entry.colours, type);
        for (std::size_t i = 0; i < entry.colourTiles.size(); ++i) {
            const std::optional<MapCell> cell =
                entry.colourTiles[i] >= 0 ? CellOfTileId(grid, entry.colourTiles[i]) : std::nullopt;
            // A colour's tile that lies outside the image is just left unset, whereas a wangtile
            // out there fails the whole file below. Index 0 is colour 1, hence i + 1.
            if (cell && cell->TileX + TileSize <= imageWidth && cell->TileY + TileSize <= imageHeight)
                set.SetColourTile(static_cast<TerrainColour>(i + 1), *cell);
        }
        for (const WangTileEntry& tile : entry.tiles) {
            const std::string which = "tile " + std::to_string(tile.id) + " of " + named;
            // The file's own tile count is tested only when it gives one; the image bounds below
            // apply either way.
            if (content.tileCount && tile.id >= *content.tileCount)
                return Status::Error(which + " is beyond the tileset's " + std::to_string(*content.tileCount) +
                                     " tiles (line " + std::to_string(tile.line) + ")");
            const std::optional<MapCell> cell = CellOfTileId(grid, tile.id);
            if (!cell || cell->TileX + TileSize > imageWidth || cell->TileY + TileSize > imageHeight)
                return Status::Error(which + " lies outside " + imageName + " (" + std::to_string(imageWidth) +
                                     " x " + std::to_string(imageHeight) + " pixels)");
            // Weights come from the tile elements, not the wangtile; a tile without such an
            // element weighs 1.
            const auto probability = content.probabilities.find(tile.id);
            set.AddTile({cell->TileX, cell->TileY, {},
                         probability == content.probabilities.end() ? 1.0 : probability->second, tile.wangId});
        }
        // Comes after the tiles have been added, so a set that is left out is still complete, and
        // a bad tile in it is still an error.
        if (type == WangSetType::Mixed) {
            terrain.notes.push_back(named + " is a mixed set: mixed sets are not supported yet");
            // Each note is pushed together with its set, so notes[i] explains leftOut[i].
            terrain.leftOut.push_back(std::move(set));
            continue;
        }
        if (entry.colours.size() < 2) {
            terrain.notes.push_back(named + " has fewer than two colours");
            terrain.leftOut.push_back(std::move(set));
            continue;
        }
        terrain.sets.push_back(std::move(set));
    }
    // With nothing to paint with, the notes become part of the error: a file whose one set is
    // mixed gives "no corner or edge terrain set; the Wang set ... is a mixed set ...". They are
    // then cleared so that they are not reported twice.
    if (terrain.sets.empty()) {
        std::string reason = "no corner or edge terrain set";
        for (const std::string& note : terrain.notes) reason += "; " + note;
        terrain.notes.clear();
        return Status::Error(reason);
    }
    return Status::Ok();
}

// Replaces what follows the last dot, so "a.b.bmp" gives "a.b.tsx". A name with no dot, or only a
// leading one, is kept whole: ".bmp" gives ".bmp.tsx".
std::string TsxNameOf(const std::string& imageName) {
    const std::size_t dot = imageName.rfind('.');
    return (dot == std::string::npos || dot == 0 ? imageName : imageName.substr(0, dot)) + ".tsx";
}

Status LoadTerrainBeside(const std::string& folder, int imageWidth, int imageHeight, TilesetTerrain& terrain,
                         bool& present, const std::string& imageName) {
    // Needed here as well as in ReadTerrainTsx, because the returns below can come before that
    // call.
    terrain = TilesetTerrain{};
    const std::string tsxName = TsxNameOf(imageName);
    const std::string path = folder + NativeSeparator() + tsxName;
    std::error_code error;
    // Looks at the entry itself without following a link, so a link whose target is gone still
    // counts as present and gets its own message below.
    const std::filesystem::file_status link = std::filesystem::symlink_status(path, error);
    present = !error && std::filesystem::exists(link);
    if (!present) return Status::Error("no " + tsxName + " beside " + imageName);
    if (std::filesystem::is_symlink(link) && !std::filesystem::exists(std::filesystem::status(path, error)))
        return Status::Error(tsxName + " is a link that leads nowhere");
    QFile file;
    if (Status opened = OpenInputFile(path, file); !opened) {
        // The cases are told apart by the exact text of OpenInputFile's messages. If that wording
        // changes, these files fall through to the general "cannot be read" message.
        if (opened.message() == "it is a folder" || opened.message() == "it is not a regular file")
            return Status::Error(tsxName + " is not a file");
        return Status::Error(tsxName + " cannot be read: " + opened.message());
    }
    QByteArray bytes;
    // Asks for one byte more than the limit. Without it, a file cut off at the limit would look
    // the same as one that just fits.
    if (Status read = ReadInputStart(file, MaxTerrainFileBytes + 1, bytes); !read)
        return Status::Error(tsxName + " cannot be read: " + read.message());
    if (bytes.size() > MaxTerrainFileBytes)
        return Status::Error(tsxName + " is larger than " + std::to_string(MaxTerrainFileBytes >> 20) + " MiB");
    Status status = Status::Ok();
    try {
        status = ReadTerrainTsx(bytes, imageWidth, imageHeight, terrain, imageName);
    } catch (const std::bad_alloc&) {
        // The exception may have left the terrain half filled, so it is emptied. The status then
        // goes through the same return as a parse error and gets the file's name in front.
        terrain = TilesetTerrain{};
        status = Status::Error("it needs more memory than there is");
    }
    if (!status) return Status::Error(tsxName + ": " + status.message());
    return Status::Ok();
}

}  // namespace quelt::tiled
