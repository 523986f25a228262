/*
 * Builds a Tiled map document in memory: a map element, one tileset whose gids start at 1, then
 * the given layers in order with their tiles as CSV text. The single-layer WriteTmx wraps its
 * layer under a default name and hands it to the list version, which streams the XML into a byte
 * array. CsvRows supplies the text of each data element.
 */
#include <QLocale>
#include <QXmlStreamWriter>

#include "tiled_writers.h"

#include "core/geometry.h"

namespace quelt::tiled {
namespace {

// The layer's gids as Tiled writes CSV: one map row per line, every line but
// the last ending in a comma, the whole block on lines of its own.
QString CsvRows(const TileLayer& layer) {
    QString csv = "\n";
    for (int row = 0; row < layer.rows; ++row) {
        for (int column = 0; column < layer.columns; ++column) {
            // The gids are stored row by row: with 3 columns, row 1, column 2 is entry 1 * 3 + 2 =
            // 5. The list must hold rows * columns entries.
            csv += QString::number(layer.gids[static_cast<size_t>(row * layer.columns + column)]);
            // A 2 x 2 layer of gids 1 to 4 gives the lines "1,2," and "3,4".
            if (column + 1 < layer.columns || row + 1 < layer.rows) csv += ',';
        }
        csv += '\n';
    }
    return csv;
}

}  // namespace

QByteArray WriteTmx(const TileLayer& layer, const TilesetImage& tileset) {
    return WriteTmx(std::vector<NamedTileLayer>{{layer, "Tile Layer 1"}}, tileset);
}

QByteArray WriteTmx(const std::vector<NamedTileLayer>& layers, const TilesetImage& tileset) {
    // The list must not be empty. The map takes its size from the first layer, while each layer
    // element states its own.
    const TileLayer& first = layers.front().layer;
    const QString tileSize = QString::number(TileSize);
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement("map");
    xml.writeAttribute("version", "1.8");
    xml.writeAttribute("orientation", "orthogonal");
    xml.writeAttribute("renderorder", "right-down");
    xml.writeAttribute("width", QString::number(first.columns));
    xml.writeAttribute("height", QString::number(first.rows));
    xml.writeAttribute("tilewidth", tileSize);
    xml.writeAttribute("tileheight", tileSize);
    xml.writeAttribute("infinite", "0");
    // Layer ids run from 1 to layers.size(), so 3 layers make the next free id 4.
    xml.writeAttribute("nextlayerid", QString::number(layers.size() + 1));
    xml.writeAttribute("nextobjectid", "1");

    xml.writeStartElement("tileset");
    xml.writeAttribute("firstgid", "1");
    xml.writeAttribute("name", QString::fromStdString(tileset.name));
    xml.writeAttribute("tilewidth", tileSize);
    xml.writeAttribute("tileheight", tileSize);
    xml.writeAttribute("tilecount", QString::number(tileset.Columns() * tileset.Rows()));
    xml.writeAttribute("columns", QString::number(tileset.Columns()));
    // An empty element needs no closing call: the writeEndElement after its attributes closes the
    // tileset.
    xml.writeEmptyElement("image");
    xml.writeAttribute("source", QString::fromStdString(tileset.source));
    xml.writeAttribute("width", QString::number(tileset.width));
    xml.writeAttribute("height", QString::number(tileset.height));
    xml.writeEndElement();  // tileset

    for (std::size_t i = 0; i < layers.size(); ++i) {
        const NamedTileLayer& named = layers[i];
        xml.writeStartElement("layer");
        xml.writeAttribute("id", QString::number(i + 1));
        xml.writeAttribute("name", QString::fromStdString(named.name));
        xml.writeAttribute("width", QString::number(named.layer.columns));
        xml.writeAttribute("height", QString::number(named.layer.rows));
        if (!named.visible) xml.writeAttribute("visible", "0");
        if (named.probability != 1.0) {
            xml.writeStartElement("properties");
            xml.writeEmptyElement("property");
            xml.writeAttribute("name", "probability");
            xml.writeAttribute("type", "float");
            // The shortest digits that read back as the same double, so 0.1 is written as 0.1.
            xml.writeAttribute("value", QString::number(named.probability, 'g', QLocale::FloatingPointShortest));
            xml.writeEndElement();  // properties
        }
        xml.writeStartElement("data");
        xml.writeAttribute("encoding", "csv");
        xml.writeCharacters(CsvRows(named.layer));
        xml.writeEndElement();  // data
        xml.writeEndElement();  // layer
    }
    xml.writeEndElement();  // map
    xml.writeEndDocument();
    return bytes;
}

}  // namespace quelt::tiled
