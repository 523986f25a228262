#include "converted_tsx.h"

#include <QXmlStreamWriter>

#include "core/geometry.h"
#include "xml_reader.h"

namespace quelt::tiled {
namespace {

// Whether an id attribute names a tile beyond the first `tiles`. An id that
// is no whole number is kept for the editor's reader to report.
bool Beyond(const QStringView id, long long tiles) {
    bool ok = false;
    const long long number = id.trimmed().toLongLong(&ok);
    return ok && number >= tiles;
}

// Copies the element the reader stands on, with everything inside it but the
// Wang tiles of tiles beyond the first `tiles`, which `leftOut` counts.
void CopyElement(XmlReader& in, QXmlStreamWriter& out, long long tiles, long long& leftOut) {
    for (int depth = 0;;) {
        if (in.isStartElement() && in.name() == u"wangtile" && Beyond(in.attributes().value("tileid"), tiles)) {
            ++leftOut;
            in.skipCurrentElement();
        } else if (in.isStartElement()) {
            out.writeStartElement(in.name().toString());
            out.writeAttributes(in.attributes());
            ++depth;
        } else if (in.isEndElement()) {
            out.writeEndElement();
            if (--depth == 0) return;
        } else if (in.isCharacters() && !in.isWhitespace()) {
            out.writeCharacters(in.text().toString());
        }
        if (in.readNext() == QXmlStreamReader::Invalid) return;
    }
}

}  // namespace

Status ConvertedTsx(const QByteArray& source, const ConvertedTsxLayout& layout, QByteArray& tsx, long long& leftOut) {
    leftOut = 0;
    const long long tiles = static_cast<long long>(layout.columns) * layout.rows;
    XmlReader in(source);
    if (!in.readNextStartElement() || in.name() != u"tileset")
        return Status::Error("the file is no Tiled tileset (no <tileset> element)");
    const QXmlStreamAttributes root = in.attributes();

    QByteArray text;
    QXmlStreamWriter out(&text);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(1);
    out.writeStartDocument();
    out.writeStartElement("tileset");
    out.writeAttribute("version", "1.8");
    out.writeAttribute("tiledversion", "1.8.2");
    if (root.hasAttribute("name")) out.writeAttribute("name", root.value("name").toString());
    out.writeAttribute("tilewidth", QString::number(TileSize));
    out.writeAttribute("tileheight", QString::number(TileSize));
    out.writeAttribute("tilecount", QString::number(tiles));
    out.writeAttribute("columns", QString::number(layout.columns));
    out.writeEmptyElement("image");
    out.writeAttribute("source", QString::fromStdString(layout.imageName));
    out.writeAttribute("width", QString::number(static_cast<long long>(layout.columns) * TileSize));
    out.writeAttribute("height", QString::number(static_cast<long long>(layout.rows) * TileSize));

    // Tiled writes the tiles before the Wang sets; a file may give them in
    // any order, so the tiles are taken in one pass and the sets in another.
    while (in.readNextStartElement()) {
        const QXmlStreamAttributes tile = in.attributes();
        if (in.name() == u"tile" && tile.hasAttribute("id") && tile.hasAttribute("probability") &&
            !Beyond(tile.value("id"), tiles)) {
            out.writeEmptyElement("tile");
            out.writeAttribute("id", tile.value("id").toString());
            out.writeAttribute("probability", tile.value("probability").toString());
        }
        in.skipCurrentElement();
    }
    if (in.hasError()) return Status::Error("its XML is broken: " + in.errorString().toStdString());
    XmlReader sets(source);
    sets.readNextStartElement();
    while (sets.readNextStartElement()) {
        if (sets.name() == u"wangsets") CopyElement(sets, out, tiles, leftOut);
        else sets.skipCurrentElement();
    }
    if (sets.hasError()) return Status::Error("its XML is broken: " + sets.errorString().toStdString());
    out.writeEndDocument();
    tsx = text;
    return Status::Ok();
}

}  // namespace quelt::tiled
