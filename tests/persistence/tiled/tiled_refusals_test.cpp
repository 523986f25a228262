// Every kind of Tiled map that cannot become an editor map is refused with a
// message that says what was found, in TMX and in TMJ alike.
#include <functional>

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/persistence/tiled/tiled_test_support.h"

namespace quelt::tiled {
namespace {

using test::Export;
using test::Import;

// The clean map every case starts from: cell (0, 0) holds gid 1.
QByteArray CleanExport(TiledFormat format) {
    // The seed is fixed, so both formats start from the same map. The first cell is set by hand
    // because the gid cases look for "1," right after the opening data tag.
    Map map = test::RandomMap(7, test::Tileset(10, 3));
    map.Cell(0, 0) = MapCell{0, 0, 1};
    return Export(format, map, test::Tileset(10, 3));
}

// Changes the first match only: for width="93" that is the map's own attribute, which comes before
// the layer's. ASSERT_GE can only be used in a function that returns void, so the text is edited
// in place.
void Replace(QByteArray& text, const char* from, const char* to) {
    const qsizetype at = text.indexOf(from);
    // Without this, an edit whose text is no longer in the export would do nothing, and the case
    // would fail later with a puzzling message. The failure leaves this function only; the test
    // goes on.
    ASSERT_GE(at, 0) << from;
    text.replace(at, qsizetype(qstrlen(from)), to);
}

// Applies `change` to the map's first layer or tileset object.
void EditJson(QJsonObject& map, const char* array, const std::function<void(QJsonObject&)>& change) {
    // Qt's JSON getters return copies, so the change is made on copies and stored back from the
    // inside out: object into list, list into map. The list must not be empty, as its first entry
    // is used without a check.
    QJsonArray list = map[array].toArray();
    QJsonObject first = list[0].toObject();
    change(first);
    list[0] = first;
    map[array] = list;
}

// One reason for refusal, made in both formats. There is a single message for the two edits, which
// is what forces the TMX and TMJ readers to use the same words.
struct Refusal {
    // Also the name of the test, so it may hold only letters, digits and underscores and must be
    // unique in the table.
    const char* name;
    std::function<void(QByteArray&)> tmx;   // edits the TMX text
    std::function<void(QJsonObject&)> tmj;  // edits the TMJ map object
    const char* message;
};

// Each entry spoils the clean map in one respect, so the expected message cannot be hidden by
// another problem. To add a reason, add an entry with both edits; the test below needs no change.
const Refusal Refusals[] = {
    {"isometric", [](QByteArray& t) { Replace(t, "orthogonal", "isometric"); },
     [](QJsonObject& m) { m["orientation"] = "isometric"; }, "the map is isometric, not orthogonal"},
    {"no_orientation", [](QByteArray& t) { Replace(t, " orientation=\"orthogonal\"", ""); },
     [](QJsonObject& m) { m.remove("orientation"); },
     "the map gives no orientation; only orthogonal maps can be imported"},
    {"infinite", [](QByteArray& t) { Replace(t, "infinite=\"0\"", "infinite=\"1\""); },
     [](QJsonObject& m) { m["infinite"] = true; }, "the map is infinite; only fixed-size 93 x 65 maps can be imported"},
    // Only false (TMJ) or 0 (TMX) is a fixed-size map.
    {"infinite_not_false", [](QByteArray& t) { Replace(t, "infinite=\"0\"", "infinite=\"yes\""); },
     [](QJsonObject& m) { m["infinite"] = 1; }, "the map is infinite; only fixed-size 93 x 65 maps can be imported"},
    {"other_size", [](QByteArray& t) { Replace(t, "width=\"93\"", "width=\"100\""); },
     [](QJsonObject& m) { m["width"] = 100; }, "the map is 100 x 65 tiles, not 93 x 65"},
    {"other_tile_size",
     [](QByteArray& t) { Replace(t, "tilewidth=\"32\" tileheight=\"32\"", "tilewidth=\"16\" tileheight=\"16\""); },
     [](QJsonObject& m) {
         // Width and height are changed together so that both formats report 16 x 16, as the TMX
         // edit does.
         m["tilewidth"] = 16;
         m["tileheight"] = 16;
     },
     "the map's tiles are 16 x 16 pixels, not 32 x 32"},
    {"two_tile_layers",
     [](QByteArray& t) {
         // "</layer>" has 8 characters and the 9th is the line end, so the copy is a complete
         // block that goes in right after the first.
         const qsizetype from = t.indexOf(" <layer"), to = t.indexOf("</layer>") + 9;
         t.insert(to, t.mid(from, to - from));
     },
     [](QJsonObject& m) {
         QJsonArray layers = m["layers"].toArray();
         layers.append(layers[0]);
         m["layers"] = layers;
     },
     "the map has 2 tile layers, not one"},
    {"no_tile_layer",
     [](QByteArray& t) {
         const qsizetype from = t.indexOf(" <layer"), to = t.indexOf("</layer>") + 9;
         t.remove(from, to - from);
     },
     [](QJsonObject& m) {
         // Leaves an object layer in the list, so the count of 0 shows that layers of another type
         // are not taken for tile layers.
         m["layers"] = QJsonArray{QJsonObject{{"type", "objectgroup"}, {"objects", QJsonArray{}}}};
     },
     "the map has 0 tile layers, not one"},
    {"group_layer",
     [](QByteArray& t) {
         // The layer is kept whole inside the group. The message is about the group and not about
         // a missing tile layer, so groups are noticed before the layers are counted.
         Replace(t, " <layer", "<group id=\"2\" name=\"Group\"><layer");
         Replace(t, "</layer>", "</layer></group>");
     },
     [](QJsonObject& m) {
         m["layers"] = QJsonArray{QJsonObject{{"type", "group"}, {"layers", m["layers"]}}};
     },
     "the map has group layers; only one tile layer can be imported"},
    {"layer_size",
     [](QByteArray& t) { Replace(t, "name=\"Tile Layer 1\" width=\"93\"", "name=\"Tile Layer 1\" width=\"92\""); },
     [](QJsonObject& m) { EditJson(m, "layers", [](QJsonObject& l) { l["width"] = 92; }); },
     "the tile layer is 92 x 65 tiles, not 93 x 65"},
    {"two_tilesets",
     [](QByteArray& t) {
         // "</tileset>" has 10 characters and the line end is the 11th. The copy starts at gid 31,
         // right behind the 30 tiles of the first, so the two ranges do not overlap and only the
         // number of tilesets is wrong.
         const qsizetype from = t.indexOf(" <tileset"), to = t.indexOf("</tileset>") + 11;
         t.insert(to, t.mid(from, to - from).replace("firstgid=\"1\"", "firstgid=\"31\""));
     },
     [](QJsonObject& m) {
         // Here the copy keeps firstgid 1. The message is the same as for TMX, so the count is
         // reported before any overlap could matter.
         QJsonArray tilesets = m["tilesets"].toArray();
         tilesets.append(tilesets[0]);
         m["tilesets"] = tilesets;
     },
     "the map has 2 tilesets, not one"},
    {"gid_past_tileset", [](QByteArray& t) { Replace(t, "encoding=\"csv\">\n1,", "encoding=\"csv\">\n31,"); },
     [](QJsonObject& m) {
         EditJson(m, "layers", [](QJsonObject& l) {
             QJsonArray data = l["data"].toArray();
             // With firstgid 1 and 30 tiles, the valid gids run from 1 to 30, so 31 is the first
             // one past the end.
             data[0] = 31;
             l["data"] = data;
         });
     },
     "column 0, row 0: gid 31 is past the tileset's 30 tiles"},
    {"flipped_tile", [](QByteArray& t) { Replace(t, "encoding=\"csv\">\n1,", "encoding=\"csv\">\n2147483649,"); },
     [](QJsonObject& m) {
         EditJson(m, "layers", [](QJsonObject& l) {
             QJsonArray data = l["data"].toArray();
             // 0x80000001 is gid 1 with the top bit set. It does not fit an int, so it is given as
             // a double, which holds 32-bit whole numbers exactly.
             data[0] = 2147483649.0;
             l["data"] = data;
         });
     },
     "column 0, row 0: the tile is flipped or rotated (gid 0x80000001)"},
    {"image_size_not_columns", [](QByteArray& t) { Replace(t, "width=\"320\"", "width=\"352\""); },
     [](QJsonObject& m) { EditJson(m, "tilesets", [](QJsonObject& s) { s["imagewidth"] = 352; }); },
     "the tileset image is 352 x 96 pixels, room for 11 columns of 32 x 32 tiles, but the tileset says 10 columns"},
    {"tileset_tile_size",
     [](QByteArray& t) { Replace(t, "name=\"Tiles\" tilewidth=\"32\"", "name=\"Tiles\" tilewidth=\"16\""); },
     [](QJsonObject& m) { EditJson(m, "tilesets", [](QJsonObject& s) { s["tilewidth"] = 16; }); },
     "the tileset's tiles are 16 x 32 pixels, not 32 x 32"},
    {"tileset_margin", [](QByteArray& t) { Replace(t, "columns=\"10\"", "columns=\"10\" margin=\"1\""); },
     [](QJsonObject& m) { EditJson(m, "tilesets", [](QJsonObject& s) { s["margin"] = 1; }); },
     "the tileset has a margin of 1 and a spacing of 0 pixels, not 0 and 0"},
    {"tileset_offset", [](QByteArray& t) { Replace(t, "  <image", "  <tileoffset x=\"4\" y=\"0\"/>\n  <image"); },
     [](QJsonObject& m) {
         // A vertical offset of 0 with a horizontal one of 4 shows that one of the two is enough
         // for the refusal.
         EditJson(m, "tilesets", [](QJsonObject& s) { s["tileoffset"] = QJsonObject{{"x", 4}, {"y", 0}}; });
     },
     "the tileset draws its tiles with an offset of (4, 0) pixels"},
    {"animated_tiles",
     [](QByteArray& t) {
         Replace(t, " </tileset>",
                 "  <tile id=\"0\"><animation><frame tileid=\"1\" duration=\"100\"/></animation></tile>\n </tileset>");
     },
     [](QJsonObject& m) {
         EditJson(m, "tilesets", [](QJsonObject& s) {
             s["tiles"] = QJsonArray{
                 QJsonObject{{"id", 0}, {"animation", QJsonArray{QJsonObject{{"tileid", 1}, {"duration", 100}}}}}};
         });
     },
     "the tileset has animated tiles"},
    {"image_collection",
     [](QByteArray& t) {
         // The image element is turned into <x>, which takes over its remaining attributes and its
         // end, so the XML stays well formed while the tileset no longer has an image of its own.
         Replace(t, "<image source=\"Tiles.bmp\"", "<tile id=\"0\"><image source=\"a.png\"/></tile><x");
     },
     [](QJsonObject& m) {
         EditJson(m, "tilesets", [](QJsonObject& s) {
             // The tileset's own image has to go as well; the images of single tiles are what
             // marks a collection.
             s.remove("image");
             s["tiles"] = QJsonArray{QJsonObject{{"id", 0}, {"image", "a.png"}}};
         });
     },
     "the tileset is a collection of single images, not one tileset image"},
    {"unknown_compression",
     [](QByteArray& t) { Replace(t, "encoding=\"csv\">", "encoding=\"base64\" compression=\"lzma\">AAAA"); },
     [](QJsonObject& m) {
         EditJson(m, "layers", [](QJsonObject& l) {
             // "AAAA" is valid base64, so in TMJ the unknown compression name is the only thing
             // wrong with the data.
             l["data"] = "AAAA";
             l["encoding"] = "base64";
             l["compression"] = "lzma";
         });
     },
     "the tile layer data uses the compression \"lzma\", which Tiled does not write"},
    {"missing_external_tileset",
     [](QByteArray& t) {
         // Starts at the space before the tag and takes in the line end, so the reference to the
         // external file replaces the embedded tileset as a whole line.
         const qsizetype from = t.indexOf(" <tileset"), to = t.indexOf("</tileset>") + 11;
         t.replace(from, to - from, " <tileset firstgid=\"1\" source=\"Gone.tsx\"/>\n");
     },
     [](QJsonObject& m) {
         m["tilesets"] = QJsonArray{QJsonObject{{"firstgid", 1}, {"source", "Gone.tsx"}}};
     },
     "the tileset file Gone.tsx cannot be read: no such file"},
};

class TiledRefusalTest : public testing::TestWithParam<Refusal> {};

// Edits a clean export in each format and imports both directly through ImportTiledMap, so that
// the target map can be filled beforehand and compared afterwards.
TEST_P(TiledRefusalTest, IsRefusedInBothFormatsWithTheSameMessage) {
    const Refusal& refusal = GetParam();
    QByteArray tmx = CleanExport(TiledFormat::Tmx);
    refusal.tmx(tmx);
    QJsonObject tmj = QJsonDocument::fromJson(CleanExport(TiledFormat::Tmj)).object();
    refusal.tmj(tmj);

    for (const auto& [format, bytes] :
         {std::pair{TiledFormat::Tmx, tmx}, std::pair{TiledFormat::Tmj, QJsonDocument(tmj).toJson()}}) {
        Map untouched = test::EmptyMap();
        // One tile is set, so an import that empties the map before it fails is noticed as well.
        untouched.Cell(3, 3) = MapCell{32, 0, 1};
        Map map = untouched;
        // Answers each request for a tileset file with an error. Its text turns up at the end of
        // the message for the missing external tileset; the other cases carry their tileset inside
        // the map.
        const ReadTilesetFile none = [](const std::string&, QByteArray&) { return Status::Error("no such file"); };
        const Status status = ImportTiledMap(format, bytes, none, map);
        EXPECT_FALSE(status.ok()) << test::Name(format);
        EXPECT_EQ(status.message(), refusal.message) << test::Name(format);
        // A refused import must not leave a half-filled map behind, so the map has to be written
        // only once everything has been checked.
        EXPECT_EQ(map.Cells(), untouched.Cells()) << test::Name(format) << ": a refused import changed the map";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TiledRefusalTest, testing::ValuesIn(Refusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// Puts three bad cells into one layer. The message must describe the first in reading order, row
// by row, and only count the other two.
TEST(TiledRefusalTest, CountsEveryBadCellAfterTheFirst) {
    const QByteArray tmj = test::EditTmjLayer(CleanExport(TiledFormat::Tmj), [](QJsonObject& l) {
        QJsonArray data = l["data"].toArray();
        // The data is one list, row after row, so the index is row * 93 + column: 93 * 2 + 5 =
        // 191.
        data[93 * 2 + 5] = 99;                  // column 5, row 2
        // Bit 30 marks the vertical flip, so this is gid 1 flipped, and it counts as a bad cell
        // just like a gid past the tileset. The index 93 * 64 + 92 = 6,044 is the last of the
        // 6,045 cells.
        data[93 * 64 + 92] = 0x40000001 * 1.0;  // the last cell, flipped vertically
        // Row 10, column 0. It is set last but lies between the other two, so the order of the
        // edits does not match the order of the cells.
        data[93 * 10] = 31;
        l["data"] = data;
    });
    const auto imported = Import(TiledFormat::Tmj, tmj);
    EXPECT_EQ(imported.status.message(), "column 5, row 2: gid 99 is past the tileset's 30 tiles (and 2 more cells)");
}

TEST(TiledRefusalTest, RefusesFilesOfTheWrongKind) {
    // These inputs are well-formed XML or JSON, so it is the kind of document that is refused, not
    // its syntax. For TMJ there are two steps: the top value must be an object, and its type must
    // then fit a map.
    EXPECT_EQ(Import(TiledFormat::Tmx, "<tileset/>").status.message(),
              "the file is not a TMX map (its first element is <tileset>, not <map>)");
    EXPECT_EQ(Import(TiledFormat::Tmj, "[1, 2]").status.message(), "the file is not a TMJ map (no JSON object)");
    EXPECT_EQ(Import(TiledFormat::Tmj, R"({"type": "tileset"})").status.message(),
              "the file is not a TMJ map (its type is \"tileset\")");
}

}  // namespace
}  // namespace quelt::tiled
