/*
 * Reads TMJ maps and TSJ tilesets into fact structures, where a value that is no whole number
 * becomes an empty Number instead of an error. Both readers go through ParseObject, which holds
 * the raw bytes against the limits before Qt builds the document. Embedded tilesets and TSJ files
 * then share ReadTilesetObject.
 */
#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "count_text.h"
#include "tiled_readers.h"

namespace quelt::tiled {
namespace {

// A whole number as JSON gives it (a double), or nothing.
Number WholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // 9e15 lies just under 2^53, up to which a double holds whole numbers exactly, so the cast
    // below loses nothing. 3.0 gives 3, while 3.5 gives nothing.
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 9e15) return std::nullopt;
    return static_cast<long long>(number);
}

// The fallback stands in for a missing key only. A key with an unusable value gives nothing, so
// that it does not pass for the default.
Number NumberOr(const QJsonObject& object, const char* key, long long fallback) {
    return object.contains(key) ? WholeNumber(object.value(key)) : Number(fallback);
}

// A JSON value as a message names it: 1.5, the string "3", null, an array.
std::string Described(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null: return "null";
        case QJsonValue::Bool: return value.toBool() ? "true" : "false";
        case QJsonValue::String: return "the string \"" + value.toString().left(20).toStdString() + "\"";
        case QJsonValue::Array: return "an array";
        case QJsonValue::Object: return "an object";
        // 17 significant digits are enough to tell any two doubles apart.
        case QJsonValue::Double: return QByteArray::number(value.toDouble(), 'g', 17).toStdString();
        case QJsonValue::Undefined: break;
    }
    return "an undefined value";
}

// Refuses JSON nested deeper than MaxNesting or with more than MaxElements
// values (counted by their separators) before Qt's parser builds them all:
// a value in its document takes many times the bytes it has in the file.
Status CheckJsonBounds(const QByteArray& bytes) {
    int depth = 0;
    long long values = 0;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            // Steps over the escaped character, so that an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '[' || c == '{') ++depth;
        // Unbalanced brackets are not judged here; the parser reports them afterwards.
        if (c == ']' || c == '}') --depth;
        if (depth > MaxNesting)
            return Status::Error("the JSON nests values more than " + std::to_string(MaxNesting) + " deep (at byte " +
                                 std::to_string(i) + ")");
        // [1,2,3] counts as 3, one for the bracket and one for each comma. Separators inside
        // strings never get here, because the branch above skips them.
        if ((c == '[' || c == '{' || c == ',') && ++values > MaxElements)
            return Status::Error("the JSON holds more than " + CountText(MaxElements) + " values (at byte " +
                                 std::to_string(i) + ")");
    }
    return Status::Ok();
}

// A key that is missing or holds something other than a string gives an empty text, and the two
// cases look the same to the caller.
std::string Text(const QJsonObject& object, const char* key) { return object.value(key).toString().toStdString(); }

Status ParseObject(const QByteArray& bytes, const char* what, QJsonObject& object) {
    if (Status status = CheckJsonBounds(bytes); !status) return status;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return Status::Error("the JSON is malformed at byte " + std::to_string(error.offset) + ": " +
                             error.errorString().toStdString());
    // A top-level array is well-formed JSON and parses without error, so it has to be refused
    // separately.
    if (!document.isObject()) return Status::Error(std::string("the file is not ") + what + " (no JSON object)");
    object = document.object();
    return Status::Ok();
}

void ReadTilesetObject(const QJsonObject& object, TilesetFacts& tileset) {
    tileset.tileWidth = WholeNumber(object.value("tilewidth"));
    tileset.tileHeight = WholeNumber(object.value("tileheight"));
    tileset.columns = WholeNumber(object.value("columns"));
    // Tells a missing "columns" from an unusable one, since both leave `columns` empty.
    tileset.columnsGiven = object.contains("columns");
    tileset.margin = NumberOr(object, "margin", 0);
    tileset.spacing = NumberOr(object, "spacing", 0);
    // Only the key counts here. An image that is not a string leaves hasImage true with an empty
    // imageSource, which LayoutOfTileset reports with a message of its own.
    tileset.hasImage = object.contains("image");
    tileset.imageSource = Text(object, "image");
    tileset.transparentColour = Text(object, "transparentcolor");
    tileset.imageWidth = WholeNumber(object.value("imagewidth"));
    tileset.imageHeight = WholeNumber(object.value("imageheight"));
    if (object.contains("tileoffset")) {
        // A tileoffset that is not an object reads as an empty one, so both offsets become 0.
        const QJsonObject offset = object.value("tileoffset").toObject();
        tileset.offsetX = NumberOr(offset, "x", 0);
        tileset.offsetY = NumberOr(offset, "y", 0);
    }
    for (const QJsonValue& tile : object.value("tiles").toArray()) {
        if (tile.toObject().contains("image")) tileset.tileImages = true;
        if (tile.toObject().contains("animation")) tileset.animated = true;
    }
}

