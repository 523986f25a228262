/*
 * Saves stamp variations to a numbered slot file, reads them back, and feeds the loader files
 * written by hand, both good and broken. SaveStampSlot takes a path from StampSlotPath and a
 * tileset description from StampSlotTileset; LoadStampSlot takes the same path with the tileset
 * image's size, and fills in the variations and a flag that tells whether something exists at that
 * path. The small text builders put together TMX by hand, so the loader is also tested on input
 * the saver did not produce. A failed load must leave the caller's variations alone, and a failed
 * save must leave the old file alone. Each test works in a temporary folder of its own.
 */
#include "persistence/tiled/stamp_slot.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace quelt::tiled {
namespace {

// The editor's tileset: 10 x 3 tiles.
constexpr int Width = 320;
constexpr int Height = 96;

// In a tileset of 10 columns with firstgid 1, the gid is row * 10 + column + 1. Tree at (0, 64) is
// row 2, column 0, so gid 21; Bush beside it is 22, and Rock at (288, 0) is 10. The CSV text
// expected below relies on these numbers.
constexpr MapCell Tree{0, 64, 1};
constexpr MapCell Bush{32, 64, 1};
constexpr MapCell Rock{288, 0, 1};

// The two variations differ in size on purpose: 2 x 2 and 3 x 1. Neither covers the other, so the
// slot has to be 3 x 2, the larger width and the larger height, and both must be padded. The
// probabilities 1 and 0.25 cover the case with no property written and the case with one.
StampVariations Forest() {
    return {{Stamp::OfCells(2, 2, {Tree, EmptyCell, EmptyCell, Bush}), 1.0},
            {Stamp::OfCells(3, 1, {Rock, Tree, Rock}), 0.25}};
}

std::string Text(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are in the file, so comparisons with "\n" hold on
    // Windows too. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& path, const std::string& text) {
    // Tests that write a slot by hand have not called SaveStampSlot, so the stamps folder may not
    // exist yet.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // load that follows sees the whole text.
    std::ofstream(path, std::ios::binary) << text;
}

// Checks the written text as well as the values read back, because a mistake made alike in saving
// and loading would pass a round trip alone.
TEST(StampSlot, KeptAsTiledWritesAMapAndReadBack) {
    testing::TempDir maps;
    const std::string path = StampSlotPath((maps / "stamps").string(), 3);
    EXPECT_EQ(path, (maps / "stamps/3.tmx").string());
    ASSERT_TRUE(SaveStampSlot(path, Forest(), StampSlotTileset(Width, Height))) << "the stamps folder is made";

    const std::string text = Text(path);
    EXPECT_NE(text.find("<image source=\"../Tiles.bmp\" width=\"320\" height=\"96\"/>"), std::string::npos) << text;
    // Variation 1 is 2 x 2 but is written 3 wide: Tree is 21 and Bush 22, and the third column is
    // filled with 0, the gid of an empty cell.
    EXPECT_NE(text.find("<data encoding=\"csv\">\n21,0,0,\n0,22,0\n</data>"), std::string::npos) << text;
    EXPECT_NE(text.find("<layer id=\"1\" name=\"Variation 1\" width=\"3\" height=\"2\">\n  <data"), std::string::npos)
        << "no property where the probability is 1: " << text;
    // The second layer is written hidden, yet it is read back below as a variation like the first,
    // so visibility does not decide what is loaded.
    EXPECT_NE(text.find("<layer id=\"2\" name=\"Variation 2\" width=\"3\" height=\"2\" visible=\"0\">\n"
                        "  <properties>\n   <property name=\"probability\" type=\"float\" value=\"0.25\"/>"),
              std::string::npos)
        << text;

    StampVariations read;
    // Starts as false, so the check below shows that the load itself sets it.
    bool present = false;
    ASSERT_TRUE(LoadStampSlot(path, Width, Height, read, present));
    EXPECT_TRUE(present);
    ASSERT_EQ(read.size(), 2u);
    // Each variation of the slot's size: the smaller ones with empty cells
    // to their right and below.
    EXPECT_EQ(read[0].stamp, Stamp::OfCells(3, 2, {Tree, EmptyCell, EmptyCell, EmptyCell, Bush, EmptyCell}));
    // The 3 x 1 stamp gains a second row of empty cells. The padding is stored in the file, so the
    // original smaller size does not come back.
    EXPECT_EQ(read[1].stamp, Stamp::OfCells(3, 2, {Rock, Tree, Rock, EmptyCell, EmptyCell, EmptyCell}));
    EXPECT_DOUBLE_EQ(read[1].probability, 0.25);
}

// A slot as a hand or Tiled writes it, with the given layers' XML.
std::string SlotText(const std::string& mapAttributes, const std::string& tileset, const std::string& layers) {
    // The map's width and height come from mapAttributes, so a case can make them disagree with
    // its layers. Tileset and layers are put in as given, and an empty string leaves that part
    // out.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" " +
           mapAttributes + " tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n" + tileset + layers + "</map>\n";
}
// Describes the same tileset as Width and Height: 320 / 32 = 10 columns and 96 / 32 = 3 rows, 30
// tiles in all. The image path goes up one folder because the slot files lie in stamps.
const std::string EmbeddedTileset =
    " <tileset firstgid=\"1\" name=\"Tiles\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"30\" columns=\"10\">\n"
    "  <image source=\"../Tiles.bmp\" width=\"320\" height=\"96\"/>\n </tileset>\n";
// `inside` goes before the data element, which is where the properties of a layer stand.
std::string Layer(const std::string& attributes, const std::string& csv, const std::string& inside = "") {
    return " <layer " + attributes + ">" + inside + "<data encoding=\"csv\">" + csv + "</data></layer>\n";
}

TEST(StampSlot, AFileWrittenByHandInThatFormWorks) {
    testing::TempDir maps;
    const std::string path = StampSlotPath((maps / "stamps").string(), 1);
    // An external tileset beside the tileset image, a firstgid other than 1,
    // empty cells, a probability given as Tiled writes it.
    Write(maps / "Tiles.tsx",
          "<?xml version=\"1.0\"?>\n<tileset name=\"Tiles\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"30\" "
          "columns=\"10\"><image source=\"Tiles.bmp\" width=\"320\" height=\"96\"/></tileset>\n");
    // With firstgid 5, a gid of 25 is tile 25 - 5 = 20, that is row 2, column 0: Tree. Gid 5 is
    // the first tile and 6 the one to its right, while 0 stays empty whatever the firstgid is. The
    // tileset path is relative to the slot file in stamps, the image path to the .tsx itself.
    Write(path, SlotText("width=\"3\" height=\"2\"", " <tileset firstgid=\"5\" source=\"../Tiles.tsx\"/>\n",
                         Layer("id=\"1\" name=\"a\" width=\"3\" height=\"2\"", "25,0,0,0,0,0") +
                             Layer("id=\"2\" name=\"b\" width=\"3\" height=\"2\"", "0,5,0,6,6,0",
                                   "<properties><property name=\"probability\" type=\"float\" value=\" 2.5\"/>"
                                   "</properties>")));
    StampVariations read;
    bool present = false;
    ASSERT_TRUE(LoadStampSlot(path, Width, Height, read, present));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].stamp, Stamp::OfCells(3, 2, {Tree, EmptyCell, EmptyCell, EmptyCell, EmptyCell, EmptyCell}));
    EXPECT_EQ(read[1].stamp, Stamp::OfCells(3, 2, {EmptyCell, {0, 0, 1}, EmptyCell, {32, 0, 1}, {32, 0, 1}, EmptyCell}));
    // The value in the file is " 2.5" with a leading space, which the loader has to accept.
    EXPECT_DOUBLE_EQ(read[1].probability, 2.5);
}

