// quelt-map against the real Tiled: random valid maps exported to TMX and
// TMJ must render in Tiled's own tmxrasterizer exactly as `quelt-map render`
// draws them, and maps that Tiled converted must import back to the same
// bytes. Needs Debian's `tiled` package; a missing peer fails the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/peer/peer_process.h"
#include "tests/support/fixture_tileset.h"
#include "tests/support/temp_dir.h"

namespace quelt {
namespace {

namespace fs = std::filesystem;

// The random maps are 93 x 65 cells; at 32 pixels a cell they draw as 2976 x 2080 pixels, the size
// that ExpectSamePixels demands.
constexpr int Columns = 93;
constexpr int Rows = 65;

struct TilesetCase {
    const char* name;
    int width, height;  // 0 x 0: the standard Tiles.bmp beside the programs
};

void PrintTo(const TilesetCase& c, std::ostream* out) { *out << c.name; }

class TiledPeer : public ::testing::TestWithParam<TilesetCase> {
protected:
    // Three folders keep apart the tileset, what quelt-map writes and what Tiled's programs write.
    // A failed ASSERT in SetUp keeps the test body from running, so RandomMap is not reached with
    // the zero tile counts of an image that did not load.
    void SetUp() override {
        for (const char* folder : {"tiles", "quelt", "tiled"}) fs::create_directory(dir / folder);
        const TilesetCase& c = GetParam();
        tileset = dir / "tiles" / (std::string(c.name) + ".bmp");
        if (c.width == 0) {
            fs::copy_file(fs::path(QCoreApplication::applicationDirPath().toStdString()) / "Tiles.bmp", tileset);
        } else {
            ASSERT_TRUE(testing::FixtureImage(c.width, c.height).save(Arg(tileset), "BMP"));
        }
        const QImage image(Arg(tileset));
        ASSERT_FALSE(image.isNull());
        // Whole tiles only: 1290 x 70 pixels give 40 x 2 tiles, and the 10 pixels left at the
        // right and 6 at the bottom belong to no tile.
        tileColumns = image.width() / 32;
        tileRows = image.height() / 32;
    }