// Tiled writes "encoding": "csv" (or none) with the gids as an array, and
// "base64" with a string.
void ReadData(const QJsonObject& layer, LayerData& data) {
    data.encoding = Text(layer, "encoding");
    data.compression = Text(layer, "compression");
    data.chunked = layer.contains("chunks");
    const QJsonValue value = layer.value("data");
    if (value.isString()) {
        data.text = value.toString().toUtf8();
        // Text without a named encoding is taken as CSV, so that it differs from the array case,
        // where the encoding is left empty.
        if (data.encoding.empty()) data.encoding = "csv";
        return;
    }
    // The gids of an array are already separate values, so no CSV text is left to decode.
    if (data.encoding == "csv") data.encoding.clear();
    const QJsonArray gids = value.toArray();
    data.gids.reserve(static_cast<std::size_t>(gids.size()));
    for (const QJsonValue& gid : gids) {
        const Number number = WholeNumber(gid);
        // Only the first unusable entry is described. A -1 takes its place in the list, so that
        // later gids keep their cell's index: 5, "x", 7 becomes 5, -1, 7 with badEntry 1.
        if (!number && !data.badEntry) {
            data.badEntry = data.gids.size();
            data.badEntryText = Described(gid);
        }
        data.gids.push_back(number.value_or(-1));
    }
}

// Layers of every kind; only tile layers and groups matter. Groups are refused
// anyway; the depth limit keeps a hostile file from exhausting the stack.
void ReadLayers(const QJsonArray& layers, MapFacts& facts, int depth = 0) {
    for (const QJsonValue& value : layers) {
        const QJsonObject layer = value.toObject();
        const QString type = layer.value("type").toString();
        if (type == u"tilelayer") {
            // The old count is compared, so the branch runs for the first tile layer in document
            // order, even one inside a group. Later tile layers are counted but not read.
            if (facts.tileLayers++ == 0) {
                facts.layerWidth = WholeNumber(layer.value("width"));
                facts.layerHeight = WholeNumber(layer.value("height"));
                facts.data.columns = facts.layerWidth;
                ReadData(layer, facts.data);
            }
        } else if (type == u"group") {
            ++facts.groups;
            // A group met at depth 16 is still counted, but its layers are not visited.
            if (depth < 16) ReadLayers(layer.value("layers").toArray(), facts, depth + 1);
        }
    }
}

}  // namespace

Status ReadTmj(const QByteArray& bytes, MapFacts& facts) {
    QJsonObject map;
    if (Status status = ParseObject(bytes, "a TMJ map", map); !status) return status;
    // A map without a "type" is accepted; only a different type is refused.
    if (map.contains("type") && map.value("type").toString() != u"map")
        return Status::Error("the file is not a TMJ map (its type is \"" + Text(map, "type") + "\")");
    facts.orientation = Text(map, "orientation");
    // Only false (or no key) is a map of fixed size: 1 or "yes" is not taken for it.
    facts.infinite = map.contains("infinite") && map.value("infinite") != QJsonValue(false);
    facts.width = WholeNumber(map.value("width"));
    facts.height = WholeNumber(map.value("height"));
    facts.tileWidth = WholeNumber(map.value("tilewidth"));
    facts.tileHeight = WholeNumber(map.value("tileheight"));
    ReadLayers(map.value("layers").toArray(), facts);
    // A "tilesets" or "layers" value that is not an array reads as an empty one, so it adds
    // nothing and raises no error here.
    for (const QJsonValue& value : map.value("tilesets").toArray()) {
        const QJsonObject object = value.toObject();
        TilesetFacts tileset;
        tileset.firstGid = WholeNumber(object.value("firstgid"));
        tileset.file = Text(object, "source");
        // With a "source" the details are in another file, so only firstgid and the file name are
        // recorded.
        if (tileset.file.empty()) ReadTilesetObject(object, tileset);
        facts.tilesets.push_back(tileset);
    }
    return Status::Ok();
}

Status ReadTsj(const QByteArray& bytes, TilesetFacts& tileset) {
    QJsonObject object;
    if (Status status = ParseObject(bytes, "a TSJ tileset", object); !status) return status;
    // A map is a JSON object with tilewidth and tileheight too, so the type is what keeps it from
    // being read as a tileset.
    if (object.contains("type") && object.value("type").toString() != u"tileset")
        return Status::Error("the file is not a TSJ tileset (its type is \"" + Text(object, "type") + "\")");
    ReadTilesetObject(object, tileset);
    return Status::Ok();
}

}  // namespace quelt::tiled
