// Every layer data encoding Tiled writes, in TMX and TMJ, generated here with
// zlib, libzstd and Qt's base64, and the same encodings as Tiled 1.8.2 itself
// wrote them (fixtures/).
#include <zlib.h>
#include <zstd.h>

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "persistence/tiled/tiled_readers.h"
#include "tests/persistence/tiled/tiled_test_support.h"

namespace quelt::tiled {
namespace {

using test::Export;
using test::Import;

// Writes each gid as four bytes, lowest first, the order in which TMX stores binary layer data.
// Gid 21 becomes 15 00 00 00 in hex. Shifting rather than copying memory gives the same bytes on
// any machine, whatever its own byte order.
QByteArray LittleEndianGids(const Gids& gids) {
    QByteArray bytes;
    for (const uint32_t gid : gids)
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((gid >> shift) & 0xFF);
    return bytes;
}

// zlib's deflate, as a zlib stream (windowBits 15) or a gzip one (15 + 16).
QByteArray Deflate(const QByteArray& input, int windowBits) {
    // Zeroed because deflateInit2 reads the allocator fields; null there selects zlib's own
    // allocator.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size and needs the initialised stream, so it comes after
    // deflateInit2. With that much room a single deflate call can finish.
    QByteArray output(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(input.size()))) + 32, '\0');
    // next_in may be declared as a pointer to non-const bytes, depending on how zlib is
    // configured, but deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    // Z_STREAM_END means that all input was taken and the trailer written. Z_OK here would mean
    // that the output buffer was too small.
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts off the unused room. The zero bytes left there would otherwise count as data after the
    // end of the stream, which the reader refuses.
    output.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return output;
}

QByteArray ZstdCompress(const QByteArray& input) {
    // ZSTD_compressBound is the largest size that the result can have, so the one-shot call below
    // cannot run out of room. The result is cut to its real size afterwards.
    QByteArray output(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(input.size()))), '\0');
    const size_t size = ZSTD_compress(output.data(), static_cast<size_t>(output.size()), input.constData(),
                                      static_cast<size_t>(input.size()), 3);
    EXPECT_FALSE(ZSTD_isError(size));
    output.resize(static_cast<qsizetype>(size));
    return output;
}

// The layer data as Tiled encodes it: base64 of the raw or compressed gids.
QByteArray Payload(const std::string& compression, const Gids& gids) {
    // Compression applies to the raw bytes and base64 comes last, so a reader has to undo them in
    // the opposite order. A name that matches none of the three, such as the empty one, gives
    // uncompressed base64.
    const QByteArray raw = LittleEndianGids(gids);
    if (compression == "zlib") return Deflate(raw, 15).toBase64();
    if (compression == "gzip") return Deflate(raw, 15 + 16).toBase64();
    if (compression == "zstd") return ZstdCompress(raw).toBase64();
    return raw.toBase64();
}

// Our own export with its layer data replaced by another encoding.
QByteArray Reencoded(TiledFormat format, const Map& map, const std::string& encoding, const std::string& compression) {
    // Starts from a real export, so everything around the layer data stays as the exporter writes
    // it and a difference in the result can only come from the new data. The column count of this
    // tileset also turns the cells into gids, so the map must use the same 10 x 3 tileset.
    const TilesetImage tileset = test::Tileset(10, 3);
    const QByteArray exported = Export(format, map, tileset);
    const Gids gids = GidsOfMap(map, tileset.Columns());
    if (format == TiledFormat::Tmx) {
        // The 7 is the length of "</data>", so the range covers the whole element with both its
        // tags.
        const qsizetype from = exported.indexOf("<data"), to = exported.indexOf("</data>") + 7;
        QByteArray data;
        // One element for each cell, where an empty cell has no gid attribute at all. Compression
        // does not apply to this form and is ignored.
        if (encoding == "xml") {
            data = "<data>\n";
            for (const uint32_t gid : gids)
                data += gid == 0 ? "   <tile/>\n" : "   <tile gid=\"" + QByteArray::number(gid) + "\"/>\n";
            data += "  </data>";
        } else {
            // Without compression the attribute is left out altogether, not written empty.
            const QByteArray attribute =
                compression.empty() ? "" : " compression=\"" + QByteArray(compression.c_str()) + "\"";
            // The payload stands on an indented line of its own, so the reader must skip the white
            // space around the base64 text.
            data = "<data encoding=\"base64\"" + attribute + ">\n   " + Payload(compression, gids) + "\n  </data>";
        }
        return QByteArray(exported).replace(from, to - from, data);
    }
    // In TMJ this function always writes base64 and does not look at `encoding`. Uncompressed data
    // is marked by an empty compression string rather than by a missing key.
    return test::EditTmjLayer(exported, [&](QJsonObject& layer) {
        layer["encoding"] = "base64";
        layer["compression"] = QString::fromStdString(compression);
        layer["data"] = QString::fromLatin1(Payload(compression, gids));
    });
}