// Each case breaks one thing and gives a part of the message it must lead to. Where two things are
// wrong, the message shows which is checked first: the 94-column map is refused for its size
// although its layer is only 2 cells wide. Gid 2147483649 is 0x80000001, gid 1 with the top flip
// bit set.
TEST(StampSlot, AFileThatCannotBeUsedSaysWhatIsWrongAndChangesNothing) {
    const std::string layer = Layer("name=\"a\" width=\"2\" height=\"1\"", "1,2");
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"<map", "the XML is malformed at line 1"},
        {"<!DOCTYPE map [<!ENTITY a \"b\">]><map/>", "the document type declares entities"},
        {"<tileset/>", "the file is not a TMX map"},
        {SlotText("width=\"2\" height=\"1\"", EmbeddedTileset, ""), "it has no tile layer"},
        {SlotText("width=\"94\" height=\"1\"", EmbeddedTileset, layer), "the stamp is 94 x 1 cells"},
        {SlotText("width=\"2\" height=\"1\"", "", layer), "it has 0 tilesets, not one"},
        {SlotText("width=\"2\" height=\"1\"", EmbeddedTileset,
                  layer + Layer("name=\"b\" width=\"1\" height=\"1\"", "1")),
         "layer \"b\" is 1 x 1 cells, not the map's 2 x 1"},
        {SlotText("width=\"2\" height=\"1\"", EmbeddedTileset, Layer("width=\"2\" height=\"1\"", "0,0")),
         "layer number 1 holds no tile"},
        {SlotText("width=\"2\" height=\"1\"", EmbeddedTileset, Layer("name=\"a\" width=\"2\" height=\"1\"", "1,31")),
         "layer \"a\", column 1, row 0: gid 31 is past the tileset's 30 tiles"},
        {SlotText("width=\"2\" height=\"1\"", EmbeddedTileset,
                  Layer("name=\"a\" width=\"2\" height=\"1\"", "1,2147483649")),
         "the tile is flipped or rotated"},
        {SlotText("width=\"2\" height=\"1\"", EmbeddedTileset, Layer("name=\"a\" width=\"2\" height=\"1\"", "1")),
         "layer \"a\": "},
        {SlotText("width=\"2\" height=\"1\"", EmbeddedTileset,
                  Layer("name=\"a\" width=\"2\" height=\"1\"", "1,2",
                        "<properties><property name=\"probability\" value=\"-1\"/></properties>")),
         "layer \"a\" has the probability \"-1\", not a number of 0 or more"},
        {SlotText("width=\"2\" height=\"1\"",
                  " <tileset firstgid=\"1\" name=\"T\" tilewidth=\"32\" tileheight=\"32\" columns=\"8\">\n"
                  "  <image source=\"../Tiles.bmp\" width=\"256\" height=\"96\"/>\n </tileset>\n",
                  layer),
         "its tileset is 8 x 3 tiles, but the editor's Tiles.bmp holds 10 x 3"},
        {SlotText("width=\"2\" height=\"1\"", " <tileset firstgid=\"1\" source=\"missing.tsx\"/>\n", layer),
         "the tileset file missing.tsx cannot be read: no such file"},
    };
    testing::TempDir maps;
    const std::string path = StampSlotPath((maps / "stamps").string(), 9);
    for (const Case& c : cases) {
        Write(path, c.text);
        // Filled beforehand, so that a load which clears or partly fills the list before failing
        // is noticed by the size check below.
        StampVariations variations = Forest();
        bool present = false;
        const Status status = LoadStampSlot(path, Width, Height, variations, present);
        // True even though the load fails: the flag tells a file that is there but unusable from a
        // slot that has no file.
        EXPECT_TRUE(present);
        ASSERT_FALSE(status) << c.message;
        // Looks for the text anywhere in the message, since several cases give only its
        // distinctive part.
        EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
        EXPECT_EQ(variations.size(), 2u) << "the variations stay as they were";
    }
}

