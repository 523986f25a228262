// quelt-map terrain fix and check --terrain as a user runs them: on a
// tileset of one complete corner set written here, whose mended map the test
// works out on its own, on the default tileset beside the program, and the
// refusals, which write nothing.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/quelt-map/map_bytes.h"
#include "tests/quelt-map/quelt_map_support.h"

namespace {

using quelt::testing::Cell;
using quelt::testing::MapBytes;
using quelt::testing::cli::Contains;
using quelt::testing::cli::Outcome;
using quelt::testing::cli::RunProgram;

// A map is 93 x 65 = 6,045 cells, listed row by row, so cell (column, row) stands at column + row
// * Columns: cell (10, 10) is number 940.
constexpr int Columns = 93;
constexpr int Rows = 65;

// Tile n (column n % 4, row n / 4 of a 4 x 4 sheet) has Water at the corners
// whose bits are set in n (1 top-left, 2 top-right, 4 bottom-right, 8
// bottom-left) and Grass at the others: one tile for every arrangement.
QByteArray ShoreTsx(const char* type = "corner") {
    // The refusal cases pass "mixed" as the type; the other callers keep the corner set that the
    // program can mend with.
    QByteArray tsx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="Tiles" tilewidth="32" tileheight="32" tilecount="16" columns="4">
 <image source="Tiles.bmp" width="128" height="128"/>
 <wangsets>
  <wangset name="Shore" type=")";
    tsx += type;
    tsx += R"(" tile="-1">
   <wangcolor name="Grass" color="#00ff00" tile="0" probability="1"/>
   <wangcolor name="Water" color="#0000ff" tile="15" probability="1"/>
)";
    // Tile ids run from 0 to 15 in the order of the corner bits, so an id is also the number that
    // ShoreTile takes.
    for (int n = 0; n < 16; ++n) {
        // Colour numbers count the wangcolor elements from 1: a set bit gives 2, Water, and a
        // clear one 1, Grass. A wangid runs clockwise from the top edge, so the corners are its
        // second, fourth, sixth and eighth numbers: top-right, bottom-right, bottom-left,
        // top-left. That is why the bits come in the order 1, 2, 3, 0. Tile 3, Water along the
        // top, becomes 0,2,0,1,0,1,0,2.
        const auto c = [n](int bit) { return n >> bit & 1 ? "2" : "1"; };
        tsx += QByteArray("   <wangtile tileid=\"") + QByteArray::number(n) + "\" wangid=\"0," + c(1) + ",0," + c(2) +
               ",0," + c(3) + ",0," + c(0) + "\"/>\n";
    }
    tsx += "  </wangset>\n </wangsets>\n</tileset>\n";
    return tsx;
}

// A cell names its tile by the pixel of the tile's top-left corner, followed by the used flag.
// Tile 6 lies in column 2, row 1 of the sheet, so its cell is {64, 32, 1}.
Cell ShoreTile(int n) { return {static_cast<int16_t>(n % 4 * 32), static_cast<int16_t>(n / 4 * 32), 1}; }

// All Grass, a 10 x 10 block of plain Water at (10, 10) and a row of ten at
// (40, 30).
std::vector<Cell> WorkedExample() {
    // Tile 0 has Grass at its four corners and tile 15 Water. With just these two tiles, each
    // border between them is a seam.
    std::vector<Cell> cells(Columns * Rows, ShoreTile(0));
    for (int row = 10; row < 20; ++row)
        for (int column = 10; column < 20; ++column) cells[column + row * Columns] = ShoreTile(15);
    for (int column = 40; column < 50; ++column) cells[column + 30 * Columns] = ShoreTile(15);
    return cells;
}

// The worked example mended: Water on the block's corners but its four
// outer ones and on the nine inner corners above and below the row.
std::vector<Cell> WorkedExampleMended() {
    // The coordinates here are those of corners, not cells: corner (x, y) is the top-left corner
    // of cell (x, y). The block's cells 10 to 19 thus touch corners 10 to 20. A corner is Water
    // where at least two of the four cells around it were: two at (10, 15) and at (41, 30), but
    // one at (10, 10) and at (40, 30), which turn to Grass.
    const auto water = [](int x, int y) {
        const bool outer = (x == 10 || x == 20) && (y == 10 || y == 20);
        return (x >= 10 && x <= 20 && y >= 10 && y <= 20 && !outer) || (x >= 41 && x <= 49 && (y == 30 || y == 31));
    };
    std::vector<Cell> cells(Columns * Rows);
    // Each cell's tile number is put together from its four corners. Neighbours ask for the same
    // corner, so the result cannot have a seam. Cell (10, 10) has Grass at the top-left alone and
    // gets 2 + 4 + 8 = 14; cell (9, 10) has Water at its bottom-right alone and gets 4.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            cells[column + row * Columns] =
                ShoreTile((water(column, row) ? 1 : 0) | (water(column + 1, row) ? 2 : 0) |
                          (water(column + 1, row + 1) ? 4 : 0) | (water(column, row + 1) ? 8 : 0));
    return cells;
}

