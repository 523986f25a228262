/*
 * Reads TMX maps and TSX tilesets from an XML stream into fact structures. ReadRoot checks the
 * first element, the helpers each consume their element up to its end tag, and Finish reads the
 * rest. Most helpers return no status: a stream error ends their loops and stays in the reader
 * until Finish asks for it. An element's attributes have to be taken before its children are read,
 * because the reader holds only those of the current element.
 */
#include "tiled_readers.h"
#include "xml_reader.h"

namespace quelt::tiled {
namespace {

// A missing attribute and one that is not a whole number, such as "1.5" or one too large for long
// long, both give nothing. Callers that must tell them apart ask hasAttribute themselves.
Number NumberAttribute(const XmlReader& xml, const char* name) {
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!attributes.hasAttribute(name)) return std::nullopt;
    bool ok = false;
    const long long value = attributes.value(name).toLongLong(&ok);
    return ok ? Number(value) : std::nullopt;
}

// A missing attribute gives an empty text, just like an empty one.
std::string TextAttribute(const XmlReader& xml, const char* name) {
    return xml.attributes().value(name).toString().toStdString();
}

Status XmlError(const XmlReader& xml) { return xml.errorStatus(); }

// A <tile> of a tileset: only whether it has an image or an animation matters.
void ReadTilesetTile(XmlReader& xml, TilesetFacts& tileset) {
    // The loop ends at the first end tag it meets at this level, so each child has to be skipped
    // whole; otherwise the child's end tag would be taken for the tile's.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"image") tileset.tileImages = true;
        if (xml.name() == u"animation") tileset.animated = true;
        xml.skipCurrentElement();
    }
}

// The attributes and children of a <tileset> element, in a map or a .tsx file.
void ReadTilesetElement(XmlReader& xml, TilesetFacts& tileset) {
    tileset.tileWidth = NumberAttribute(xml, "tilewidth");
    tileset.tileHeight = NumberAttribute(xml, "tileheight");
    tileset.columns = NumberAttribute(xml, "columns");
    tileset.columnsGiven = xml.attributes().hasAttribute("columns");
    // 0 is the default for a missing attribute only. An unreadable margin or spacing stays empty,
    // and LayoutOfTileset refuses it.
    tileset.margin = xml.attributes().hasAttribute("margin") ? NumberAttribute(xml, "margin") : Number(0);
    tileset.spacing = xml.attributes().hasAttribute("spacing") ? NumberAttribute(xml, "spacing") : Number(0);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"image") {
            tileset.hasImage = true;
            tileset.imageSource = TextAttribute(xml, "source");
            tileset.transparentColour = TextAttribute(xml, "trans");
            tileset.imageWidth = NumberAttribute(xml, "width");
            tileset.imageHeight = NumberAttribute(xml, "height");
            xml.skipCurrentElement();
        } else if (xml.name() == u"tileoffset") {
            tileset.offsetX = NumberAttribute(xml, "x");
            tileset.offsetY = NumberAttribute(xml, "y");
            xml.skipCurrentElement();
        } else if (xml.name() == u"tile") {
            ReadTilesetTile(xml, tileset);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void ReadData(XmlReader& xml, LayerData& data) {
    data.encoding = TextAttribute(xml, "encoding");
    data.compression = TextAttribute(xml, "compression");
    // Goes token by token, because readNextStartElement would pass over the text that holds CSV or
    // base64 data.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Children are skipped together with their end tags below, so an end tag seen here is that
        // of the data element itself.
        if (token == QXmlStreamReader::EndElement) return;
        // The text can arrive in several pieces, for example around a comment, so it is appended.
        if (token == QXmlStreamReader::Characters) data.text += xml.text().toUtf8();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"chunk") data.chunked = true;
            // A <tile> without a gid is an empty cell, as Tiled writes it.
            if (xml.name() == u"tile") {
                const bool given = xml.attributes().hasAttribute("gid");
                const Number gid = given ? NumberAttribute(xml, "gid") : Number(0);
                // Only the first unreadable gid is described, by its index and at most 20 bytes of
                // its text.
                if (!gid && !data.badEntry) {
                    data.badEntry = data.gids.size();
                    data.badEntryText = "the gid \"" + TextAttribute(xml, "gid").substr(0, 20) + "\"";
                }
                // The -1 keeps later tiles at their cell's index: gids of 5, none and "abc" become
                // 5, 0, -1 with badEntry 2.
                data.gids.push_back(gid.value_or(-1));
            }
            xml.skipCurrentElement();
        }
    }
}

