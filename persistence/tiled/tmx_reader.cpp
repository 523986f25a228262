#include <QBuffer>
#include <QXmlStreamReader>

#include "count_text.h"
#include "tiled_readers.h"

namespace quelt::tiled {
namespace {

// Where, scanning the raw bytes, the XML first holds what the reader takes
// no further: a NUL byte (so no UTF-8 or other ASCII-based text, as Tiled
// writes), a start tag with more than MaxAttributes attributes, or a
// DOCTYPE with declarations of its own. Qt compares every attribute of an
// element with every other, and every element with each attribute default
// that a DOCTYPE declares, so either would take time growing with the square
// of the file's size; they must be refused before Qt reads them. The scan
// follows comments, CDATA sections, processing instructions and quoted
// values, so that it counts exactly the attributes of each start tag.
struct MarkupRefusal {
    qsizetype offset = -1;  // of the '<' (or NUL) refused, -1 for none
    QString message;
};

bool StartsAt(const QByteArray& bytes, qsizetype at, QByteArrayView text) {
    return QByteArrayView(bytes).sliced(at).startsWith(text);
}

MarkupRefusal FindRefusedMarkup(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    const qsizetype nul = bytes.indexOf('\0');
    const qsizetype end = nul < 0 ? size : nul;
    const auto found = [&bytes, end](const char* text, qsizetype from) {
        const qsizetype at = bytes.indexOf(text, from);
        return at < 0 || at >= end ? end : at;
    };
    qsizetype at = found("<", 0);
    while (at < end) {
        qsizetype next = end;
        if (StartsAt(bytes, at, "<!--")) {
            next = found("-->", at + 4) + 3;
        } else if (StartsAt(bytes, at, "<![CDATA[")) {
            next = found("]]>", at + 9) + 3;
        } else if (StartsAt(bytes, at, "<?")) {
            next = found("?>", at + 2) + 2;
        } else {
            // A start tag, an end tag or a declaration such as <!DOCTYPE>.
            const bool declaration = StartsAt(bytes, at, "<!");
            int attributes = 0;
            for (qsizetype i = at + 1; i < end; ++i) {
                const char c = bytes[i];
                if (c == '"' || c == '\'') {
                    i = found(c == '"' ? "\"" : "'", i + 1);
                } else if (c == '>') {
                    next = i + 1;
                    break;
                } else if (declaration && c == '[') {
                    return {at,
                            "the document type declares entities or attributes of its own (<!DOCTYPE ... [...]>), "
                            "which Tiled does not write"};
                } else if (!declaration && c == '=' && ++attributes > MaxAttributes) {
                    return {at, "an element has more than " + QString::number(MaxAttributes) + " attributes"};
                }
            }
        }
        at = next >= end ? end : found("<", next);
    }
    if (nul >= 0) return {nul, "the file holds a NUL byte, which no UTF-8 XML has (Tiled writes UTF-8)"};
    return {};
}

// The text encodings read: those in which every byte below 128 is the ASCII
// character, as FindRefusedMarkup takes them.
bool AsciiBasedEncoding(QStringView name) {
    for (const char* known : {"UTF-8", "UTF8", "US-ASCII", "ASCII", "ISO-8859-1", "LATIN1"})
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Qt's XML reader with the nesting and the number of elements bounded: it
// keeps every open element on a stack of its own, so unclosed or deeply
// nested elements would take memory far beyond the file's size. Past a
// bound it stops with an error, and every loop over it ends. The readers
// below use only these calls to move on. What FindRefusedMarkup refuses is
// never given to Qt: it reads up to there, and the refusal is its error,
// at that line, unless the XML is malformed before.
class XmlReader : public QXmlStreamReader {
public:
    explicit XmlReader(const QByteArray& bytes) {
        const MarkupRefusal refusal = FindRefusedMarkup(bytes);
        refusal_ = refusal.message;
        // Read through a device, so that Qt decodes the text a block at a
        // time rather than the whole file into a copy of twice its size.
        buffer_.setData(refusal.offset < 0 ? bytes : bytes.left(refusal.offset));
        buffer_.open(QIODevice::ReadOnly);
        setDevice(&buffer_);
        // Namespaces are no part of Tiled's formats; resolving them looks
        // through every declaration in scope for each prefixed name.
        setNamespaceProcessing(false);
    }
    ~XmlReader() { setDevice(nullptr); }
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    TokenType readNext() {
        const TokenType token = QXmlStreamReader::readNext();
        if (token == StartElement) {
            if (++depth_ > MaxNesting)
                raiseError("elements are nested more than " + QString::number(MaxNesting) + " deep");
            else if (++elements_ > MaxElements)
                raiseError("there are more than " + QString::fromStdString(CountText(MaxElements)) + " elements");
        } else if (token == EndElement) {
            --depth_;
        } else if (token == StartDocument && !documentEncoding().isEmpty() && !AsciiBasedEncoding(documentEncoding())) {
            raiseError("the XML is in the encoding " + documentEncoding().left(40).toString() +
                       "; only UTF-8 (as Tiled writes) is read");
        }
        const bool cutShort = token == EndDocument || error() == PrematureEndOfDocumentError;
        if (!refusal_.isEmpty() && cutShort) raiseError(refusal_);
        return tokenType();
    }
    bool readNextStartElement() {
        while (readNext() != Invalid) {
            if (isEndElement() || isEndDocument()) return false;
            if (isStartElement()) return true;
        }
        return false;
    }
    void skipCurrentElement() {
        for (int depth = 1; depth > 0 && readNext() != Invalid;) {
            if (isEndElement()) --depth;
            else if (isStartElement()) ++depth;
        }
    }

private:
    QBuffer buffer_;
    int depth_ = 0;
    long long elements_ = 0;
    QString refusal_;
};

Number NumberAttribute(const XmlReader& xml, const char* name) {
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!attributes.hasAttribute(name)) return std::nullopt;
    bool ok = false;
    const long long value = attributes.value(name).toLongLong(&ok);
    return ok ? Number(value) : std::nullopt;
}

std::string TextAttribute(const XmlReader& xml, const char* name) {
    return xml.attributes().value(name).toString().toStdString();
}

Status XmlError(const XmlReader& xml) {
    if (xml.error() == QXmlStreamReader::CustomError)
        return Status::Error("the XML is refused at line " + std::to_string(xml.lineNumber()) + ": " +
                             xml.errorString().toStdString());
    return Status::Error("the XML is malformed at line " + std::to_string(xml.lineNumber()) + ", column " +
                         std::to_string(xml.columnNumber()) + ": " + xml.errorString().toStdString());
}

// A <tile> of a tileset: only whether it has an image or an animation matters.
void ReadTilesetTile(XmlReader& xml, TilesetFacts& tileset) {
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
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) return;
        if (token == QXmlStreamReader::Characters) data.text += xml.text().toUtf8();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"chunk") data.chunked = true;
            // A <tile> without a gid is an empty cell, as Tiled writes it.
            if (xml.name() == u"tile") {
                const bool given = xml.attributes().hasAttribute("gid");
                const Number gid = given ? NumberAttribute(xml, "gid") : Number(0);
                if (!gid && !data.badEntry) {
                    data.badEntry = data.gids.size();
                    data.badEntryText = "the gid \"" + TextAttribute(xml, "gid").substr(0, 20) + "\"";
                }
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
            layer.probability = TextAttribute(xml, "value");
        }
        xml.skipCurrentElement();
    }
}

void ReadTileLayer(XmlReader& xml, MapFacts& facts) {
    const bool first = facts.tileLayers++ == 0;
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
Status Finish(XmlReader& xml) {
    while (!xml.atEnd()) xml.readNext();
    if (xml.error() != QXmlStreamReader::NoError) return XmlError(xml);
    return Status::Ok();
}

Status ReadRoot(XmlReader& xml, const char* root, const char* what) {
    if (xml.readNextStartElement() && xml.name() == QLatin1String(root)) return Status::Ok();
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
    return Finish(xml);
}

Status ReadTsx(const QByteArray& bytes, TilesetFacts& tileset) {
    XmlReader xml(bytes);
    if (Status status = ReadRoot(xml, "tileset", "a TSX tileset"); !status) return status;
    ReadTilesetElement(xml, tileset);
    return Finish(xml);
}

}  // namespace quelt::tiled