    // A map of which about three cells in four hold a random whole tile of
    // the tileset and the rest are empty: a map that check accepts.
    fs::path RandomMap(unsigned seed) {
        // The standard fixes the output of mt19937, so a seed gives the same map everywhere. The
        // plain % keeps that, while a standard distribution may differ from library to library.
        std::mt19937 random(seed);
        std::string bytes;
        for (int cell = 0; cell < Columns * Rows; ++cell) {
            int16_t fields[3] = {0, 0, 0};
            if (random() % 4) {
                // The remainder is taken before the multiplication, so this is a whole tile's left
                // edge: of 40 columns the last starts at 39 * 32 = 1248.
                fields[0] = static_cast<int16_t>(random() % tileColumns * 32);
                fields[1] = static_cast<int16_t>(random() % tileRows * 32);
                fields[2] = 1;
            }
            for (const int16_t field : fields) {
                bytes.push_back(static_cast<char>(field & 0xFF));
                bytes.push_back(static_cast<char>((field >> 8) & 0xFF));
            }
        }
        const fs::path path = dir / ("seed" + std::to_string(seed) + ".map");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Execute leaves the exit code at -1 after a crash or a timeout, so those fail here as well.
    // The ASSERT returns from this helper only; the calling test goes on with its next step.
    void QueltMap(const QStringList& arguments) {
        const Finished run = Execute(quelt, arguments, dir.path());
        ASSERT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << "\n" << run.output;
    }

public:
    // Both images pixel by pixel (a transparent pixel is transparent
    // whatever colour it carries). Returns the number compared.
    static long long ExpectSamePixels(const fs::path& ours, const fs::path& theirs) {
        // ARGB32 holds one QRgb per pixel, which the scan line casts below rely on, whatever
        // format the file was loaded as.
        const QImage a = QImage(Arg(ours)).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(Arg(theirs)).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(a.size(), QSize(2976, 2080)) << ours;
        EXPECT_EQ(b.size(), a.size()) << theirs;
        // The loop runs over the size of a and reads b at the same places, so images of unequal
        // size must not reach it.
        if (a.size() != b.size()) return 0;
        long long differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                const bool same = pa[x] == pb[x] || (qAlpha(pa[x]) == 0 && qAlpha(pb[x]) == 0);
                // Every difference is counted but only the first five are reported; a shifted
                // picture could otherwise log millions of failures.
                if (!same && differing++ < 5)
                    ADD_FAILURE() << theirs << " differs at (" << x << ", " << y << "): ours " << std::hex << pa[x]
                                  << ", Tiled's " << pb[x] << std::dec;
            }
        }
        EXPECT_EQ(differing, 0) << theirs;
        return static_cast<long long>(a.width()) * a.height();
    }

protected:
    testing::TempDir dir;
    fs::path tileset;
    int tileColumns = 0, tileRows = 0;
    const QString quelt = QCoreApplication::applicationDirPath() + "/quelt-map";
    // Peer records a failure for a missing program but returns an empty path and goes on, so the
    // tests assert that the path is not empty before they start it. Both programs are looked up
    // for each test, even one that runs only one of them.
    const QString rasterizer = Peer("tmxrasterizer");
    const QString tiled = Peer("tiled");
};

TEST_P(TiledPeer, TiledRendersOurExportsAsWeDo) {
    ASSERT_FALSE(rasterizer.isEmpty());
    // The seed follows the tileset, 1401 for the single column and 1440 for the wide one, so the
    // cases do not share one map.
    const fs::path map = RandomMap(1400 + tileColumns);
    const fs::path ours = dir / "quelt" / "ours.png";
    QueltMap({"render", Arg(map), Arg(ours), "--tiles", Arg(tileset)});
    long long pixels = 0;
    for (const char* format : {"tmx", "tmj"}) {
        // Exported into another folder than the tileset's and rendered from a
        // third: the tileset is found through its relative path.
        const fs::path exported = dir / "quelt" / (std::string("map.") + format);
        QueltMap({"export", Arg(map), Arg(exported), "--tiles", Arg(tileset)});
        const fs::path theirs = dir / "tiled" / (std::string(format) + ".png");
        // A scale of 1 keeps 32 pixels a tile, and smoothing is off because the comparison allows
        // no blended pixels.
        const QStringList options = {"--ignore-visibility", "--no-smoothing", "--scale", "1"};
        const Finished run = Execute(rasterizer, options + QStringList{Arg(exported), Arg(theirs)}, dir / "tiles");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        pixels += ExpectSamePixels(ours, theirs);
    }
    std::cout << GetParam().name << " tileset (" << tileColumns << " x " << tileRows << " tiles): " << pixels
              << " pixels compared with tmxrasterizer, TMX and TMJ\n";
}

TEST_P(TiledPeer, MapsThatTiledConvertedImportToTheSameBytes) {
    ASSERT_FALSE(tiled.isEmpty());
    const fs::path map = RandomMap(2800 + tileColumns);
    struct Conversion {
        const char* from;
        const char* to;
    };
    for (const Conversion c : {Conversion{"tmj", "tmx"}, Conversion{"tmx", "tmj"}}) {
        const fs::path exported = dir / "quelt" / (std::string("map.") + c.from);
        QueltMap({"export", Arg(map), Arg(exported), "--tiles", Arg(tileset)});
        const fs::path converted = dir / "tiled" / (std::string("converted.") + c.to);
        // No format is named here, so Tiled goes by the extension of the target.
        const Finished run = Execute(tiled, {"--export-map", Arg(exported), Arg(converted)}, dir / "tiles");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(fs::exists(converted)) << run.output;
        const fs::path back = dir / "quelt" / (std::string("from-") + c.to + ".map");
        QueltMap({"import", Arg(converted), Arg(back), "--tiles", Arg(tileset)});
        // Empty cells count too: RandomMap writes them as three zero fields, so the import has to
        // give zeros back and not merely an unused cell.
        EXPECT_EQ(Read(back), Read(map)) << c.from << " converted by Tiled to " << c.to;
    }
}

// A map made on a downloaded-style tileset: 16 px tiles with a margin and a
// spacing. Tiled draws it at twice its size exactly as the editor draws the
// imported map on the tileset that `quelt-map tileset` made from the sheet,
// whether the map is our TMX or the TMJ that Tiled wrote from it.
class TiledSheetPeer : public ::testing::Test {
protected:
    testing::TempDir dir;
    const QString quelt = QCoreApplication::applicationDirPath() + "/quelt-map";
    const QString rasterizer = Peer("tmxrasterizer");
    const QString tiled = Peer("tiled");

