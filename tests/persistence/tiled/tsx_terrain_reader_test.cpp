// Reading the corner terrain sets of Tiles.tsx: Tiled's own desert sample as
// the tileset conversion gives it, and every kind of file that cannot be
// used, each refused with a message that says why.
#include "persistence/tiled/tsx_terrain_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <fstream>

#include <QFile>

#include "tests/support/temp_dir.h"

namespace quelt::tiled {
namespace {

#ifndef QUELT_TILED_EXAMPLES
// Used when the build defines no folder for Tiled's examples, so the file compiles either way; the
// tests that need the desert sample then decide at run time whether to skip.
#define QUELT_TILED_EXAMPLES ""
#endif

// Changes the first match and leaves later ones alone. The function returns void because gtest's
// ASSERT macros need that, and a failed ASSERT leaves this helper but not its caller: the test is
// marked failed and goes on with the text unchanged.
void Replace(QByteArray& text, const char* from, const char* to) {
    const qsizetype at = text.indexOf(from);
    ASSERT_GE(at, 0) << from;
    text.replace(at, qsizetype(qstrlen(from)), to);
}

// Tiled's desert.tsx, or nothing where Tiled's examples are not installed.
QByteArray DesertTsx() {
    QFile file(QString(QUELT_TILED_EXAMPLES) + "/desert.tsx");
    // The folder is tested before the open, since an empty one would make the path /desert.tsx, at
    // the root of the file system. Both failures give an empty array, which callers take as the
    // sign to skip.
    if (QString(QUELT_TILED_EXAMPLES).isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The desert sample as `quelt-map tileset desert.tsx Tiles.bmp` makes it:
// the same ids, 32-pixel tiles packed without margin or spacing, 8 x 6 tiles.
QByteArray ConvertedDesert() {
    QByteArray text = DesertTsx();
    // Passed on before any replacement: on an empty text Replace would fail the test, where a
    // missing sample should skip it.
    if (text.isEmpty()) return text;
    // The three replacements belong together. With a margin and spacing of 1 the image is 2 + 8 *
    // 32 + 7 = 265 pixels wide and 2 + 6 * 32 + 5 = 199 high; packed, it is 8 * 32 = 256 by 6 * 32
    // = 192.
    Replace(text, R"(spacing="1" margin="1")", R"(spacing="0" margin="0")");
    Replace(text, R"(source="tmw_desert_spacing.png" width="265" height="199")",
            R"(source="Tiles.bmp" width="256" height="192")");
    return text;
}

// A small tileset of 4 x 4 tiles with one corner set of two colours, tiles
// 0 and 1; `sets` replaces its Wang sets.
QByteArray Small(const std::string& sets = "", const std::string& tileset = "") {
    // An empty `sets` selects the default set, so a caller that wants no Wang sets at all passes a
    // blank, as the refusal table does with Small(" ").
    const std::string wangsets = sets.empty() ? R"(
  <wangset name="Shore" type="corner" tile="-1">
   <wangcolor name="Grass" color="#00ff00" tile="-1"/>
   <wangcolor name="Water" color="#0000ff" tile="-1" probability="0.5"/>
   <wangtile tileid="0" wangid="0,1,0,1,0,1,0,1"/>
   <wangtile tileid="1" wangid="0,2,0,1,0,1,0,1"/>
  </wangset>)"
                                              : sets;
    // `tileset` stands in for the opening tag alone; the image, the tile with its probability and
    // the closing tag stay the same for every caller.
    const std::string head =
        tileset.empty()
            ? R"(<tileset version="1.8" name="Tiles" tilewidth="32" tileheight="32" tilecount="16" columns="4">)"
            : tileset;
    return QByteArray::fromStdString(R"(<?xml version="1.0" encoding="UTF-8"?>
)" + head + R"(
 <image source="Tiles.bmp" width="128" height="128"/>
 <tile id="1" probability="0.25"/>
 <wangsets>)" + wangsets + R"(
 </wangsets>
</tileset>
)");
}

// Each colour keeps its own tile (<wangcolor tile>), which the tool window
// shows; Tiled's -1, an id off the image or no number at all is none.
TEST(TsxTerrainReader, KeepsEachColoursOwnTile) {
    // A colour's tile that cannot be used does not refuse the file, unlike a bad tileid in a
    // <wangtile>: the read succeeds and that colour has no tile. The tileset has 4 x 4 tiles, ids
    // 0 to 15, so 99 is off the image.
    const QByteArray tsx = Small(R"(
  <wangset name="Shore" type="corner" tile="-1">
   <wangcolor name="Grass" color="#00ff00" tile="5"/>
   <wangcolor name="Water" color="#0000ff" tile="-1"/>
   <wangcolor name="Sand" color="#ffff00" tile="99"/>
   <wangcolor name="Mud" color="#884400" tile="x"/>
   <wangtile tileid="0" wangid="0,1,0,1,0,1,0,1"/>
   <wangtile tileid="1" wangid="0,2,0,1,0,3,0,4"/>
  </wangset>)");
    TilesetTerrain terrain;
    const Status status = ReadTerrainTsx(tsx, 128, 128, terrain);
    ASSERT_TRUE(status) << status.message();
    ASSERT_EQ(terrain.sets.size(), 1u);
    const TerrainSet& set = terrain.sets[0];
    // Cells hold pixel positions, not tile numbers: 5 % 4 = 1 and 5 / 4 = 1, each times 32.
    // Colours count from 1, in the order of their <wangcolor> elements.
    EXPECT_EQ(set.ColourTile(1), (MapCell{32, 32, 1})) << "tile 5: column 1, row 1";
    for (TerrainColour colour : {2, 3, 4}) EXPECT_FALSE(set.ColourTile(colour)) << set.Colour(colour).name;
}

TEST(TsxTerrainReader, ReadsTiledsDesertSampleAsConverted) {
    const QByteArray tsx = ConvertedDesert();
    if (tsx.isEmpty()) GTEST_SKIP() << "Tiled's desert.tsx is not installed (Debian package tiled)";
    TilesetTerrain terrain;
    // The size passed in is that of the converted image. Tile positions follow from it: 256 / 32 =
    // 8 columns, so tile 45 is at column 5, row 5, which is (160, 160).
    const Status status = ReadTerrainTsx(tsx, 256, 192, terrain);
    ASSERT_TRUE(status) << status.message();
    ASSERT_EQ(terrain.sets.size(), 1u);
    const TerrainSet& set = terrain.sets[0];
    EXPECT_EQ(set.Name(), "Desert");
    ASSERT_EQ(set.ColourCount(), 4);
    EXPECT_EQ(set.Colour(3).name, "Cobblestone");
    // 8 x 6 = 48, so every tile of the sample belongs to the set.
    EXPECT_EQ(set.Tiles().size(), 48u);
    // Tile 0: Brick at the bottom-right only; tile 45 (column 5, row 5) is
    // plain desert of probability 0, tile 30 one of 0.01.
    EXPECT_EQ(set.CornersOf({0, 0, 1}), (Corners{1, 1, 2, 1}));
    EXPECT_EQ(set.CornersOf({160, 160, 1}), (Corners{1, 1, 1, 1}));
    // Tiles are found by position, so the check does not depend on their order in the set. Tile 30
    // is at column 30 % 8 = 6, row 30 / 8 = 3, which is (192, 96).
    for (const TerrainTile& tile : set.Tiles()) {
        if (tile.tileX == 160 && tile.tileY == 160) {
            EXPECT_EQ(tile.probability, 0.0);
        } else if (tile.tileX == 192 && tile.tileY == 96) {
            EXPECT_EQ(tile.probability, 0.01);
        } else if (tile.tileX == 0 && tile.tileY == 0) {
            EXPECT_EQ(tile.probability, 1.0);
        }
    }
    EXPECT_TRUE(terrain.notes.empty());
}

TEST(TsxTerrainReader, ProbabilitiesDefaultToOne) {
    TilesetTerrain terrain;
    ASSERT_TRUE(ReadTerrainTsx(Small(), 128, 128, terrain));
    const TerrainSet& set = terrain.sets.at(0);
    // Grass gives no probability and gets 1; Water states 0.5. Colours and tiles have separate
    // probabilities, and both kinds have the same default.
    EXPECT_EQ(set.Colour(1).probability, 1.0);
    EXPECT_EQ(set.Colour(2).probability, 0.5);
    EXPECT_EQ(set.Tiles().at(0).probability, 1.0);
    // This value comes from the <tile> element, which stands apart from the <wangtile> that gives
    // tile 1 its corners; the reader has to join the two by id.
    EXPECT_EQ(set.Tiles().at(1).probability, 0.25);
    // Tile 1 has the wangid 0,2,0,1,0,1,0,1. Tiled starts at the top edge and goes clockwise, so
    // the odd positions are corners and the 2 at position 1 is the top right, the second entry of
    // Corners. The desert's tile 0 shows the third to be the bottom right.
    EXPECT_EQ(set.CornersOf({32, 0, 1}), (Corners{1, 2, 1, 1}));
}

TEST(TsxTerrainReader, LeavesOutEdgeAndMixedSetsWithANote) {
    // Fence is left out for having a single colour, not for being an edge set: edge sets with two
    // colours are read, as the next test shows. Cliff has no colours either, but its note names
    // the mixed type, so the type is judged before the colours are counted.
    const std::string sets = R"(
  <wangset name="Fence" type="edge" tile="-1">
   <wangcolor name="Wood" color="#ff0000" tile="-1"/>
   <wangtile tileid="3" wangid="1,0,1,0,0,0,0,0"/>
  </wangset>
  <wangset name="Shore" type="corner" tile="-1">
   <wangcolor name="Grass" color="#00ff00" tile="-1"/>
   <wangcolor name="Water" color="#0000ff" tile="-1"/>
   <wangtile tileid="0" wangid="0,1,0,1,0,1,0,1"/>
  </wangset>
  <wangset name="Cliff" type="mixed" tile="-1"/>)";
    TilesetTerrain terrain;
    const Status status = ReadTerrainTsx(Small(sets), 128, 128, terrain);
    // Sets that are left out do not fail the read while a usable one remains. With none left the
    // same reasons become part of the error, as the refusal table expects.
    ASSERT_TRUE(status) << status.message();
    ASSERT_EQ(terrain.sets.size(), 1u);
    EXPECT_EQ(terrain.sets[0].Name(), "Shore");
    // Notes come in the order of the file, and Shore, which is used, adds none.
    ASSERT_EQ(terrain.notes.size(), 2u);
    EXPECT_EQ(terrain.notes[0], "the Wang set \"Fence\" has fewer than two colours");
    EXPECT_EQ(terrain.notes[1], "the Wang set \"Cliff\" is a mixed set: mixed sets are not supported yet");
}

TEST(TsxTerrainReader, ReadsEdgeSetsForPainting) {
    // Edge sets use the even positions of a wangid: 0 top, 2 right, 4 bottom, 6 left. Tile 1, with
    // 1,0,2,0,1,0,2,0, has colour 1 at the top and bottom and colour 2 at the right and left.
    const std::string sets = R"(
  <wangset name="Fences" type="edge" tile="-1">
   <wangcolor name="Grass" color="#00ff00" tile="-1"/>
   <wangcolor name="Fence" color="#ff0000" tile="-1"/>
   <wangtile tileid="0" wangid="1,0,1,0,1,0,1,0"/>
   <wangtile tileid="1" wangid="1,0,2,0,1,0,2,0"/>
   <wangtile tileid="2" wangid="2,0,0,0,0,0,0,0"/>
  </wangset>)";
    TilesetTerrain terrain;
    const Status status = ReadTerrainTsx(Small(sets), 128, 128, terrain);
    ASSERT_TRUE(status) << status.message();
    ASSERT_EQ(terrain.sets.size(), 1u);
    const TerrainSet& fences = terrain.sets[0];
    EXPECT_EQ(fences.Type(), WangSetType::Edge);
    ASSERT_EQ(fences.Tiles().size(), 3u) << "an end piece leaves edges without a colour";
    EXPECT_EQ(fences.Tiles()[1].wangId[SlotRight], 2);
    EXPECT_EQ(fences.Tiles()[1].wangId[SlotTop], 1);
    EXPECT_EQ(fences.Tiles()[2].wangId[SlotTop], 2);
    // A 0 in an edge position is read as no terrain and does not refuse the tile, so a fence can
    // end in a tile that has one coloured edge.
    EXPECT_EQ(fences.Tiles()[2].wangId[SlotRight], NoTerrain);
    EXPECT_TRUE(terrain.notes.empty());
}

TEST(TsxTerrainReader, RefusesWhatCannotBeUsedAndSaysWhy) {
    // Gives no tilecount, so that tile 13 is not measured against a count and the case "outside
    // the image" gets as far as the check against the image's size.
    const std::string head = R"(<tileset version="1.8" name="Tiles" tilewidth="32" tileheight="32" columns="4">)";
    // Wraps the given <wangtile> elements in a corner set. Two colours is the least the reader
    // accepts, so by default the fault under test lies in the tiles; the case "one colour" asks
    // for fewer.
    const auto set = [](const std::string& tiles, int colours = 2) {
        std::string text = R"(<wangset name="S" type="corner" tile="-1">)";
        for (int i = 0; i < colours; ++i) text += R"(<wangcolor name="C" color="#000000" tile="-1"/>)";
        return text + tiles + "</wangset>";
    };
    struct Case {
        const char* what;
        QByteArray tsx;
        // A part of the expected message, not the whole: the reader may add more, such as a line
        // number.
        const char* message;
    };
    // The 100 elements are never closed. The expected error is still the depth and not malformed
    // XML, so the limit of 64 has to act while reading, before the end of the text is reached.
    QByteArray deep = "<tileset tilewidth=\"32\" tileheight=\"32\">";
    for (int i = 0; i < 100; ++i) deep += "<properties>";
    // Most cases spoil one thing in an otherwise usable tileset, so that no other check answers
    // first. Ids are chosen at the limits: with a tilecount of 16 the last tile is 15, so 16 is
    // the first one beyond.
    const Case cases[] = {
        {"not XML", "<tileset", "the XML is malformed at line 1"},
        {"a map", "<map/>", "it is not a Tiled tileset (its first element is <map>, not <tileset>)"},
        {"nested too deep", deep, "elements are nested more than 64 deep"},
        {"16 px tiles", Small("", R"(<tileset name="T" tilewidth="16" tileheight="16" columns="8">)"),
         "its tiles are 16 x 16 pixels, not 32 x 32"},
        {"no tile size", Small("", R"(<tileset name="T" columns="8">)"), "<tileset> has no tilewidth (line 2)"},
        {"a margin", Small("", R"(<tileset tilewidth="32" tileheight="32" margin="1" spacing="1">)"),
         "its margin of 1 and spacing of 1 pixels put its tiles off the 32-pixel grid of Tiles.bmp"},
        {"another image",
         QByteArray(R"(<tileset tilewidth="32" tileheight="32"><image source="desert.png"/></tileset>)"),
         "its image is \"desert.png\", not Tiles.bmp"},
        {"no image", QByteArray(R"(<tileset tilewidth="32" tileheight="32"/>)"), "it names no tileset image"},
        {"only a mixed set", Small(R"(<wangset name="M" type="mixed" tile="-1"/>)"),
         "no corner or edge terrain set; the Wang set \"M\" is a mixed set: mixed sets are not supported yet"},
        {"only an edge set of no colour", Small(R"(<wangset name="F" type="edge" tile="-1"/>)"),
         "no corner or edge terrain set; the Wang set \"F\" has fewer than two colours"},
        {"one colour", Small(set(R"(<wangtile tileid="0" wangid="0,1,0,1,0,1,0,1"/>)", 1)),
         "no corner or edge terrain set; the Wang set \"S\" has fewer than two colours"},
        {"no Wang sets", Small(" "), "no corner or edge terrain set"},
        {"seven numbers", Small(set(R"(<wangtile tileid="0" wangid="0,1,0,1,0,1,0"/>)")),
         "the wangid of tile 0 is \"0,1,0,1,0,1,0\", not 8 numbers as Tiled 1.5 and later write it"},
        {"old wangid", Small(set(R"(<wangtile tileid="0" wangid="0x10101010"/>)")),
         "the wangid of tile 0 is \"0x10101010\", not 8 numbers"},
        {"a third colour", Small(set(R"(<wangtile tileid="0" wangid="0,1,0,3,0,1,0,1"/>)")),
         "the wangid of tile 0 names colour \"3\", but the set \"S\" has 2"},
        {"an edge colour", Small(set(R"(<wangtile tileid="0" wangid="1,1,0,1,0,1,0,1"/>)")),
         "tile 0 has an edge colour in the corner set \"S\""},
        {"tile twice",
         Small(
             set(R"(<wangtile tileid="0" wangid="0,1,0,1,0,1,0,1"/><wangtile tileid="0" wangid="0,2,0,1,0,1,0,1"/>)")),
         "tile 0 is given twice in the Wang set \"S\""},
        {"no tile id", Small(set(R"(<wangtile wangid="0,1,0,1,0,1,0,1"/>)")), "<wangtile> has no tileid"},
        {"beyond tilecount", Small(set(R"(<wangtile tileid="16" wangid="0,1,0,1,0,1,0,1"/>)")),
         "tile 16 of the Wang set \"S\" is beyond the tileset's 16 tiles"},
        {"outside the image", Small(set(R"(<wangtile tileid="13" wangid="0,1,0,1,0,1,0,1"/>)"), head),
         "tile 13 of the Wang set \"S\" lies outside Tiles.bmp (128 x 96 pixels)"},
        {"bad probability",
         Small(R"(<wangset name="S" type="corner"><wangcolor name="A" probability="-1"/></wangset>)"),
         "the probability of <wangcolor> is \"-1\", not a number of 0 or more"},
        {"bad tile probability",
         QByteArray(R"(<tileset tilewidth="32" tileheight="32"><tile id="2" probability="often"/></tileset>)"),
         "the probability of <tile> is \"often\", not a number of 0 or more"},
        {"before Tiled 1.5", Small(R"(<wangset name="Old" tile="-1"><wangcornercolor name="A"/></wangset>)"),
         "the Wang set \"Old\" has no type: it is written as Tiled before 1.5 wrote them"},
        {"unknown type", Small(R"(<wangset name="W" type="blob"/>)"),
         "the Wang set \"W\" is of the unknown type \"blob\""},
        {"images of their own",
         QByteArray(R"(<tileset tilewidth="32" tileheight="32"><tile id="0"><image source="a.png"/></tile></tileset>)"),
         "tile 0 has an image of its own: the tileset is a collection of images"},
    };
    for (const Case& c : cases) {
        TilesetTerrain terrain;
        // One case gets an image 96 pixels high: that is 3 rows, ids 0 to 11, and tile 13 would be
        // in row 3. The std::string makes the comparison one of text; two const char pointers
        // would be compared by address.
        const Status status =
            ReadTerrainTsx(c.tsx, 128, c.what == std::string("outside the image") ? 96 : 128, terrain);
        EXPECT_FALSE(status) << c.what;
        EXPECT_NE(status.message().find(c.message), std::string::npos) << c.what << ": " << status.message();
        // A refused file leaves no sets behind, even where the fault comes after good elements, as
        // in "tile twice". The terrain is new in each round, so nothing is carried over from an
        // earlier case.
        EXPECT_TRUE(terrain.sets.empty()) << c.what;
    }
}

// The desert image saved as Tiles.bmp as it is, with its margin and spacing:
// its tiles would lie off the grid that the editor paints on.
TEST(TsxTerrainReader, RefusesTilesOffTheEditorsGrid) {
    QByteArray tsx = DesertTsx();
    if (tsx.isEmpty()) GTEST_SKIP() << "Tiled's desert.tsx is not installed (Debian package tiled)";
    // Only the image's name changes, so that the margin and spacing are what the reader objects to
    // and not a foreign image. The size given below is that of the unpacked image.
    Replace(tsx, "tmw_desert_spacing.png", "Tiles.bmp");
    TilesetTerrain terrain;
    const Status status = ReadTerrainTsx(tsx, 265, 199, terrain);
    // Compares the whole message, with the hint about quelt-map at its end; the table above checks
    // just its first part.
    EXPECT_EQ(status.message(),
              "its margin of 1 and spacing of 1 pixels put its tiles off the 32-pixel grid of Tiles.bmp (quelt-map "
              "tileset makes a tileset without them)");
}

TEST(TsxTerrainReader, LoadsTheFileBesideTheTileset) {
    testing::TempDir dir;
    TilesetTerrain terrain;
    // Starts as true, so the false expected below has to come from the call.
    bool present = true;
    Status status = LoadTerrainBeside(dir.path().string(), 128, 128, terrain, present);
    EXPECT_FALSE(present);
    EXPECT_EQ(status.message(), "no Tiles.tsx beside Tiles.bmp");

    // A folder that has the file's name counts as present, though it cannot be read: `present`
    // tells whether something is there, the status whether it could be used.
    std::filesystem::create_directory(dir / "Tiles.tsx");
    status = LoadTerrainBeside(dir.path().string(), 128, 128, terrain, present);
    EXPECT_TRUE(present);
    EXPECT_EQ(status.message(), "Tiles.tsx is not a file");
    // The folder has to go first, as a file cannot be opened for writing under a name that a
    // folder holds.
    std::filesystem::remove(dir / "Tiles.tsx");

    const QByteArray tsx = Small();
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before the load below opens it.
    std::ofstream(dir / "Tiles.tsx", std::ios::binary).write(tsx.constData(), tsx.size());
    status = LoadTerrainBeside(dir.path().string(), 128, 128, terrain, present);
    EXPECT_TRUE(status) << status.message();
    EXPECT_EQ(terrain.sets.size(), 1u);
}

// A link that leads nowhere is there, and says so, where a missing file is
// simply no terrain.
TEST(TsxTerrainReader, ALinkThatLeadsNowhereIsReportedAsSuch) {
    testing::TempDir dir;
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // The system reports these differently: a dangling link as a missing target, the other two as
    // too many levels of links. The same message is expected for all three.
    const Case cases[] = {
        {"dangling", [&] { std::filesystem::create_symlink(dir / "gone.tsx", dir / "Tiles.tsx"); }},
        {"looping", [&] { std::filesystem::create_symlink(dir / "Tiles.tsx", dir / "Tiles.tsx"); }},
        {"in a pair",
         [&] {
             std::filesystem::create_symlink(dir / "other.tsx", dir / "Tiles.tsx");
             std::filesystem::create_symlink(dir / "Tiles.tsx", dir / "other.tsx");
         }},
    };
    for (const Case& c : cases) {
        // remove deletes the link itself and does not follow it, and a name that does not exist is
        // no error, so the first round passes here too. Without this, creating the next link would
        // fail because the name is taken.
        std::filesystem::remove(dir / "Tiles.tsx");
        std::filesystem::remove(dir / "other.tsx");
        c.make();
        TilesetTerrain terrain;
        // Starts as false, so a load that took the broken link for a missing file would fail the
        // check below.
        bool present = false;
        const Status status = LoadTerrainBeside(dir.path().string(), 128, 128, terrain, present);
        EXPECT_TRUE(present) << c.what;
        EXPECT_EQ(status.message(), "Tiles.tsx is a link that leads nowhere") << c.what;
    }
}

// A program folder whose name is no UTF-8 still finds its Tiles.tsx: the
// name's bytes are used as they are.
TEST(TsxTerrainReader, AFolderNamedInLatin1FindsItsTerrain) {
    testing::TempDir dir;
    // The byte E4 is "ä" in Latin-1, but in UTF-8 it opens a sequence of three bytes and cannot
    // end a name. Turning the path into Unicode text and back would lose it and lead to another
    // folder.
    const std::string folder = dir.path().string() + "/Karten-\xe4";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const QByteArray tsx = Small();
    std::ofstream(folder + "/Tiles.tsx", std::ios::binary).write(tsx.constData(), tsx.size());
    TilesetTerrain terrain;
    bool present = false;
    const Status status = LoadTerrainBeside(folder, 128, 128, terrain, present);
    EXPECT_TRUE(status) << status.message();
    EXPECT_EQ(terrain.sets.size(), 1u);
}

// A byte that is not UTF-8, in a file that declares no encoding, is told at
// its own line.
TEST(TsxTerrainReader, TextThatIsNotUtf8IsReportedAtItsLine) {
    QByteArray tsx = Small();
    // Without a declared encoding XML is read as UTF-8, which is what makes the byte inserted
    // below an error.
    tsx.replace(R"(<?xml version="1.0" encoding="UTF-8"?>)", R"(<?xml version="1.0"?>)");
    int newlines = 0;
    qsizetype at = 0;
    while (newlines < 8 && (at = tsx.indexOf('\n', at)) >= 0) ++newlines, ++at;
    ASSERT_EQ(newlines, 8) << "the sample has nine lines or more";
    tsx.insert(at, "<!-- caf\xe9 -->");
    TilesetTerrain terrain;
    const Status status = ReadTerrainTsx(tsx, 128, 128, terrain);
    EXPECT_EQ(status.message(), "the XML is refused at line 9: a byte is not UTF-8 (Tiled writes UTF-8)");
    // The bytes stay the same and just the declaration changes: in Latin-1 E9 is "é", so the same
    // text is now accepted.
    tsx.replace(R"(<?xml version="1.0"?>)", R"(<?xml version="1.0" encoding="ISO-8859-1"?>)");
    EXPECT_TRUE(ReadTerrainTsx(tsx, 128, 128, terrain)) << "Latin-1 declared is read as Latin-1";
}

}  // namespace
}  // namespace quelt::tiled