// One combination to test. An empty `compression` means none, and for TMJ `encoding` serves only
// to name the test.
struct Encoding {
    TiledFormat format;
    const char* encoding;
    const char* compression;
};

class TiledEncodingTest : public testing::TestWithParam<Encoding> {};

// The random map is the reference: it is exported, its layer data is rewritten in the encoding
// under test, and the import must give back the same cells. The seed is fixed, so all combinations
// decode the same map.
TEST_P(TiledEncodingTest, ImportsTheSameCellsAsTheCsvExport) {
    const Encoding& e = GetParam();
    const Map map = test::RandomMap(11, test::Tileset(10, 3));
    const auto imported = Import(e.format, Reencoded(e.format, map, e.encoding, e.compression));
    ASSERT_TRUE(imported.status.ok()) << imported.status.message();
    EXPECT_EQ(imported.map.Cells(), map.Cells());
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, TiledEncodingTest,
    testing::Values(Encoding{TiledFormat::Tmx, "xml", ""}, Encoding{TiledFormat::Tmx, "base64", ""},
                    Encoding{TiledFormat::Tmx, "base64", "zlib"}, Encoding{TiledFormat::Tmx, "base64", "gzip"},
                    Encoding{TiledFormat::Tmx, "base64", "zstd"}, Encoding{TiledFormat::Tmj, "base64", ""},
                    Encoding{TiledFormat::Tmj, "base64", "zlib"}, Encoding{TiledFormat::Tmj, "base64", "gzip"},
                    Encoding{TiledFormat::Tmj, "base64", "zstd"}),
    [](const testing::TestParamInfo<Encoding>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants them
        // unique, so the compression and its underscore are added only where there is one.
        return std::string(test::Name(info.param.format)) + "_" + info.param.encoding +
               (*info.param.compression ? std::string("_") + info.param.compression : std::string());
    });