    void QueltMap(const QStringList& arguments) {
        const Finished run = Execute(quelt, arguments, dir.path());
        ASSERT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << "\n" << run.output;
    }
};

TEST_F(TiledSheetPeer, AMapOnASixteenPixelSheetWithSpacingRendersAsTiledDrawsItTwiceAsLarge) {
    ASSERT_FALSE(rasterizer.isEmpty());
    ASSERT_FALSE(tiled.isEmpty());
    // The sheet comes to 1 + 8 * 18 - 2 + 3 = 146 pixels by 1 + 40 * 18 - 2 = 719. The three
    // pixels at the right are too few for a ninth column, which would start at 145. The map text
    // and the tileset command below write these numbers out again, so all must change together.
    constexpr int Tile = 16, Margin = 1, Spacing = 2, SheetColumns = 8, SheetRows = 40;
    // Every tile pixel its own colour; margin and spacing magenta, so that a
    // wrong cut shows.
    QImage sheet(Margin + SheetColumns * (Tile + Spacing) - Spacing + 3,
                 Margin + SheetRows * (Tile + Spacing) - Spacing, QImage::Format_RGB32);
    sheet.fill(qRgb(255, 0, 255));
    // Red tells the column and u (at most 7 * 30 + 15 = 225), green the row and v / 4 (at most 39
    // * 6 + 3 = 237), blue v and u % 4 (at most 64 + 120 + 3 = 187). So no channel overflows, no
    // two tile pixels are alike and none is magenta.
    for (int row = 0; row < SheetRows; ++row)
        for (int column = 0; column < SheetColumns; ++column)
            for (int v = 0; v < Tile; ++v)
                for (int u = 0; u < Tile; ++u)
                    sheet.setPixel(Margin + column * (Tile + Spacing) + u, Margin + row * (Tile + Spacing) + v,
                                   qRgb(column * 30 + u, row * 6 + v / 4, 64 + v * 8 + u % 4));
    ASSERT_TRUE(sheet.save(Arg(dir / "sheet.png"), "PNG"));

    std::mt19937 random(2024);
    std::string csv;
    for (int cell = 0; cell < Columns * Rows; ++cell) {
        // About one cell in five is empty, gid 0; the rest run from 1 to 320, which fits firstgid
        // 1 and 8 * 40 tiles.
        const unsigned gid = random() % 5 == 0 ? 0 : 1 + random() % (SheetColumns * SheetRows);
        csv += std::to_string(gid) + (cell + 1 < Columns * Rows ? "," : "");
        if (cell % Columns == Columns - 1) csv += "\n";
    }
    std::ofstream(dir / "map.tmx")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"93\" height=\"65\" "
        << "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n"
        << " <tileset firstgid=\"1\" name=\"sheet\" tilewidth=\"16\" tileheight=\"16\" spacing=\"2\" margin=\"1\" "
        << "tilecount=\"320\" columns=\"8\">\n"
        << "  <image source=\"sheet.png\" width=\"" << sheet.width() << "\" height=\"" << sheet.height() << "\"/>\n"
        << " </tileset>\n"
        << " <layer id=\"1\" name=\"Ground\" width=\"93\" height=\"65\">\n  <data encoding=\"csv\">\n"
        << csv << "</data>\n </layer>\n</map>\n";

    const fs::path theirs = dir / "theirs.png";
    // Twice 16 is 32 pixels a tile, so Tiled's picture has the same 2976 x 2080 pixels as ours.
    const QStringList options = {"--ignore-visibility", "--no-smoothing", "--scale", "2"};
    const Finished drawn = Execute(rasterizer, options + QStringList{Arg(dir / "map.tmx"), Arg(theirs)}, dir.path());
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    // This has to come before the loop, whose second round imports the TMJ.
    const Finished converted = Execute(tiled, {"--export-map", Arg(dir / "map.tmx"), Arg(dir / "map.tmj")}, dir.path());
    ASSERT_EQ(converted.exitCode, 0) << converted.output;

    QueltMap({"tileset", Arg(dir / "sheet.png"), Arg(dir / "Tiles.bmp"), "--tile-size", "16", "--margin", "1",
              "--spacing", "2"});
    long long pixels = 0;
    for (const char* format : {"tmx", "tmj"}) {
        const fs::path map = dir / (std::string(format) + ".map"), ours = dir / (std::string(format) + ".png");
        // The map still names the 16 pixel sheet while --tiles gives the tileset made from it, so
        // the import has to carry each gid over to the matching 32 pixel tile.
        QueltMap({"import", Arg(dir / (std::string("map.") + format)), Arg(map), "--tiles", Arg(dir / "Tiles.bmp")});
        QueltMap({"render", Arg(map), Arg(ours), "--tiles", Arg(dir / "Tiles.bmp")});
        pixels += TiledPeer::ExpectSamePixels(ours, theirs);
    }
    std::cout << "16 px sheet, margin 1, spacing 2 (8 x 40 tiles): " << pixels
              << " pixels compared with tmxrasterizer --scale 2, our TMX and Tiled's TMJ\n";
}

// Tiled's own sample map, a 40 x 40 desert on its tileset with a margin and
// a spacing of 1 (an external .tsx, zlib layer data): converted and padded,
// it draws exactly as Tiled draws it, with nothing around it.
TEST_F(TiledSheetPeer, TiledsDesertSampleImportsPaddedAndDrawsAsTiledDrawsIt) {
    const fs::path examples = "/usr/share/doc/tiled/examples";
    // Missing samples skip the test, whereas a missing program fails it through Peer.
    if (!fs::exists(examples / "desert.tmx")) GTEST_SKIP() << "Tiled's examples are not installed in " << examples;
    ASSERT_FALSE(rasterizer.isEmpty());
    // The map leads to the .tsx and that to the image by file name, so all three are copied
    // together under their own names.
    for (const char* name : {"desert.tmx", "desert.tsx", "tmw_desert_spacing.png"})
        fs::copy_file(examples / name, dir / name);
    QueltMap({"tileset", Arg(dir / "desert.tsx"), Arg(dir / "Tiles.bmp")});
    QueltMap({"import", Arg(dir / "desert.tmx"), Arg(dir / "desert.map"), "--tiles", Arg(dir / "Tiles.bmp"), "--pad"});
    QueltMap({"render", Arg(dir / "desert.map"), Arg(dir / "ours.png"), "--tiles", Arg(dir / "Tiles.bmp")});
    const QStringList options = {"--ignore-visibility", "--no-smoothing"};
    const Finished drawn =
        Execute(rasterizer, options + QStringList{Arg(dir / "desert.tmx"), Arg(dir / "theirs.png")}, dir.path());
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;

    const QImage ours = QImage(Arg(dir / "ours.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage theirs = QImage(Arg(dir / "theirs.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(theirs.size(), QSize(40 * 32, 40 * 32));
    long long differing = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            // Tiled's picture ends after pixel 1279 each way, so from 1280 on ours has to be
            // transparent.
            const bool inside = x < theirs.width() && y < theirs.height();
            const QRgb expected = inside ? theirs.pixel(x, y) : qRgba(0, 0, 0, 0);
            const QRgb found = ours.pixel(x, y);
            if (found != expected && (qAlpha(found) != 0 || qAlpha(expected) != 0) && differing++ < 5)
                ADD_FAILURE() << "differs at (" << x << ", " << y << "): ours " << std::hex << found << ", Tiled's "
                              << expected << std::dec;
        }
    EXPECT_EQ(differing, 0);
}

// Tiled opens the terrain of our .tsx files as it opens its own: the default
// tileset's Tiles.tsx that the build writes, and the one that `quelt-map
// tileset` writes beside a tileset converted from Tiled's desert sample.
// Tiled writes each back as JSON with the same Wang sets: the default
// tileset's ground corners, and its fence and wall edge sets with every
// combination of their two colours at the four edges.
TEST_F(TiledSheetPeer, TiledReadsTheTerrainOfTheTsxFilesWeWrite) {
    ASSERT_FALSE(tiled.isEmpty());
    const fs::path programs = QCoreApplication::applicationDirPath().toStdString();
    // Both cases use the names Tiles.bmp and Tiles.tsx, so each needs a folder of its own.
    fs::create_directory(dir / "default");
    for (const char* name : {"Tiles.bmp", "Tiles.tsx"}) fs::copy_file(programs / name, dir / "default" / name);
    struct Set {
        const char* type;
        std::size_t colours, wangTiles;
    };
    struct Case {
        fs::path tsx;
        std::size_t probabilities;
        std::vector<Set> sets;
    };
    // With 17 tiles for 16 edge combinations, one combination is on two tiles.
    std::vector<Case> cases = {{dir / "default" / "Tiles.tsx", 4, {{"corner", 4, 64}, {"edge", 2, 17}, {"edge", 2, 17}}}};
    const fs::path examples = "/usr/share/doc/tiled/examples";
    // Without the samples the default tileset is still checked, so this test does not skip.
    if (fs::exists(examples / "desert.tsx")) {
        fs::create_directory(dir / "desert");
        for (const char* name : {"desert.tsx", "tmw_desert_spacing.png"})
            fs::copy_file(examples / name, dir / "desert" / name);
        QueltMap({"tileset", Arg(dir / "desert" / "desert.tsx"), Arg(dir / "desert" / "Tiles.bmp")});
        cases.push_back({dir / "desert" / "Tiles.tsx", 8, {{"corner", 4, 48}}});
    } else {
        std::cout << "Tiled's examples are not installed in " << examples << ": the desert case is left out\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tsx.string());
        const fs::path json = fs::path(c.tsx).replace_extension(".tsj");
        const Finished run = Execute(tiled, {"--export-tileset", Arg(c.tsx), Arg(json)}, c.tsx.parent_path());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Text that is not JSON gives an empty object, so the checks below fail on missing values
        // instead of crashing.
        const QJsonObject tileset = QJsonDocument::fromJson(QByteArray::fromStdString(Read(json))).object();
        EXPECT_EQ(tileset["image"].toString(), "Tiles.bmp");
        EXPECT_EQ(tileset["tilewidth"].toInt(), 32);
        EXPECT_EQ(tileset["margin"].toInt(), 0);
        EXPECT_EQ(tileset["spacing"].toInt(), 0);
        std::size_t probabilities = 0;
        for (const QJsonValue tile : tileset["tiles"].toArray())
            probabilities += tile.toObject().contains("probability");
        EXPECT_EQ(probabilities, c.probabilities);
        const QJsonArray sets = tileset["wangsets"].toArray();
        // A mismatch has to stop the test here, as the loop reads both lists by the same index.
        ASSERT_EQ(std::size_t(sets.size()), c.sets.size());
        for (std::size_t which = 0; which < c.sets.size(); ++which) {
            const QJsonObject set = sets[int(which)].toObject();
            SCOPED_TRACE(set["name"].toString().toStdString());
            EXPECT_EQ(set["type"].toString(), c.sets[which].type);
            EXPECT_EQ(std::size_t(set["colors"].toArray().size()), c.sets[which].colours);
            const QJsonArray wangTiles = set["wangtiles"].toArray();
            EXPECT_EQ(std::size_t(wangTiles.size()), c.sets[which].wangTiles);
            if (set["type"].toString() != "edge") continue;
            std::set<std::vector<int>> edges;  // top, right, bottom, left
            for (const QJsonValue tile : wangTiles) {
                // A Wang id has eight slots clockwise from the top, edges at the even places and
                // corners at the odd ones: 1,0,2,0,1,0,2,0 is kept as the edges 1, 2, 1, 2.
                const QJsonArray wangId = tile.toObject()["wangid"].toArray();
                ASSERT_EQ(wangId.size(), 8);
                for (int corner = 1; corner < 8; corner += 2) EXPECT_EQ(wangId[corner].toInt(), 0);
                edges.insert({wangId[0].toInt(), wangId[2].toInt(), wangId[4].toInt(), wangId[6].toInt()});
            }
            // Two colours at four edges make 2 * 2 * 2 * 2 = 16; the std::set has already dropped
            // the repeated combination.
            EXPECT_EQ(edges.size(), 16u);
        }
    }
}

// A single column (1 x 7 tiles) and a wide image with leftover pixels (40 x 2) can show rows and
// columns mixed up or leftovers counted as tiles. The names become part of the test names, where
// GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tilesets, TiledPeer,
                         ::testing::Values(TilesetCase{"standard", 0, 0}, TilesetCase{"one_column", 32, 224},
                                           TilesetCase{"wide", 1290, 70}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quelt

int main(int argc, char** argv) {
    // The fixtures call applicationDirPath, which needs an application object, so this one lives
    // until all tests have run.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