// A layer's <properties>: only "probability" is kept.
void ReadLayerProperties(XmlReader& xml, TileLayerFacts& layer) {
    while (xml.readNextStartElement()) {
        if (xml.name() == u"property" && xml.attributes().value("name") == u"probability") {
            layer.hasProbability = true;
            // The value is kept as text and not checked here. hasProbability tells an empty value
            // from a missing property.
            layer.probability = TextAttribute(xml, "value");
        }
        xml.skipCurrentElement();
    }
}

void ReadTileLayer(XmlReader& xml, MapFacts& facts) {
    const bool first = facts.tileLayers++ == 0;
    // The reference stays good to the end of the function, since no other layer is added before it
    // returns.
    TileLayerFacts& layer = facts.layers.emplace_back();
    layer.name = TextAttribute(xml, "name");
    layer.width = NumberAttribute(xml, "width");
    layer.height = NumberAttribute(xml, "height");
    layer.data.columns = layer.width;
    if (first) {
        facts.layerWidth = layer.width;
        facts.layerHeight = layer.height;
        facts.data.columns = facts.layerWidth;
    }
    while (xml.readNextStartElement()) {
        // The first layer's cells go into facts.data, and its entry in facts.layers keeps just the
        // name, size and properties. Later layers hold their cells in their own entry.
        if (xml.name() == u"data") ReadData(xml, first ? facts.data : layer.data);
        else if (xml.name() == u"properties") ReadLayerProperties(xml, layer);
        else xml.skipCurrentElement();
    }
}

// The children of <map> or of a <group>: layers of every kind and tilesets.
// Groups are refused anyway; the depth limit only keeps a hostile file from
// exhausting the stack.
void ReadLayers(XmlReader& xml, MapFacts& facts, int depth = 0) {
    while (xml.readNextStartElement()) {
        if (xml.name() == u"layer") {
            ReadTileLayer(xml, facts);
        } else if (xml.name() == u"group") {
            ++facts.groups;
            // Both branches consume the group up to its end tag, which this loop relies on to find
            // the next sibling. Groups nested too deep are counted but not entered.
            if (depth < 16) ReadLayers(xml, facts, depth + 1);
            else xml.skipCurrentElement();
        } else if (xml.name() == u"tileset") {
            TilesetFacts tileset;
            tileset.firstGid = NumberAttribute(xml, "firstgid");
            tileset.file = TextAttribute(xml, "source");
            // A tileset with a source is described in another file, so only its firstgid and file
            // name are noted.
            if (tileset.file.empty()) ReadTilesetElement(xml, tileset);
            else xml.skipCurrentElement();
            facts.tilesets.push_back(tileset);
        } else {
            xml.skipCurrentElement();  // object and image layers, properties, editor settings
        }
    }
}

// Reads on to the end, so that anything broken after the root shows too.
Status Finish(XmlReader& xml) {
    xml.finish();
    if (xml.error() != QXmlStreamReader::NoError) return XmlError(xml);
    return Status::Ok();
}

Status ReadRoot(XmlReader& xml, const char* root, const char* what) {
    // Tested before the error state, so a file that breaks after a matching root still passes here
    // and fails in Finish.
    if (xml.readNextStartElement() && xml.name() == QLatin1String(root)) return Status::Ok();
    // A file broken before its first element gets the parser's message, not the one about a wrong
    // root.
    if (xml.error() != QXmlStreamReader::NoError) return XmlError(xml);
    return Status::Error(std::string("the file is not ") + what + " (its first element is <" +
                         xml.name().toString().toStdString() + ">, not <" + root + ">)");
}

}  // namespace

Status ReadTmx(const QByteArray& bytes, MapFacts& facts) {
    XmlReader xml(bytes);
    if (Status status = ReadRoot(xml, "map", "a TMX map"); !status) return status;
    facts.orientation = TextAttribute(xml, "orientation");
    // Only 0 (or no attribute) is a map of fixed size: "yes" is not taken for it.
    facts.infinite = xml.attributes().hasAttribute("infinite") && xml.attributes().value("infinite") != u"0";
    facts.width = NumberAttribute(xml, "width");
    facts.height = NumberAttribute(xml, "height");
    facts.tileWidth = NumberAttribute(xml, "tilewidth");
    facts.tileHeight = NumberAttribute(xml, "tileheight");
    ReadLayers(xml, facts);
    // Errors met inside ReadLayers come out here, so `facts` can be partly filled when an error is
    // returned.
    return Finish(xml);
}

Status ReadTsx(const QByteArray& bytes, TilesetFacts& tileset) {
    XmlReader xml(bytes);
    if (Status status = ReadRoot(xml, "tileset", "a TSX tileset"); !status) return status;
    ReadTilesetElement(xml, tileset);
    // As in ReadTmx, a failure can leave `tileset` partly filled.
    return Finish(xml);
}

}  // namespace quelt::tiled