// Both loads fail, and the flag tells them apart. It starts as true and must become false for the
// missing slot, then must become true again for the folder, so each call has to set it itself.
TEST(StampSlot, AMissingSlotOrAFolderIsNoSlotFile) {
    testing::TempDir maps;
    StampVariations variations;
    bool present = true;
    const Status missing = LoadStampSlot(StampSlotPath((maps / "stamps").string(), 2), Width, Height, variations, present);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(present);
    // Makes a folder with the very name of slot 4's file, so the path exists but cannot be read as
    // a file.
    std::filesystem::create_directories(maps / "stamps/4.tmx");
    const Status folder = LoadStampSlot(StampSlotPath((maps / "stamps").string(), 4), Width, Height, variations, present);
    EXPECT_TRUE(present);
    EXPECT_EQ(folder.message(), "it is a folder");
}

// Saves a good slot first, then tries to overwrite it with cells that have no gid: a Used of 2, a
// tile one column past the 320-pixel image, and a tile off the 32-pixel grid.
TEST(StampSlot, OnlyTilesOfTheTilesetAreKept) {
    testing::TempDir maps;
    const std::string path = StampSlotPath((maps / "stamps").string(), 5);
    ASSERT_TRUE(SaveStampSlot(path, Forest(), StampSlotTileset(Width, Height)));
    const std::string before = Text(path);
    struct Case {
        MapCell cell;
        const char* what;
    } cases[] = {
        {{0, 0, 2}, "Used is 2"},
        {{320, 0, 1}, "column 1, row 0"},
        {{5, 0, 1}, "column 1, row 0"},
    };
    for (const Case& c : cases) {
        // The bad cell stands to the right of a good one, so a message about its position has to
        // say column 1, row 0, not merely the first cell.
        const Status status = SaveStampSlot(path, {{Stamp::OfCells(2, 1, {Tree, c.cell}), 1.0}}, StampSlotTileset(Width, Height));
        ASSERT_FALSE(status) << c.what;
        EXPECT_NE(status.message().find(c.what), std::string::npos) << status.message();
        // The comparison is byte for byte, so a save that truncates the file before it checks the
        // cells would fail here.
        EXPECT_EQ(Text(path), before) << "the slot's file is left as it was";
    }
}

}  // namespace
}  // namespace quelt::tiled
