#include <QXmlStreamReader>

#include "tiled_readers.h"

namespace quelt::tiled {
namespace {

Number NumberAttribute(const QXmlStreamReader& xml, const char* name) {
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!attributes.hasAttribute(name)) return std::nullopt;
    bool ok = false;
    const long long value = attributes.value(name).toLongLong(&ok);
    return ok ? Number(value) : std::nullopt;
}

std::string TextAttribute(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(name).toString().toStdString();
}

Status XmlError(const QXmlStreamReader& xml) {
    return Status::Error("the XML is malformed at line " + std::to_string(xml.lineNumber()) + ", column " +
                         std::to_string(xml.columnNumber()) + ": " + xml.errorString().toStdString());
}

// A <tile> of a tileset: only whether it has an image or an animation matters.
void ReadTilesetTile(QXmlStreamReader& xml, TilesetFacts& tileset) {
    while (xml.readNextStartElement()) {
        if (xml.name() == u"image") tileset.tileImages = true;
        if (xml.name() == u"animation") tileset.animated = true;
        xml.skipCurrentElement();
    }
}

// The attributes and children of a <tileset> element, in a map or a .tsx file.
void ReadTilesetElement(QXmlStreamReader& xml, TilesetFacts& tileset) {
    tileset.tileWidth = NumberAttribute(xml, "tilewidth");
    tileset.tileHeight = NumberAttribute(xml, "tileheight");
    tileset.columns = NumberAttribute(xml, "columns");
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

void ReadData(QXmlStreamReader& xml, LayerData& data) {
    data.encoding = TextAttribute(xml, "encoding");
    data.compression = TextAttribute(xml, "compression");
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) return;
        if (token == QXmlStreamReader::Characters) data.text += xml.text().toUtf8();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"chunk") data.chunked = true;
            if (xml.name() == u"tile") data.gids.push_back(NumberAttribute(xml, "gid").value_or(0));
            xml.skipCurrentElement();
        }
    }
}

void ReadTileLayer(QXmlStreamReader& xml, MapFacts& facts) {
    const bool first = facts.tileLayers++ == 0;
    if (first) {
        facts.layerWidth = NumberAttribute(xml, "width");
        facts.layerHeight = NumberAttribute(xml, "height");
    }
    while (xml.readNextStartElement()) {
        if (first && xml.name() == u"data") ReadData(xml, facts.data);
        else xml.skipCurrentElement();
    }
}

// The children of <map> or of a <group>: layers of every kind and tilesets.
// Groups are refused anyway; the depth limit only keeps a hostile file from
// exhausting the stack.
void ReadLayers(QXmlStreamReader& xml, MapFacts& facts, int depth = 0) {
    while (xml.readNextStartElement()) {
        if (xml.name() == u"layer") {
            ReadTileLayer(xml, facts);
        } else if (xml.name() == u"group") {
            ++facts.groups;
            if (depth < 16) ReadLayers(xml, facts, depth + 1);
            else xml.skipCurrentElement();
        } else if (xml.name() == u"tileset") {
            TilesetFacts tileset;
            tileset.firstGid = NumberAttribute(xml, "firstgid");
            tileset.file = TextAttribute(xml, "source");
            if (tileset.file.empty()) ReadTilesetElement(xml, tileset);
            else xml.skipCurrentElement();
            facts.tilesets.push_back(tileset);
        } else {
            xml.skipCurrentElement();  // object and image layers, properties, editor settings
        }
    }
}

// Reads on to the end, so that anything broken after the root shows too.
Status Finish(QXmlStreamReader& xml) {
    while (!xml.atEnd()) xml.readNext();
    if (xml.error() != QXmlStreamReader::NoError) return XmlError(xml);
    return Status::Ok();
}

Status ReadRoot(QXmlStreamReader& xml, const char* root, const char* what) {
    if (xml.readNextStartElement() && xml.name() == QLatin1String(root)) return Status::Ok();
    if (xml.error() != QXmlStreamReader::NoError) return XmlError(xml);
    return Status::Error(std::string("the file is not ") + what + " (its first element is <" +
                         xml.name().toString().toStdString() + ">, not <" + root + ">)");
}

}  // namespace

Status ReadTmx(const QByteArray& bytes, MapFacts& facts) {
    QXmlStreamReader xml(bytes);
    if (Status status = ReadRoot(xml, "map", "a TMX map"); !status) return status;
    facts.orientation = TextAttribute(xml, "orientation");
    facts.infinite = NumberAttribute(xml, "infinite").value_or(0) != 0;
    facts.width = NumberAttribute(xml, "width");
    facts.height = NumberAttribute(xml, "height");
    facts.tileWidth = NumberAttribute(xml, "tilewidth");
    facts.tileHeight = NumberAttribute(xml, "tileheight");
    ReadLayers(xml, facts);
    return Finish(xml);
}

Status ReadTsx(const QByteArray& bytes, TilesetFacts& tileset) {
    QXmlStreamReader xml(bytes);
    if (Status status = ReadRoot(xml, "tileset", "a TSX tileset"); !status) return status;
    ReadTilesetElement(xml, tileset);
    return Finish(xml);
}

}  // namespace quelt::tiled