QByteArray Fixture(const std::string& name) {
    // The folder comes from a macro set by the build. If the file cannot be opened the test goes
    // on with empty bytes, and the failure recorded here names the file.
    QFile file(QString::fromStdString(std::string(QUELT_TILED_FIXTURES) + "/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TEST(TiledFixtureTest, ImportsWhatTiledWroteInEveryCompressionAndTilesetKind) {
    // Keyed by file name, which is how a map refers to an external tileset. The same two files are
    // offered to all the imports below.
    const std::map<std::string, QByteArray> tilesets{{"Tiles.tsx", Fixture("Tiles.tsx")},
                                                     {"Tiles.tsj", Fixture("Tiles.tsj")}};
    // All the files must give this one map, so they are also checked against each other.
    const Map expected = test::FixtureMap();
    for (const char* name : {"tiled_zlib.tmx", "tiled_gzip.tmx", "tiled_zstd.tmx", "tiled_zlib.tmj", "tiled_gzip.tmj",
                             "tiled_zstd.tmj", "tiled_external_tsx.tmj", "tiled_external_tsj.tmx"}) {
        const TiledFormat format = QByteArray(name).endsWith(".tmx") ? TiledFormat::Tmx : TiledFormat::Tmj;
        const auto imported = Import(format, Fixture(name), tilesets);
        ASSERT_TRUE(imported.status.ok()) << name << ": " << imported.status.message();
        EXPECT_EQ(imported.map.Cells(), expected.Cells()) << name;
    }
}

// Cutting a compressed TMX anywhere (mid-XML, mid-base64) never crashes and
// always fails.
TEST(TiledMalformedTest, EveryTruncationOfACompressedMapIsAnError) {
    // Cuts at every fifth byte. As 5 and 4 have no common factor, the cuts fall on each position
    // within base64's groups of four. The last 12 bytes are left out, because a cut that loses
    // only white space after the closing tag still leaves a complete document.
    const QByteArray whole = Reencoded(TiledFormat::Tmx, test::RandomMap(5, test::Tileset(10, 3)), "base64", "zlib");
    for (qsizetype size = 0; size < whole.size() - 12; size += 5)
        EXPECT_FALSE(Import(TiledFormat::Tmx, whole.left(size)).status.ok()) << size;
    // The same for TMJ, with zstd in place of zlib, so both decompressors meet cut input.
    const QByteArray json = Reencoded(TiledFormat::Tmj, test::RandomMap(5, test::Tileset(10, 3)), "base64", "zstd");
    for (qsizetype size = 0; size < json.size() - 2; size += 5)
        EXPECT_FALSE(Import(TiledFormat::Tmj, json.left(size)).status.ok()) << size;
}

// A layer whose TMJ data string is `payload` (base64 with `compression`).
QByteArray TmjWithPayload(const QByteArray& payload, const char* compression) {
    // The export is valid before the edit, so with this payload as the only change, an error must
    // come from the payload or from its compression name.
    return test::EditTmjLayer(Reencoded(TiledFormat::Tmj, test::EmptyMap(), "base64", ""), [&](QJsonObject& layer) {
        layer["compression"] = compression;
        layer["data"] = QString::fromLatin1(payload);
    });
}

TEST(TiledMalformedTest, BrokenPayloadsSayWhatIsWrong) {
    // A full layer of gid 1: 93 * 65 = 6,045 cells of four bytes, 24,180 bytes. The counts in the
    // messages follow from this: four bytes less is 6,044 tiles, one byte less is 24,179 bytes and
    // no multiple of four, and twice the data is 12,090 tiles.
    const QByteArray raw = LittleEndianGids(Gids(93 * 65, 1));
    const QByteArray zlib = Deflate(raw, 15), gzip = Deflate(raw, 31), zstd = ZstdCompress(raw);
    QByteArray corrupt = zlib;
    // A zlib header is two bytes long, so bytes 4 and 5 lie behind it. The header check still
    // passes and the damage has to be found in the compressed data itself.
    corrupt[4] = static_cast<char>(corrupt[4] ^ 0x55);
    corrupt[5] = static_cast<char>(corrupt[5] ^ 0x55);
    // The gzip case loses 6 of the 8 trailer bytes, which hold the checksum and the length. All
    // the tiles could be decoded by then, so it shows that a stream must also end properly. The
    // two cases with too much data are well-formed streams whose content is larger than the layer,
    // by a whole copy for zlib and by a single byte for zstd.
    const struct {
        QByteArray payload;
        const char* compression;
        std::string message;
    } cases[] = {
        {"AAAA*AAA", "", "the base64 tile layer data is not valid base64"},
        {raw.left(raw.size() - 4).toBase64(), "", "the tile layer data holds 6,044 tiles, not 6,045"},
        {raw.left(raw.size() - 1).toBase64(), "", "the tile layer data is 24,179 bytes, no whole number of gids"},
        {(raw + raw).toBase64(), "", "the tile layer data holds 12,090 tiles, not 6,045"},
        {zlib.left(zlib.size() / 2).toBase64(), "zlib", "the tile layer's zlib data is truncated"},
        {gzip.left(gzip.size() - 6).toBase64(), "gzip", "the tile layer's gzip data is truncated"},
        {zstd.left(zstd.size() / 2).toBase64(), "zstd", "the tile layer's zstd data is truncated"},
        {Deflate(raw + raw, 15).toBase64(), "zlib",
         "the tile layer's zlib data: it holds more data than the layer has cells"},
        {ZstdCompress(raw + "x").toBase64(), "zstd",
         "the tile layer's zstd data: it holds more data than the layer has cells"},
        {QByteArray("not zlib at all").toBase64(), "zlib",
         "the tile layer's zlib data is corrupt: incorrect header check"},
        {QByteArray("not zstd at all").toBase64(), "zstd",
         "the tile layer's zstd data is corrupt: Unknown frame descriptor"},
        // A strict reader: nothing may follow the end of the compressed stream.
        {(zlib + "xyz").toBase64(), "zlib", "the tile layer's zlib data goes on for 3 bytes after its end"},
        {(gzip + gzip).toBase64(), "gzip",
         "the tile layer's gzip data goes on for " + std::to_string(gzip.size()) + " bytes after its end"},
        {(zstd + "x").toBase64(), "zstd", "the tile layer's zstd data goes on for 1 byte after its end"},
    };
    for (const auto& c : cases) {
        const auto imported = Import(TiledFormat::Tmj, TmjWithPayload(c.payload, c.compression));
        EXPECT_EQ(imported.status.message(), c.message);
    }
    // The undamaged stream is accepted through the same helper, so the failures above are due to
    // the payloads and not to the way they are put into the file.
    EXPECT_TRUE(Import(TiledFormat::Tmj, TmjWithPayload(zlib.toBase64(), "zlib")).status.ok());
    const auto broken = Import(TiledFormat::Tmj, TmjWithPayload(corrupt.toBase64(), "zlib"));
    // rfind with position 0 only matches at the start, so this is a "begins with" check. The rest
    // of the message is the decompressor's own reason, which depends on where it stumbles over the
    // changed bytes.
    EXPECT_EQ(broken.status.message().rfind("the tile layer's zlib data is corrupt", 0), 0u) << broken.status.message();
}

TEST(TiledMalformedTest, BrokenTextSaysWhereItWentWrong) {
    const QByteArray tmx = Export(TiledFormat::Tmx, test::EmptyMap(), test::Tileset(10, 3));
    EXPECT_EQ(Import(TiledFormat::Tmx, tmx.left(300)).status.message(),
              "the XML is malformed at line 3, column 91: Premature end of document.");
    // The closing tag no longer matches its opening one. Only the start of the message is
    // compared, so the exact line and the parser's wording are left open.
    EXPECT_EQ(Import(TiledFormat::Tmx, QByteArray(tmx).replace("</layer>", "</lair>"))
                  .status.message()
                  .rfind("the XML is malformed at line ", 0),
              0u);
    // The text is 13 bytes long, so the reported offset is its very end, where the rest of the
    // object is missing.
    EXPECT_EQ(Import(TiledFormat::Tmj, "{\"width\": 93,").status.message(),
              "the JSON is malformed at byte 13: unterminated object");
    QByteArray csv = tmx;
    // This changes each line that starts with "0,", not just one, so many entries are wrong and
    // the message must name the first of them.
    csv.replace("\n0,", "\nx7,");
    EXPECT_EQ(Import(TiledFormat::Tmx, csv).status.message(),
              "column 0, row 0: the CSV tile layer data holds \"x7\", which is no gid");
    csv = tmx;
    // Takes away the last entry together with its comma, so every remaining entry is valid and
    // only the count is one short.
    csv.replace(",0\n</data>", "\n</data>");
    EXPECT_EQ(Import(TiledFormat::Tmx, csv).status.message(), "the tile layer data holds 6,044 tiles, not 6,045");
}

// An entry that is no gid is reported as what the file holds, at its cell.
TEST(TiledMalformedTest, AnEntryThatIsNoGidIsNamedWithItsCell) {
    const int at = 2 * 93 + 4;  // column 4, row 2
    const struct {
        QJsonValue value;
        const char* message;
    } json[] = {
        {1.5, "column 4, row 2: the tile layer data holds 1.5, which is no gid"},
        {"3", "column 4, row 2: the tile layer data holds the string \"3\", which is no gid"},
        {QJsonValue::Null, "column 4, row 2: the tile layer data holds null, which is no gid"},
        {true, "column 4, row 2: the tile layer data holds true, which is no gid"},
        {-1, "column 4, row 2: the tile layer data holds -1, which is no gid"},
        {1e300, "column 4, row 2: the tile layer data holds 1.0000000000000001e+300, which is no gid"},
    };
    const QByteArray tmj = Export(TiledFormat::Tmj, test::EmptyMap(), test::Tileset(10, 3));
    for (const auto& c : json) {
        const QByteArray edited = test::EditTmjLayer(tmj, [&](QJsonObject& layer) {
            // toArray returns a copy, so the changed array has to be stored in the layer again.
            QJsonArray data = layer["data"].toArray();
            // The value goes in as it is, so fractions, strings, null, booleans, negative and huge
            // numbers all reach the gid check as JSON values of their own type.
            data[at] = c.value;
            data[at + 1] = "later";  // only the first is named
            layer["data"] = data;
        });
        EXPECT_EQ(Import(TiledFormat::Tmj, edited).status.message(), c.message);
    }
    // In an empty map each cell is written as the bare "<tile/>", so counting these elements
    // counts cells.
    QByteArray xml = Reencoded(TiledFormat::Tmx, test::EmptyMap(), "xml", "");
    qsizetype from = 0;
    // Runs at + 1 times, since cell 0 is the first match: index 190 is the 191st element.
    // Searching from + 1 steps past the match just found.
    for (int i = 0; i <= at; ++i) from = xml.indexOf("<tile/>", from + 1);
    // The 7 is the length of "<tile/>".
    xml.replace(from, 7, "<tile gid=\"seven\"/>");
    EXPECT_EQ(Import(TiledFormat::Tmx, xml).status.message(),
              "column 4, row 2: the tile layer data holds the gid \"seven\", which is no gid");
}

// An element <a a0="" a1="" ...> with `count` attributes.
QByteArray Attributes(int count) {
    // The names are numbered because XML forbids the same attribute twice in one element; with
    // equal names the text would be malformed instead of merely too long. Zero gives "<a/>".
    QByteArray element = "<a";
    for (int i = 0; i < count; ++i) element += " a" + QByteArray::number(i) + "=\"\"";
    return element + "/>";
}

// Time follows the file: what Qt's reader would take in time growing with
// the square of its size is refused before Qt reads it, at its line.
TEST(TiledMalformedTest, AttributesAndDocumentTypesAreBoundedBeforeReading) {
    const QByteArray tmx = Export(TiledFormat::Tmx, test::EmptyMap(), test::Tileset(10, 3));
    const qsizetype layer = tmx.indexOf(" <layer");
    // Works on a copy, so the offsets found in the clean export stay right for each case.
    const auto insert = [&](qsizetype at, const QByteArray& part) { return QByteArray(tmx).insert(at, part); };
    const qsizetype map = tmx.indexOf("<map");
    // 65 is the first count past the limit, and 100,000 must give the same message. The cases with
    // an empty message hold text that a simple search for "=" or quotes would count wrongly, such
    // as 100 attribute-like pieces inside one comment, so they show that the scan follows XML's
    // own structure.
    const struct {
        QByteArray bytes;
        std::string message;  // empty: read as the clean map
    } cases[] = {
        {insert(layer, Attributes(65)), "the XML is refused at line 6: an element has more than 64 attributes"},
        {insert(layer, Attributes(100000)), "the XML is refused at line 6: an element has more than 64 attributes"},
        {insert(map, "<!DOCTYPE map [<!ATTLIST a b CDATA \"1\">]>\n"),
         "the XML is refused at line 2: the document type declares entities or attributes of its own "
         "(<!DOCTYPE ... [...]>), which Tiled does not write"},
        {insert(map, "<!DOCTYPE map [<!ENTITY e \"<a/>\">]>\n"),
         "the XML is refused at line 2: the document type declares entities or attributes of its own "
         "(<!DOCTYPE ... [...]>), which Tiled does not write"},
        {insert(layer, QByteArray(1, '\0')),
         "the XML is refused at line 6: the file holds a NUL byte, which no UTF-8 XML has (Tiled writes UTF-8)"},
        {QByteArray(tmx).replace("encoding=\"UTF-8\"", "encoding=\"ISO-2022-JP\""),
         "the XML is refused at line 1: the XML is in the encoding ISO-2022-JP; only UTF-8 (as Tiled writes) is read"},
        // Malformed XML before a refused element is reported as such.
        {insert(layer, "<a b=\"1\" b=\"2\"/>" + Attributes(65)), "the XML is malformed at line 6"},
        // What only looks like attributes is not counted: quoted values,
        // comments, CDATA, processing instructions and a DOCTYPE without
        // declarations.
        {insert(layer, "<a b=\"" + QByteArray("x=\\'>").repeated(100) + "\" c='=\"='/>"), ""},
        {insert(layer, "<!--" + QByteArray(" a=\"\"").repeated(100) + "-->"), ""},
        {insert(layer, "<a><![CDATA[" + QByteArray(" a=\"\"").repeated(100) + "]]></a>"), ""},
        {insert(layer, "<?pi" + QByteArray(" a=\"\"").repeated(100) + "?>"), ""},
        {insert(map, "<!DOCTYPE map SYSTEM \"http://mapeditor.org/dtd/1.0/map[1].dtd\">\n"), ""},
    };
    for (const auto& c : cases) {
        const std::string message = Import(TiledFormat::Tmx, c.bytes).status.message();
        // Compares only as much of the message as the case gives, since some expected texts leave
        // out how it goes on.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
        // An empty expectation matches the start of any message, so the check above proves nothing
        // for these cases and the whole message has to be compared.
        if (c.message.empty()) {
            EXPECT_EQ(message, "") << c.bytes.left(300).toStdString();
        }
    }
    // A .tsx is read by the same reader.
    TilesetFacts tileset;
    // mid(3) drops "<a " and leaves the 65 attributes with the closing "/>", which makes them
    // attributes of the <tileset> element.
    EXPECT_EQ(ReadTsx("<tileset " + Attributes(65).mid(3), tileset).message(),
              "the XML is refused at line 1: an element has more than 64 attributes");
}

// Memory follows the file: unclosed, deeply nested or countless elements are
// refused while reading, before they are kept.
TEST(TiledMalformedTest, NestingAndElementCountAreBoundedWhileReading) {
    const QByteArray tmx = Export(TiledFormat::Tmx, test::EmptyMap(), test::Tileset(10, 3));
    const qsizetype layer = tmx.indexOf(" <layer");
    const auto insertTmx = [&](const QByteArray& part) { return QByteArray(tmx).insert(layer, part); };
    const QByteArray tmj = Export(TiledFormat::Tmj, test::EmptyMap(), test::Tileset(10, 3));
    // The value becomes an extra key of the map object, ahead of "layers", so the reader meets it
    // before the layer data.
    const auto insertTmj = [&](const QByteArray& part) {
        return QByteArray(tmj).insert(tmj.indexOf("\"layers\""), "\"extra\": " + part + ", ");
    };
    // The first case never closes its 70 elements, yet the message is about nesting and not about
    // a document that ends too soon, so the limit acts during reading. The closed groups show the
    // same for well-formed XML. 1,000,001 is the first count past the million.
    const struct {
        TiledFormat format;
        QByteArray bytes;
        std::string message;
    } cases[] = {
        {TiledFormat::Tmx, insertTmx(QByteArray("<a>").repeated(70)),
         "the XML is refused at line 6: elements are nested more than 64 deep"},
        {TiledFormat::Tmx, insertTmx(QByteArray("<group>").repeated(70) + QByteArray("</group>").repeated(70)),
         "the XML is refused at line 6: elements are nested more than 64 deep"},
        {TiledFormat::Tmx, insertTmx(QByteArray("<a/>").repeated(1000001)),
         "the XML is refused at line 6: there are more than 1,000,000 elements"},
        {TiledFormat::Tmj, insertTmj(QByteArray("[").repeated(70) + QByteArray("]").repeated(70)),
         "the JSON nests values more than 64 deep (at byte "},
        {TiledFormat::Tmj, insertTmj("[" + QByteArray("0,").repeated(1000001) + "0]"),
         "the JSON holds more than 1,000,000 values (at byte "},
    };
    for (const auto& c : cases) {
        // The JSON messages go on with a byte offset, so only their beginning is compared.
        const std::string message = Import(c.format, c.bytes).status.message();
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
    }
    // Right at the bounds, the file is read (and refused only for what it is).
    EXPECT_TRUE(Import(TiledFormat::Tmx, insertTmx(QByteArray("<a>").repeated(62) + QByteArray("</a>").repeated(62)))
                    .status.ok());
    // 64 attributes pass where 65 are refused above, and the unknown element itself does not stop
    // the import.
    EXPECT_TRUE(Import(TiledFormat::Tmx, insertTmx(Attributes(64))).status.ok());
    // The 63 arrays lie within the map object, which makes 64 levels in all, just what is allowed.
    EXPECT_TRUE(
        Import(TiledFormat::Tmj, insertTmj(QByteArray("[").repeated(63) + QByteArray("]").repeated(63))).status.ok());
}

}  // namespace
}  // namespace quelt::tiled