// Counts the 6-byte cells that differ, up to the end of the shorter array. A difference in length
// is not counted, so the caller compares the whole bytes as well.
int Differing(const QByteArray& a, const QByteArray& b) {
    int cells = 0;
    for (int i = 0; i + 6 <= a.size() && i + 6 <= b.size(); i += 6) cells += a.mid(i, 6) != b.mid(i, 6) ? 1 : 0;
    return cells;
}

// Gives each test a 4 x 4 tileset image with its terrain file beside it. The two share the base
// name Tiles, by which the program finds the one from the other.
class TerrainFixTest : public quelt::testing::cli::ScratchFolderTest {
protected:
    void SetUp() override {
        tiles_ = Tileset("Tiles.bmp", 4, 4);
        tsx_ = Write("Tiles.tsx", ShoreTsx());
    }
    // Takes the arguments by value so that it can append the fixture's tileset. Tests that need
    // another tileset, or arguments exactly as listed, call RunProgram themselves.
    Outcome Run(QStringList arguments) const {
        arguments << "--tiles" << tiles_;
        return RunProgram(arguments);
    }

    // Full paths, set in SetUp. The refusal test also offers both as output files, to show that
    // neither may be written over.
    QString tiles_, tsx_;
};

TEST_F(TerrainFixTest, MendsTheWorkedExampleAndCheckFindsNoSeamInWhatItWrote) {
    const QString in = Write("in.map", MapBytes(WorkedExample()));
    const Outcome fixed = Run({"terrain", "fix", in, Path("out.map")});
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    // The 66 cells are 44 at the block and 22 at the row. At the block, its 4 corner cells lose a
    // Water corner and the 10 cells along each of its 4 sides gain some. At the row, its 2 end
    // cells change, as do the 10 cells above and the 10 below; its 8 middle cells stay plain
    // Water.
    EXPECT_TRUE(Contains(fixed.out, "out.map: 66 cells changed")) << fixed.out;
    const QByteArray mended = Read("out.map");
    // The count comes first so that a failure says how many cells are wrong; the comparison after
    // it covers the bytes and the length.
    EXPECT_EQ(Differing(mended, MapBytes(WorkedExampleMended())), 0);
    EXPECT_EQ(mended, MapBytes(WorkedExampleMended()));

    // A second fix changes nothing.
    const Outcome again = Run({"terrain", "fix", Path("out.map"), Path("again.map")});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(Contains(again.out, "again.map: 0 cells changed")) << again.out;
    EXPECT_EQ(Read("again.map"), mended);

    // The unmended map is the counterpart: check must exit with 1 and name the seam. Cell (9, 9)
    // touches the block just at a corner, so this also shows that diagonal neighbours are
    // compared.
    const Outcome seams = Run({"check", in, "--terrain"});
    EXPECT_EQ(seams.status, 1) << seams.err;
    EXPECT_TRUE(Contains(seams.err,
                         "in.map: column 9, row 9: its bottom-right corner is Grass where column 10, row 10 "
                         "has Water (terrain set \"Shore\")"))
        << seams.err;
    // The seams themselves are listed on stderr, while the summary with their number goes to
    // stdout.
    EXPECT_TRUE(Contains(seams.out, " terrain seams")) << seams.out;
    const Outcome clean = Run({"check", Path("out.map"), "--terrain"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_TRUE(Contains(clean.out, "0 terrain seams")) << clean.out;
    EXPECT_EQ(clean.err, "");
    // Without --terrain the check is what it always was.
    const Outcome plain = Run({"check", in});
    // The same map that fails with --terrain passes here, so seams alone do not make a map
    // invalid.
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(Contains(plain.out, "terrain")) << plain.out;
}

TEST_F(TerrainFixTest, CheckTerrainAsJson) {
    const QString in = Write("in.map", MapBytes(WorkedExample()));
    const Outcome seams = Run({"check", in, "--terrain", "--json"});
    EXPECT_EQ(seams.status, 1) << seams.err;
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(seams.out)).object();
    const QJsonArray found = report["terrainSeams"].toArray();
    // The checks below read the first seam, so an empty list ends the test here with the program's
    // output.
    ASSERT_FALSE(found.isEmpty()) << seams.out;
    // The first seam is the one that the text report names: cell (9, 9) against its diagonal
    // neighbour (10, 10).
    const QJsonObject first = found.first().toObject();
    EXPECT_EQ(first["set"].toString(), "Shore");
    EXPECT_EQ(first["cell"].toObject()["column"].toInt(), 9);
    EXPECT_EQ(first["cell"].toObject()["row"].toInt(), 9);
    EXPECT_EQ(first["neighbour"].toObject()["column"].toInt(), 10);
    EXPECT_EQ(first["neighbour"].toObject()["row"].toInt(), 10);
    EXPECT_EQ(first["place"].toString(), "bottom-right corner");
    EXPECT_EQ(first["colour"].toString(), "Grass");
    EXPECT_EQ(first["neighbourColour"].toString(), "Water");
    // Shore has a tile for each of the 16 corner arrangements, so no cell can be without a match,
    // however many seams there are.
    EXPECT_TRUE(report["terrainUnmatched"].toArray().isEmpty());

    ASSERT_EQ(Run({"terrain", "fix", in, Path("out.map")}).status, 0);
    const Outcome clean = Run({"check", Path("out.map"), "--terrain", "--json"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    const QJsonObject none = QJsonDocument::fromJson(QByteArray::fromStdString(clean.out)).object();
    // The key is looked for by itself, because toArray() gives an empty array for an absent key
    // too and the next line would pass without it.
    EXPECT_TRUE(none.contains("terrainSeams")) << clean.out;
    EXPECT_TRUE(none["terrainSeams"].toArray().isEmpty());
    EXPECT_TRUE(none["terrainUnmatched"].toArray().isEmpty());
    // Without --terrain the object has no terrain keys.
    const Outcome plain = Run({"check", in, "--json"});
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(plain.out)).object().contains("terrainSeams"));
}

TEST_F(TerrainFixTest, CellsNoTileMatchesAreListedAndKeepTheirTiles) {
    // Only the two plain tiles: Grass and Water never join.
    QString apart = QString::fromUtf8(ShoreTsx());
    // The lookahead includes the closing quote, so it spares exactly the ids 0 and 15: id 1 does
    // not pass as the start of 15, and 10 to 14 go as well.
    apart.remove(QRegularExpression("   <wangtile tileid=\"(?!0\"|15\")[0-9]+\"[^\n]*\n"));
    // This replaces the file that SetUp wrote, so the runs below, still with Tiles.bmp, read the
    // reduced set.
    Write("Tiles.tsx", apart.toUtf8());
    // A pond of 2 x 2 cells (a single cell would give way to the Grass
    // around it, which has its tile).
    std::vector<Cell> cells(Columns * Rows, ShoreTile(0));
    for (const int at : {40 + 30 * Columns, 41 + 30 * Columns, 40 + 31 * Columns, 41 + 31 * Columns})
        cells[static_cast<std::size_t>(at)] = ShoreTile(15);
    const QString in = Write("in.map", MapBytes(cells));
    const Outcome fixed = Run({"terrain", "fix", in, Path("out.map")});
    // Cells without a matching tile are reported on stderr but do not make the fix fail; check,
    // further down, exits with 1 for the same map.
    EXPECT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_TRUE(Contains(fixed.err, ": no tile joins Grass and Water")) << fixed.err;
    EXPECT_TRUE(Contains(fixed.out, "out.map: 0 cells changed, ")) << fixed.out;
    // The output is written all the same, with the pond's cells as they came in.
    EXPECT_EQ(Read("out.map"), MapBytes(cells));
    const Outcome check = Run({"check", in, "--terrain", "--json"});
    EXPECT_EQ(check.status, 1);
    const QJsonArray unmatched =
        QJsonDocument::fromJson(QByteArray::fromStdString(check.out)).object()["terrainUnmatched"].toArray();
    ASSERT_FALSE(unmatched.isEmpty()) << check.out;
    EXPECT_EQ(unmatched.first().toObject()["reason"].toString(), "no tile joins Grass and Water");
}

TEST_F(TerrainFixTest, RefusalsWriteNothing) {
    const QString in = Write("in.map", MapBytes(WorkedExample()));
    // An existing file with known bytes serves as the output, so that a refusal which had already
    // opened or emptied it would show.
    const QString kept = Write("kept.map", "old bytes");
    const QString other = Tileset("Other.bmp", 4, 4);  // no Other.tsx beside it
    const QString symbolic = Path("symbolic.map");
    ASSERT_TRUE(QFile::link(in, symbolic));
    const QString hard = Path("hard.map");
    // QFile::link makes a symbolic link here, so the hard link needs the system call. The two
    // differ for the program: a hard link is a second name of the same file, with no target path
    // to follow.
    ASSERT_EQ(::link(in.toLocal8Bit().constData(), hard.toLocal8Bit().constData()), 0);
    // In these cases status 1 means that the tileset's terrain cannot be used, and status 2 that
    // the command line itself is refused. The message is a part of stderr, not the whole of it.
    const struct {
        const char* what;
        QByteArray tsx;  // Tiles.tsx for the case, or empty to keep the shore set
        QStringList arguments;
        int status;
        std::string message;
    } cases[] = {
        {"no .tsx",
         {},
         {"terrain", "fix", in, kept, "--tiles", other},
         1,
         "Other.bmp: has no usable terrain: no Other.tsx beside Other.bmp"},
        {"a mixed set only",
         ShoreTsx("mixed"),
         {"terrain", "fix", in, kept, "--tiles", tiles_},
         1,
         "Tiles.bmp: has no usable terrain: Tiles.tsx: no corner or edge terrain set; the Wang set \"Shore\" is a "
         "mixed set: mixed sets are not supported yet"},
        {"malformed XML",
         "<tileset tilewidth=\"32\"",
         {"terrain", "fix", in, kept, "--tiles", tiles_},
         1,
         "Tiles.bmp: has no usable terrain: Tiles.tsx: the XML is malformed"},
        {"check without a .tsx",
         {},
         {"check", in, "--terrain", "--tiles", other},
         1,
         "Other.bmp: has no usable terrain: no Other.tsx beside Other.bmp"},
        {"the input by name",
         {},
         {"terrain", "fix", in, in, "--tiles", tiles_},
         2,
         "terrain fix would write its output over its input"},
        {"the input through a symbolic link",
         {},
         {"terrain", "fix", in, symbolic, "--tiles", tiles_},
         2,
         "terrain fix would write its output over its input"},
        {"the input through a hard link",
         {},
         {"terrain", "fix", in, hard, "--tiles", tiles_},
         2,
         "terrain fix would write its output over its input"},
        {"the tileset", {}, {"terrain", "fix", in, tiles_, "--tiles", tiles_}, 2, "over its input"},
        {"the .tsx", {}, {"terrain", "fix", in, tsx_, "--tiles", tiles_}, 2, "over its input"},
        {"no action", {}, {"terrain", in, kept}, 2, "terrain takes 'fix', not"},
        {"an unknown action", {}, {"terrain", "mend", in, kept}, 2, "terrain takes 'fix', not 'mend'"},
        {"one file", {}, {"terrain", "fix", in}, 2, "terrain fix takes two files, not 1"},
        {"an option of another command", {}, {"terrain", "fix", in, kept, "--json"}, 2, "terrain fix takes no --json"},
    };
    for (const auto& c : cases) {
        // Written anew in each round, since the case before may have left a mixed or malformed set
        // in its place.
        Write("Tiles.tsx", c.tsx.isEmpty() ? ShoreTsx() : c.tsx);
        const QByteArray before = Read("in.map");
        // Called without the fixture's Run, because some cases name another tileset and would
        // otherwise get --tiles twice.
        const Outcome outcome = RunProgram(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.what << ": " << outcome.err;
        EXPECT_TRUE(Contains(outcome.err, c.message)) << c.what << ": " << outcome.err;
        EXPECT_EQ(Read("kept.map"), "old bytes") << c.what;
        EXPECT_EQ(Read("in.map"), before) << c.what;
        // Both images come from the same Tileset call with the same grid, and no case has
        // Other.bmp as its output, so it serves as the untouched copy.
        EXPECT_EQ(Read("Tiles.bmp"), Read("Other.bmp")) << c.what << ": the tileset was written";
    }
}

// The default tileset's Ground set, read from the Tiles.tsx beside the
// program: the tiles of one terrain all round, by colour.
std::map<int, Cell> PlainDefaultTiles() {
    // Sections 0 to -2 drop the last part of the path, the program's name: /a/b/quelt-map gives
    // /a/b.
    QFile file(QString(QUELT_MAP_BINARY).section('/', 0, -2) + "/Tiles.tsx");
    // An empty map makes the caller's check for four terrains fail, which reports the unreadable
    // file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString tsx = QString::fromUtf8(file.readAll());
    const int columns = QRegularExpression("columns=\"(\\d+)\"").match(tsx).captured(1).toInt();
    // This also matches the start of the wangsets element just before the first set. The range up
    // to the first closing wangset tag still holds that one set alone.
    const int ground = tsx.indexOf("<wangset");
    const int end = tsx.indexOf("</wangset>", ground);
    std::map<int, Cell> plain;
    // The zeros at the edge places are part of the pattern, so it matches corner tiles; the four
    // captured colours are top-right, bottom-right, bottom-left and top-left.
    QRegularExpression tile("<wangtile tileid=\"(\\d+)\" wangid=\"0,(\\d+),0,(\\d+),0,(\\d+),0,(\\d+)\"");
    for (auto it = tile.globalMatch(tsx.mid(ground, end - ground)); it.hasNext();) {
        const auto m = it.next();
        const int colour = m.captured(2).toInt();
        if (m.captured(3).toInt() != colour || m.captured(4).toInt() != colour || m.captured(5).toInt() != colour)
            continue;
        const int id = m.captured(1).toInt();
        // emplace keeps the first tile found for a colour and ignores later variants. The id
        // becomes the tile's pixel position: in a sheet of 10 columns, id 23 gives (96, 64).
        plain.emplace(colour,
                      Cell{static_cast<int16_t>(id % columns * 32), static_cast<int16_t>(id / columns * 32), 1});
    }
    return plain;
}

TEST(TerrainFixDefaultTileset, BlobsOfTheFourGroundTerrainsLeaveNoSeam) {
    const std::map<int, Cell> plain = PlainDefaultTiles();
    // The discs below look up colours 1 to 4 with at(), which throws for a colour without a plain
    // tile.
    ASSERT_EQ(plain.size(), 4u) << "the Ground set of the Tiles.tsx beside quelt-map";
    QTemporaryDir folder;
    // The C++ standard fixes the numbers that mt19937 gives for a seed, and the remainders below
    // add nothing that depends on the library, so a failing seed draws the same map again.
    for (unsigned seed = 1; seed <= 4; ++seed) {
        // Grass, with discs of the other three and more Grass in them.
        std::mt19937 random(seed);
        std::vector<Cell> cells(Columns * Rows, plain.at(1));
        for (int i = 0; i < 16; ++i) {
            const int cx = static_cast<int>(random() % Columns);
            const int cy = static_cast<int>(random() % Rows);
            // Radii run from 2 to 7 cells; a disc of radius 2 covers 13 cells.
            const int radius = 2 + static_cast<int>(random() % 6);
            const Cell tile = plain.at(1 + static_cast<int>(random() % 4));
            // The centre can lie at the map's edge, so the box around the disc is clamped to the
            // map before cells are written. Later discs paint over earlier ones, which brings
            // different pairs of terrains together.
            for (int row = std::max(0, cy - radius); row <= std::min(Rows - 1, cy + radius); ++row)
                for (int column = std::max(0, cx - radius); column <= std::min(Columns - 1, cx + radius); ++column)
                    if ((column - cx) * (column - cx) + (row - cy) * (row - cy) <= radius * radius)
                        cells[column + row * Columns] = tile;
        }
        const QString in = folder.filePath("blobs.map");
        const QString out = folder.filePath("mended.map");
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(MapBytes(cells));
        // The file must be closed before the program runs, or part of the map could still be in
        // QFile's buffer.
        file.close();
        // Makes sure that there is something to mend; a map without seams would pass the checks
        // below whatever the fix did.
        ASSERT_EQ(RunProgram({"check", in, "--terrain"}).status, 1) << "seed " << seed << ": the blobs have seams";
        const Outcome fixed = RunProgram({"terrain", "fix", in, out});
        ASSERT_EQ(fixed.status, 0) << fixed.err;
        // An empty stderr means that no cell was reported as having no matching tile.
        EXPECT_EQ(fixed.err, "") << "seed " << seed;
        const Outcome check = RunProgram({"check", out, "--terrain"});
        EXPECT_EQ(check.status, 0) << "seed " << seed << ": " << check.err;
        // The comma before the 0 keeps a number such as 10 from matching.
        EXPECT_TRUE(Contains(check.out, ", 0 terrain seams")) << check.out;
    }
}

}  // namespace
