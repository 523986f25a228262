// quelt-map tileset and the import of maps made on such tilesets, run as a
// user runs them: sheets of 8, 16 and 32 pixel tiles with margins and
// spacing become the editor's 32 x 32 tileset in the same grid, and import
// places a map of another tile grid or size on it, checking every cell.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/quelt-map/quelt_map_support.h"

namespace {

using quelt::testing::cli::Contains;
using quelt::testing::cli::Outcome;

Outcome RunQueltMap(const QStringList& arguments) { return quelt::testing::cli::RunProgram(arguments); }

// How a sheet is cut, and what its pixels are.
struct Sheet {
    // The tests fill a Sheet by position, as {tile, margin, spacing, columns, rows, extra}, so the
    // order of these fields must not change. {16, 1, 1, 8, 40, 3} is 8 x 40 tiles of 16 pixels
    // with three spare pixels.
    int tile = 16, margin = 0, spacing = 0, columns = 3, rows = 5;
    int extra = 0;  // pixels past the last tile, as published sheets often have

    // Spacing lies between tiles and not after the last one, so one spacing is taken off again.
    // Eight 16 pixel tiles with margin 1, spacing 1 and 3 extra pixels give 1 + 8 * 17 - 1 + 3 =
    // 139.
    int Width() const { return margin + columns * (tile + spacing) - spacing + extra; }
    int Height() const { return margin + rows * (tile + spacing) - spacing + extra; }
    // Pixel (u, v) of tile (column, row): its own colour in every tile.
    static QRgb Colour(int column, int row, int u, int v) {
        // Red tells the column, green the row, and blue the place within the tile. qRgb keeps
        // eight bits of each: column 7 with u = 15 gives 295, stored as 39. Blue runs from 0x80 to
        // 0xF7, so no tile pixel can equal the magenta that fills the gaps, whose blue is 0xFF.
        return qRgb(column * 40 + u, row * 20 + v, 0x80 | (u & 7) << 4 | (v & 7));
    }
    QImage Image() const {
        QImage image(Width(), Height(), QImage::Format_ARGB32);
        image.fill(qRgb(255, 0, 255));  // margin and spacing: a wrong cut shows
        // A tile's origin is margin + index * (tile + spacing): with margin 1 and spacing 1, tile
        // 2 of 16 pixels starts at 35. Whatever these loops do not reach, including the extra
        // pixels at the right and bottom, stays magenta.
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                for (int v = 0; v < tile; ++v)
                    for (int u = 0; u < tile; ++u)
                        image.setPixel(margin + column * (tile + spacing) + u, margin + row * (tile + spacing) + v,
                                       Colour(column, row, u, v));
        return image;
    }
};

class TilesetImportTest : public quelt::testing::cli::ScratchFolderTest {
protected:
    // QImage chooses the file format from the name's suffix. It does not create folders, so a test
    // that saves into a subfolder makes it first.
    QString Save(const QString& name, const QImage& image) const {
        EXPECT_TRUE(image.save(Path(name)));
        return Path(name);
    }

    // A TMX of `width` x `height` cells on a tileset cut as `sheet` says,
    // embedded, with gid `gid(column, row)` in each cell.
    QString Tmx(const QString& name, int width, int height, const Sheet& sheet,
                const std::function<unsigned(int, int)>& gid) const {
        QByteArray csv;
        // Cells go row by row with a comma after each but the last. As the tileset's firstgid is
        // 1, gid 1 is the sheet's top-left tile and gid 0 an empty cell.
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                csv += QByteArray::number(gid(column, row)) + (row + 1 < height || column + 1 < width ? "," : "");
        const QByteArray tile = QByteArray::number(sheet.tile);
        // The map's own tile size is set to the sheet's, so a 16 pixel sheet gives a map on a 16
        // pixel grid. The image is described by name and size; the --pad and --crop test expects
        // imports to succeed without writing a sheet.png.
        return Write(name,
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
                     "renderorder=\"right-down\" width=\"" +
                         QByteArray::number(width) + "\" height=\"" + QByteArray::number(height) + "\" tilewidth=\"" +
                         tile + "\" tileheight=\"" + tile +
                         "\" infinite=\"0\">\n <tileset firstgid=\"1\" name=\"sheet\" tilewidth=\"" + tile +
                         "\" tileheight=\"" + tile + "\" spacing=\"" + QByteArray::number(sheet.spacing) +
                         "\" margin=\"" + QByteArray::number(sheet.margin) + "\" columns=\"" +
                         QByteArray::number(sheet.columns) + "\">\n  <image source=\"sheet.png\" width=\"" +
                         QByteArray::number(sheet.Width()) + "\" height=\"" + QByteArray::number(sheet.Height()) +
                         "\"/>\n </tileset>\n <layer id=\"1\" name=\"Ground\" width=\"" + QByteArray::number(width) +
                         "\" height=\"" + QByteArray::number(height) + "\">\n  <data encoding=\"csv\">\n" + csv +
                         "\n</data>\n </layer>\n</map>\n");
    }

    // The map file's cell (column, row): TileX, TileY, Used.
    std::vector<int> CellOf(const QByteArray& map, int column, int row) const {
        // Cells take 6 bytes each, 93 to a row: cell (1, 1) is number 94 and starts at byte 564.
        // The caller must have checked the map's size first.
        const int at = (column + 93 * row) * 6;
        std::vector<int> fields;
        // Each field is a 16-bit number with its low byte first: the bytes 0x40 0x01 are 320. The
        // casts to uint8_t keep a byte of 0x80 or more from being sign-extended and filling the
        // high half with ones.
        for (int i = 0; i < 3; ++i)
            fields.push_back(static_cast<int16_t>(static_cast<uint8_t>(map[at + 2 * i]) |
                                                  static_cast<uint8_t>(map[at + 2 * i + 1]) << 8));
        return fields;
    }
};

// Every pixel of the converted tileset is the sheet's pixel under it, each
// enlarged `factor` times.
void ExpectConverted(const QImage& tiles, const Sheet& sheet, int factor) {
    // On a wrong size this leaves the function, but not the calling test, before the pixels are
    // compared.
    ASSERT_EQ(tiles.size(), QSize(sheet.columns * 32, sheet.rows * 32));
    long long differing = 0;
    for (int y = 0; y < tiles.height(); ++y)
        for (int x = 0; x < tiles.width(); ++x) {
            // A pixel is traced back to the sheet by its tile and its place in it. At factor 2, x
            // = 40 lies in column 1 at offset 8, which is u = 4; x = 41 gives the same u, so both
            // must have the one colour.
            const int column = x / 32, row = y / 32, u = x % 32 / factor, v = y % 32 / factor;
            const QRgb expected = Sheet::Colour(column, row, u, v);
            // The counter goes up for each wrong pixel, but just the first three are printed,
            // since a wrong cut can spoil a whole image.
            if (tiles.pixel(x, y) != expected && differing++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << tiles.pixel(x, y) << ", not "
                              << expected;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(TilesetImportTest, SheetsBecomeTheEditorsTilesetInTheSameGrid) {
    struct Case {
        const char* name;
        Sheet sheet;
        const char* format;
        QStringList options;
        int factor;
        std::string grid;  // the lines that say what was read and written
    };
    // The factor is 32 divided by the tile size. The image sizes follow from Sheet's formula: the
    // third sheet is 4 * 34 - 2 + 1 = 135 pixels wide and 3 * 34 - 2 + 1 = 101 high. Its one extra
    // pixel, like the first sheet's three, must not be taken for another tile.
    const Case cases[] = {
        {"16 px, margin 1, spacing 1",
         {16, 1, 1, 8, 40, 3},
         "png",
         {"--tile-size", "16", "--margin", "1", "--spacing", "1"},
         2,
         "read 8 x 40 tiles of 16 x 16 pixels (margin 1, spacing 1) from a 139 x 683 pixel image"},
        {"8 px",
         {8, 0, 0, 5, 4, 0},
         "bmp",
         {"--tile-size", "8"},
         4,
         "read 5 x 4 tiles of 8 x 8 pixels (margin 0, spacing 0) from a 40 x 32 pixel image"},
        {"32 px with spacing",
         {32, 0, 2, 4, 3, 1},
         "png",
         {"--tile-size", "32", "--spacing", "2"},
         1,
         "read 4 x 3 tiles of 32 x 32 pixels (margin 0, spacing 2) from a 135 x 101 pixel image"},
    };
    for (const Case& c : cases) {
        // The format doubles as the suffix, so the reading of both PNG and BMP sheets is covered.
        const QString sheet = Save(QString("sheet.") + c.format, c.sheet.Image());
        const Outcome run = RunQueltMap(QStringList{"tileset", sheet, Path("Tiles.bmp")} + c.options);
        ASSERT_EQ(run.status, 0) << c.name << "\n" << run.err;
        EXPECT_TRUE(Contains(run.out, c.grid)) << c.name << "\n" << run.out;
        // The output keeps the sheet's grid, columns and rows alike, so a tile keeps its number
        // while its size changes to 32.
        const std::string written =
            std::to_string(c.sheet.columns) + " x " + std::to_string(c.sheet.rows) + " tiles of 32 x 32 pixels";
        EXPECT_TRUE(Contains(run.out, "Tiles.bmp: wrote " + written)) << c.name << "\n" << run.out;
        EXPECT_TRUE(Contains(run.out, ": 0 pixels that were not opaque")) << c.name << "\n" << run.out;
        // In a BMP the bits per pixel stand at byte 28, 14 bytes into the info header that follows
        // the 14-byte file header. The low byte is enough for 24.
        EXPECT_EQ(Read("Tiles.bmp").at(28), 24) << c.name << ": bits per pixel";
        ExpectConverted(QImage(Path("Tiles.bmp")), c.sheet, c.factor);
    }
}

TEST_F(TilesetImportTest, ATsxOrTsjGivesTheCutAndNamesItsImageBesideIt) {
    // Margin 2, spacing 3 and 5 extra pixels make this image 118 x 137. The numbers are repeated
    // by hand in the attributes and in the JSON below and must be changed together with these.
    const Sheet sheet{16, 2, 3, 6, 7, 5};
    QDir(folder_.path()).mkdir("art");
    Save("art/sheet.png", sheet.Image());
    const QByteArray attributes =
        "tilewidth=\"16\" tileheight=\"16\" spacing=\"3\" margin=\"2\" tilecount=\"42\" "
        "columns=\"6\"";
    // The image is named without a folder, though the program is given the tileset by its full
    // path, so it has to be looked for beside the tileset.
    Write("art/sheet.tsx", "<?xml version=\"1.0\"?>\n<tileset version=\"1.8\" name=\"sheet\" " + attributes +
                               ">\n <image source=\"sheet.png\" width=\"" + QByteArray::number(sheet.Width()) +
                               "\" height=\"" + QByteArray::number(sheet.Height()) + "\"/>\n</tileset>\n");
    Write("art/sheet.tsj",
          "{\"type\": \"tileset\", \"tilewidth\": 16, \"tileheight\": 16, \"spacing\": 3, "
          "\"margin\": 2, \"columns\": 6, \"image\": \"sheet.png\", \"imagewidth\": " +
              QByteArray::number(sheet.Width()) + ", \"imageheight\": " + QByteArray::number(sheet.Height()) + "}");
    // Both descriptions name the same sheet.png, so they must lead to the same pixels. No cut is
    // given on the command line.
    for (const char* file : {"art/sheet.tsx", "art/sheet.tsj"}) {
        const Outcome run = RunQueltMap({"tileset", Path(file), Path("Tiles.bmp")});
        ASSERT_EQ(run.status, 0) << file << "\n" << run.err;
        EXPECT_TRUE(Contains(run.out, "read 6 x 7 tiles of 16 x 16 pixels (margin 2, spacing 3)")) << run.out;
        ExpectConverted(QImage(Path("Tiles.bmp")), sheet, 2);
    }
    // The cut comes from the file alone, and a file whose columns disagree
    // with its image is refused.
    const Outcome twice = RunQueltMap({"tileset", Path("art/sheet.tsx"), Path("out.bmp"), "--tile-size", "16"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_TRUE(Contains(twice.err, "gives its own tile size, margin and spacing")) << twice.err;
    // Not const, because replace() changes the array in place. The image still holds 6 columns, so
    // 7 is the claim that must be caught.
    QByteArray tsx = Read("art/sheet.tsx");
    Write("art/wrong.tsx", tsx.replace("columns=\"6\"", "columns=\"7\""));
    const Outcome wrong = RunQueltMap({"tileset", Path("art/wrong.tsx"), Path("out.bmp")});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(Contains(wrong.err, "wrong.tsx: not converted: it says 7 columns, but its image holds 6")) << wrong.err;
    // Both refused runs above name out.bmp, so this one check covers the two.
    EXPECT_FALSE(QFile::exists(Path("out.bmp")));
}

// A Tiled tileset with terrains becomes a terrain-ready tileset in one
// command: OUT.tsx beside OUT.bmp keeps the tile ids, every Wang set and the
// tile probabilities, and describes the converted image.
TEST_F(TilesetImportTest, ATsxsWangSetsAndTileProbabilitiesComeAlongInATsxBesideTheOutput) {
    const Sheet sheet{16, 1, 1, 2, 2, 0};
    QDir(folder_.path()).mkdir("art");
    QDir(folder_.path()).mkdir("out");
    Save("art/sheet.png", sheet.Image());
    // The same text goes into the input and into the expected output, so the sets must come
    // through byte for byte. They hold a corner and an edge set, a probability other than 1 and a
    // set without a tile of its own.
    const QByteArray wangSets =
        "  <wangset name=\"Shore\" type=\"corner\" tile=\"0\">\n"
        "   <wangcolor name=\"Sand\" color=\"#ffee00\" tile=\"0\" probability=\"0.5\"/>\n"
        "   <wangcolor name=\"Sea\" color=\"#0000ff\" tile=\"3\" probability=\"1\"/>\n"
        "   <wangtile tileid=\"0\" wangid=\"0,1,0,1,0,1,0,1\"/>\n"
        "   <wangtile tileid=\"3\" wangid=\"0,2,0,2,0,2,0,2\"/>\n"
        "  </wangset>\n"
        "  <wangset name=\"Walls\" type=\"edge\" tile=\"-1\">\n"
        "   <wangcolor name=\"Brick\" color=\"#ff0000\" tile=\"-1\" probability=\"1\"/>\n"
        "   <wangtile tileid=\"2\" wangid=\"1,0,1,0,1,0,1,0\"/>\n"
        "  </wangset>\n";
    Write("art/shore.tsx",
          "<?xml version=\"1.0\"?>\n<tileset version=\"1.8\" name=\"shore\" tilewidth=\"16\" "
          "tileheight=\"16\" spacing=\"1\" margin=\"1\" tilecount=\"4\" columns=\"2\">\n"
          " <image source=\"sheet.png\" width=\"" +
              QByteArray::number(sheet.Width()) + "\" height=\"" + QByteArray::number(sheet.Height()) +
              "\"/>\n <tile id=\"1\" probability=\"0.25\">\n  <properties/>\n </tile>\n"
              " <tile id=\"2\"/>\n <wangsets>\n" +
              wangSets + " </wangsets>\n</tileset>\n");
    // The output goes to another folder than the input, so the written Tiles.tsx has to name its
    // own image, Tiles.bmp, and not the sheet.
    const Outcome run = RunQueltMap({"tileset", Path("art/shore.tsx"), Path("out/Tiles.bmp")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "Tiles.tsx: wrote the tileset's Tiled file for")) << run.out;
    ExpectConverted(QImage(Path("out/Tiles.bmp")), sheet, 2);
    // The new file describes the converted image: 2 tiles of 32 pixels each way make 64 x 64, and
    // there is no margin or spacing. Of the tile elements, tile 1 keeps its probability without
    // its empty properties, and tile 2, which carried nothing, is left out.
    EXPECT_EQ(Read("out/Tiles.tsx"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" tiledversion=\"1.8.2\" "
              "name=\"shore\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\" columns=\"2\">\n"
              " <image source=\"Tiles.bmp\" width=\"64\" height=\"64\"/>\n"
              " <tile id=\"1\" probability=\"0.25\"/>\n <wangsets>\n" +
                  wangSets + " </wangsets>\n</tileset>\n");

    // The .tsx beside the output must not be the input itself, by name or
    // through a link; then nothing is written.
    std::filesystem::create_hard_link(Path("art/shore.tsx").toStdString(), Path("out/linked.tsx").toStdString());
    const QByteArray original = Read("art/shore.tsx");
    // With art/shore.bmp the file beside it would be art/shore.tsx, the input by name; with
    // out/linked.bmp it would be out/linked.tsx, the same file through the hard link made above.
    for (const QString& output : {Path("art/shore.bmp"), Path("out/linked.bmp")}) {
        const Outcome refused = RunQueltMap({"tileset", Path("art/shore.tsx"), output});
        EXPECT_EQ(refused.status, 2) << output.toStdString() << "\n" << refused.err;
        EXPECT_TRUE(Contains(refused.err, "tileset would write its output over its input")) << refused.err;
        // The BMP itself would have overwritten nothing, yet it must not appear either: the clash
        // is found before the first file is written.
        EXPECT_FALSE(QFile::exists(output)) << output.toStdString();
    }
    // Compared at the end, so that damage by either run would show.
    EXPECT_EQ(Read("art/shore.tsx"), original);
}

// The .tsx beside the output lands on its BMP through no name or link, and
// can be written, before anything is written: refused, the BMP stays as it
// was (or is not made).
TEST_F(TilesetImportTest, TheTsxBesideTheOutputIsCheckedBeforeTheBmpIsWritten) {
    Save("sheet.png", Sheet{32, 0, 0, 2, 1, 0}.Image());
    // A tileset of two 32 pixel tiles, used as a sound input for each case, so that the refusals
    // can come from the output paths alone.
    const QString tsx = Write("sheet.tsx",
                              "<tileset tilewidth=\"32\" tileheight=\"32\" columns=\"2\"><image "
                              "source=\"sheet.png\" width=\"64\" height=\"32\"/></tileset>");
    const auto path = [this](const QString& name) { return Path(name).toStdString(); };
    // Each case sets up one relation between NAME.bmp and NAME.tsx. Status 2 stands for two
    // outputs that are the same file, and status 1 for a .tsx that is no regular file. The
    // relative link resolves against its own folder, and so to the BMP beside it. A plain open of
    // a FIFO for writing would wait for a reader.
    const struct {
        const char* name;
        std::function<void(const std::string& bmp, const std::string& tsx)> make;
        int status;
        std::string message;
        QByteArray bmpAfter;  // what the BMP's name reads after the run, as before it
    } cases[] = {
        {"link", [](auto& bmp, auto& tsx) { std::filesystem::create_symlink(bmp, tsx); }, 2, "over its other output",
         "keep"},
        {"dangling", [](auto& bmp, auto& tsx) { std::filesystem::create_symlink(bmp, tsx); }, 2,
         "over its other output", "<missing>"},
        {"relative", [](auto&, auto& tsx) { std::filesystem::create_symlink("relative.bmp", tsx); }, 2,
         "over its other output", "<missing>"},
        {"bmp-link",
         [](auto& bmp, auto& tsx) {
             // Here the link goes the other way: the .tsx is a real, empty file and the BMP's name
             // points to it. The BMP's name must be free first, and removing a file that is
             // already gone is no error. Reading the BMP after the run reads the .tsx, so it must
             // still be empty.
             std::filesystem::remove(bmp);
             QFile(QString::fromStdString(tsx)).open(QIODevice::WriteOnly);
             std::filesystem::create_symlink(tsx, bmp);
         },
         2, "over its other output", ""},
        {"hard", [](auto& bmp, auto& tsx) { std::filesystem::create_hard_link(bmp, tsx); }, 2, "over its other output",
         "keep"},
        {"folder", [](auto&, auto& tsx) { std::filesystem::create_directory(tsx); }, 1,
         "cannot be written: it is a folder; nothing was written", "keep"},
        {"fifo", [](auto&, auto& tsx) { ASSERT_EQ(mkfifo(tsx.c_str(), 0600), 0); }, 1,
         "cannot be written: it is not a regular file; nothing was written", "<missing>"},
    };
    // The order in a round matters: the BMP is written, then removed where the case wants none,
    // and then make() sets its links. A hard link needs the BMP to exist, and a dangling one needs
    // it gone.
    for (const auto& c : cases) {
        const QString bmp = QString(c.name) + ".bmp";
        Write(bmp, "keep");
        // Cases that expect something else than the old bytes begin without a BMP; for the absent
        // ones Read must then give the same <missing> after the run.
        if (c.bmpAfter != "keep") std::filesystem::remove(path(bmp));
        c.make(path(bmp), path(QString(c.name) + ".tsx"));
        const Outcome run = RunQueltMap({"tileset", tsx, Path(bmp)});
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << c.name << "\n" << run.err;
        // An empty stdout shows that the run did not report a file as written before it refused.
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(Read(bmp), c.bmpAfter) << c.name;
    }
}

// A sheet that holds fewer tiles than its .tsx names: the Wang tiles and
// tile probabilities of the tiles it lacks are left out, with a warning, so
// that the editor can read the .tsx. A .tsx larger than the editor reads is
// not written, nor is the BMP.
TEST_F(TilesetImportTest, TheTsxBesideTheOutputHoldsOnlyWhatTheEditorReads) {
    // The sheet is 64 x 64 pixels, so it holds 4 tiles, ids 0 to 3, while the .tsx below claims 6
    // tiles in 64 x 96 pixels.
    Save("sheet.png", Sheet{32, 0, 0, 2, 2, 0}.Image());
    // Builds the same tileset with extra text at the start of its Wang set. Ids 4 and 5 lie beyond
    // the sheet; the last one is written with a blank before the 5, to see that it is still
    // recognised as a number out of range.
    const auto tsx = [](const QByteArray& inside) {
        return "<tileset tilewidth=\"32\" tileheight=\"32\" tilecount=\"6\" columns=\"2\">\n"
               " <image source=\"sheet.png\" width=\"64\" height=\"96\"/>\n"
               " <tile id=\"3\" probability=\"0.5\"/>\n <tile id=\"5\" probability=\"0.25\"/>\n"
               " <wangsets>\n  <wangset name=\"Shore\" type=\"corner\" tile=\"-1\">\n" +
               inside +
               "   <wangcolor name=\"Sand\" color=\"#ffee00\" tile=\"-1\" probability=\"1\"/>\n"
               "   <wangcolor name=\"Sea\" color=\"#0000ff\" tile=\"-1\" probability=\"1\"/>\n"
               "   <wangtile tileid=\"0\" wangid=\"0,1,0,1,0,1,0,1\"/>\n"
               "   <wangtile tileid=\"3\" wangid=\"0,2,0,2,0,2,0,2\"/>\n"
               "   <wangtile tileid=\"4\" wangid=\"0,1,0,2,0,1,0,2\"/>\n"
               "   <wangtile tileid=\" 5\" wangid=\"0,2,0,1,0,2,0,1\"/>\n"
               "  </wangset>\n </wangsets>\n</tileset>\n";
    };
    const Outcome run = RunQueltMap({"tileset", Write("short.tsx", tsx("")), Path("Tiles.bmp")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The two Wang tiles left out are 4 and the 5 with a blank.
    EXPECT_TRUE(Contains(run.err, "Tiles.tsx: left out 2 Wang tiles of " + Path("short.tsx").toStdString() +
                                      " beyond the 4 tiles that its sheet holds"))
        << run.err;
    const QByteArray written = Read("Tiles.tsx");
    // The count follows the sheet, not the input's 6. Id 3 is the last one the sheet holds, so its
    // probability and its Wang tile must both survive.
    EXPECT_TRUE(written.contains("tilecount=\"4\"")) << written.toStdString();
    EXPECT_TRUE(written.contains("<tile id=\"3\" probability=\"0.5\"/>")) << written.toStdString();
    EXPECT_TRUE(written.contains("tileid=\"3\"")) << written.toStdString();
    // The two Wang tiles are looked for as the input spelled them, together with the tile element
    // that carried a probability for id 5.
    for (const char* beyond : {"tileid=\"4\"", "tileid=\" 5\"", "<tile id=\"5\""})
        EXPECT_FALSE(written.contains(beyond)) << beyond << "\n" << written.toStdString();

    // Past the 16 MiB of a Tiles.tsx that the editor reads (one property of
    // the set carries the bulk).
    const QByteArray bulk =
        "   <properties><property name=\"notes\" value=\"" + QByteArray(17 << 20, 'x') + "\"/></properties>\n";
    // The notes alone are 17 * 1,048,576 = 17,825,792 bytes, over the limit of 16,777,216.
    const Outcome large = RunQueltMap({"tileset", Write("bulky.tsx", tsx(bulk)), Path("large.bmp")});
    EXPECT_EQ(large.status, 1) << large.err;
    // Just the start of the size is compared, so that the exact length of the written file does
    // not matter here.
    EXPECT_TRUE(Contains(large.err, "large.tsx: not written: it would be 17,")) << large.err;
    EXPECT_TRUE(Contains(large.err, "bytes, more than the 16 MiB of a Tiles.tsx that the editor reads")) << large.err;
    // The BMP would have been fine by itself; its absence shows that the size of the .tsx is
    // settled before the BMP is written.
    EXPECT_FALSE(QFile::exists(Path("large.bmp")));
    EXPECT_FALSE(QFile::exists(Path("large.tsx")));
}

TEST_F(TilesetImportTest, TransparentPixelsBecomeTheBackgroundAndAreCounted) {
    const Sheet sheet{16, 0, 0, 2, 1, 0};
    QImage image = sheet.Image();
    // Both kinds of pixel count as not opaque: these ten are wholly clear and the one below is
    // half clear, which makes the 11 that the program must report.
    for (int x = 0; x < 10; ++x) image.setPixel(x, 0, qRgba(0, 0, 0, 0));  // ten in tile (0, 0)
    image.setPixel(20, 5, qRgba(255, 255, 255, 128));                      // one half white, in tile (1, 0)
    const QString png = Save("clear.png", image);
    struct Case {
        QStringList options;
        QRgb background;
        std::string said;
    };
    // The first case gives no option and so tests the default background; the second replaces it.
    for (const Case& c : {Case{{},
                               qRgb(0xEF, 0xEF, 0xEF),
                               "clear.png: 11 pixels that were not opaque were drawn "
                               "over the background #efefef"},
                          Case{{"--background", "#102030"}, qRgb(0x10, 0x20, 0x30), "over the background #102030"}}) {
        const Outcome run =
            RunQueltMap(QStringList{"tileset", png, Path("Tiles.bmp"), "--tile-size", "16"} + c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Contains(run.out, c.said)) << run.out;
        const QImage tiles(Path("Tiles.bmp"));
        // The ten clear pixels, 0 to 9 of the sheet's top row, become x 0 to 19 and y 0 to 1 at
        // factor 2. These two points are the first and the last of that area.
        for (const auto& [x, y] : {std::pair{0, 0}, {19, 1}}) EXPECT_EQ(tiles.pixel(x, y), c.background) << x;
        // x = 20 comes from sheet pixel 10, the first that was left opaque, so it must have its
        // own colour and not the background.
        EXPECT_EQ(tiles.pixel(20, 0), Sheet::Colour(0, 0, 10, 0));
        // Half white over the background, enlarged to 2 x 2 at (40, 10).
        const QRgb half = tiles.pixel(41, 11);
        // The white pixel weighs 128 of 255 and the background the other 127; adding 127 before
        // the division rounds to the nearest. Over 239 this is (32640 + 30353 + 127) / 255 = 247.
        EXPECT_EQ(qRed(half), (255 * 128 + qRed(c.background) * 127 + 127) / 255);
        // The opposite corner of the same 2 x 2 block must match: the blended pixel is enlarged as
        // a whole, without smoothing.
        EXPECT_EQ(tiles.pixel(40, 10), half);
    }
    // A Tiled tileset's colour key counts as transparent, as Tiled shows it.
    QImage keyed = sheet.Image();
    // This pixel is opaque in the image itself; the trans attribute below names its colour and
    // makes it count as clear.
    keyed.setPixel(3, 3, qRgb(255, 0, 255));
    Save("keyed.png", keyed);
    const QString tsx = Write("keyed.tsx",
                              "<tileset tilewidth=\"16\" tileheight=\"16\" columns=\"2\"><image "
                              "source=\"keyed.png\" trans=\"ff00ff\" width=\"32\" height=\"16\"/></tileset>");
    const Outcome key = RunQueltMap({"tileset", tsx, Path("Tiles.bmp")});
    ASSERT_EQ(key.status, 0) << key.err;
    EXPECT_TRUE(Contains(key.out, "keyed.tsx: 1 pixel that was not opaque was drawn")) << key.out;
    // Sheet pixel (3, 3) covers 6 to 7 each way, so (7, 7) is its last one. The run gives no
    // --background, which leaves the default.
    EXPECT_EQ(QImage(Path("Tiles.bmp")).pixel(7, 7), qRgb(0xEF, 0xEF, 0xEF));

    const Outcome bad = RunQueltMap({"tileset", png, Path("x.bmp"), "--tile-size", "16", "--background", "nocolour"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(Contains(bad.err, "--background takes a colour such as #c0c0c0, not 'nocolour'")) << bad.err;
}

TEST_F(TilesetImportTest, RefusalsLeaveTheOutputAndTheInputsAsTheyWere) {
    // The image is 48 x 48 pixels. Cut at 24 it gives tiles with no whole factor to 32; cut at 16
    // it is a valid sheet, so the cases that use 16 are refused for another reason.
    const QString sheet = Save("sheet.bmp", Sheet{24, 0, 0, 2, 2, 0}.Image());
    const QByteArray sheetBytes = Read("sheet.bmp");
    // This file has three parts below: an output that must survive, the target of keep-link.bmp,
    // and the image that own.tsx names.
    Write("keep.bmp", "keep");
    ASSERT_TRUE(QFile::link(sheet, Path("link.bmp")));
    ASSERT_TRUE(QFile::link(Path("keep.bmp"), Path("keep-link.bmp")));
    std::filesystem::create_hard_link(sheet.toStdString(), Path("hard.bmp").toStdString());
    // The input here is a tileset file, but its image is an input as well: keep-link.bmp leads to
    // that image, so writing there would destroy it.
    Write("own.tsx",
          "<tileset tilewidth=\"16\" tileheight=\"16\" columns=\"1\"><image source=\"keep.bmp\" "
          "width=\"16\" height=\"16\"/></tileset>");
    // Status 2 goes to arguments that are wrong in themselves, and status 1 to a sheet that cannot
    // be read or cut. With a margin of 40, the 48 pixel image has 8 pixels left, less than one
    // tile of 16.
    const struct {
        QStringList arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"tileset", sheet, Path("keep.bmp"), "--tile-size", "24"},
         1,
         "sheet.bmp: not converted: tiles of 24 x 24 pixels cannot become 32 x 32 tiles by a whole factor; only 8, "
         "16 and 32 pixel tiles can be converted"},
        {{"tileset", sheet, sheet, "--tile-size", "16"}, 2, "tileset would write its output over its input"},
        {{"tileset", sheet, Path("link.bmp"), "--tile-size", "16"}, 2, "tileset would write its output over its input"},
        {{"tileset", Path("own.tsx"), Path("keep-link.bmp")}, 2, "tileset would write its output over its input"},
        {{"tileset", sheet, Path("hard.bmp"), "--tile-size", "16"}, 2, "tileset would write its output over its input"},
        {{"tileset", sheet, Path("keep.png"), "--tile-size", "16"}, 2, "tileset writes a .bmp tileset"},
        {{"tileset", sheet, Path("keep.bmp")}, 2, "tileset needs --tile-size for the image sheet"},
        {{"tileset", sheet, Path("keep.bmp"), "--tile-size", "0"}, 2, "--tile-size takes a whole number of pixels"},
        {{"tileset", sheet, Path("keep.bmp"), "--tile-size", "16", "--margin", "-1"},
         2,
         "--margin takes a whole number of pixels from 0"},
        {{"tileset", sheet, Path("keep.bmp"), "--tile-size", "16", "--margin", "40"},
         1,
         "the 48 x 48 pixel image holds no whole tile of 16 pixels with a margin of 40"},
        {{"tileset", Path("gone.png"), Path("keep.bmp"), "--tile-size", "16"},
         1,
         "gone.png: cannot be read: no such file"},
        {{"import", Path("m.tmx"), Path("keep.map"), "--tile-size", "16"}, 2, "import takes no --tile-size"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunQueltMap(c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, c.status) << name << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << name << "\n" << run.err;
    }
    // Checked once after all the cases: since no case rewrites these files, damage by any of them
    // would still be there.
    EXPECT_EQ(Read("keep.bmp"), "keep");
    EXPECT_EQ(Read("sheet.bmp"), sheetBytes);
    EXPECT_FALSE(QFile::exists(Path("keep.png")));
}

// A map made in Tiled on a 16 px sheet with spacing lands on the tileset
// converted from that sheet: gid -> column and row of the sheet's grid.
TEST_F(TilesetImportTest, AMapOnAnotherTileGridImportsOntoTheConvertedTileset) {
    // The grid is 8 x 40 tiles, so converted it is 256 x 1280 pixels, a tall tileset on which rows
    // far down must be reached too.
    const Sheet sheet{16, 1, 1, 8, 40, 0};
    Save("sheet.png", sheet.Image());
    // The import needs the converted tileset, so this run comes first and ends the test if it
    // fails.
    ASSERT_EQ(RunQueltMap({"tileset", Path("sheet.png"), Path("Tiles.bmp"), "--tile-size", "16", "--margin", "1",
                           "--spacing", "1"})
                  .status,
              0);
    // Cell (c, r) holds tile (c mod 8, r mod 40) of the sheet, some cells none.
    const auto gid = [](int column, int row) { return (column + row) % 7 == 0 ? 0u : 1u + row % 40 * 8 + column % 8; };
    const QString tmx = Tmx("map.tmx", 93, 65, sheet, gid);
    const Outcome run = RunQueltMap({"import", tmx, Path("map.map"), "--tiles", Path("Tiles.bmp")});
    ASSERT_EQ(run.status, 0) << run.err;
    const QByteArray map = Read("map.map");
    // 93 x 65 cells of 6 bytes are 36,270 bytes. CellOf reads at computed places and relies on
    // this.
    ASSERT_EQ(map.size(), 36270);
    // The cells cover an empty one, both ends of the map and the wrap of rows and columns. Cell
    // (12, 45) has gid 1 + 5 * 8 + 4 = 45, which is column 4, row 5 of the sheet, and so TileX 128
    // and TileY 160. An empty cell must have zeros in all three fields.
    for (const auto& [column, row] : {std::pair{0, 0}, {1, 0}, {7, 39}, {92, 64}, {12, 45}}) {
        const std::vector<int> expected =
            gid(column, row) == 0 ? std::vector<int>{0, 0, 0} : std::vector<int>{column % 8 * 32, row % 40 * 32, 1};
        EXPECT_EQ(CellOf(map, column, row), expected) << column << "," << row;
    }

    // The editor's tileset must hold the same grid: the default 10 x 3 does not.
    const Outcome other = RunQueltMap({"import", tmx, Path("other.map")});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(Contains(other.err,
                         "map.tmx: not imported: its tileset is 8 x 40 tiles of 16 x 16 pixels with a "
                         "margin of 1 and a spacing of 1, but the editor's tileset holds 10 x 12 tiles"))
        << other.err;
    EXPECT_FALSE(QFile::exists(Path("other.map")));
}

// Every cell is checked against the editor's tileset: a Tiled tileset of
// 1,280 columns names tiles that the 320 x 96 tileset does not hold.
TEST_F(TilesetImportTest, CellsThatTheEditorsTilesetCannotHoldAreRefusedByName) {
    // No sheet is drawn for these 1,280 columns; the numbers alone go into the TMX.
    const Sheet wide{32, 0, 0, 1280, 1, 0};
    Tileset("tiles.bmp", 10, 3);
    // Row 0 holds the cells that do not fit: column 20 has gid 201, tile 200 of the single row, at
    // x = 200 * 32 = 6400. Columns 20 to 92 make 73 such cells. Row 1 uses the first ten tiles,
    // which do fit, and the rest is empty.
    const QString tmx = Tmx("wide.tmx", 93, 65, wide, [](int column, int row) {
        return row == 0 && column >= 20 ? 1u + static_cast<unsigned>(column) * 10 : row == 1 ? 1u + column % 10 : 0u;
    });
    const Outcome run = RunQueltMap({"import", tmx, Path("wide.map"), "--tiles", Path("tiles.bmp")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "wide.tmx: column 20, row 0: tile (6400, 0) lies outside the 320 x 96 tileset"))
        << run.err;
    // Ten cells are listed one by one and the other 63 are summed up here; together they are the
    // 73 of the closing message.
    EXPECT_TRUE(Contains(run.err, "wide.tmx: and 63 more cells")) << run.err;
    EXPECT_TRUE(Contains(run.err, "wide.tmx: not imported: the tileset " + Path("tiles.bmp").toStdString() +
                                      " (320 x 96 pixels) cannot hold 73 cells"))
        << run.err;
    EXPECT_FALSE(QFile::exists(Path("wide.map")));
}

TEST_F(TilesetImportTest, PadPlacesASmallerMapAndCropSaysHowManyUsedCellsItDropped) {
    const Sheet sheet{32, 0, 0, 10, 3, 0};
    Tileset("tiles.bmp", 10, 3);
    // Gid 1 fills the whole map with the top-left tile, so an imported cell must be {0, 0, 1}.
    const auto one = [](int, int) { return 1u; };
    const QString small = Tmx("small.tmx", 40, 30, sheet, one);
    // Beyond 93 x 65 lie 7 x 3 = 21 cells of tile 2 at the right and 2 x 5 = 10 of tile 3 below,
    // the 31 dropped cells of the crop message. They differ from the tile 1 inside, so a crop from
    // the wrong place would show.
    const QString large = Tmx("large.tmx", 100, 70, sheet, [](int column, int row) {
        return column >= 93 && row < 3 ? 2u : row >= 65 && column < 2 ? 3u : column < 93 && row < 65 ? 1u : 0u;
    });
    // As large as the map before it but empty beyond 93 x 65, so cropping it loses nothing and
    // must exit with 0.
    const QString fits =
        Tmx("fits.tmx", 100, 70, sheet, [](int column, int row) { return column < 93 && row < 65 ? 1u : 0u; });
    // Too narrow and too tall at once, so neither option is enough by itself: with --crop alone
    // the message asks for --pad.
    const QString tall = Tmx("tall.tmx", 50, 80, sheet, one);
    // Status and output are checked apart, because a crop that drops used cells exits with 1 and
    // still writes the map. The tall map keeps 50 * 65 = 3,250 cells and loses the used ones in
    // its lower 15 rows.
    const struct {
        QStringList arguments;
        int status;
        std::string message;
        int usedCells;  // in the map written, -1 for none written
    } cases[] = {
        {{"import", small, Path("out.map")},
         1,
         "small.tmx: not imported: the map is 40 x 30 tiles, not 93 x 65 (--pad places a smaller map at the top-left)",
         -1},
        {{"import", large, Path("out.map")},
         1,
         "the map is 100 x 70 tiles, not 93 x 65 (--crop keeps a larger map's top-left 93 x 65 cells)",
         -1},
        {{"import", large, Path("out.map"), "--pad"}, 1, "not 93 x 65 (--crop keeps", -1},
        {{"import", small, Path("out.map"), "--crop"}, 1, "not 93 x 65 (--pad places", -1},
        {{"import", tall, Path("out.map"), "--crop"}, 1, "(--pad places a smaller map at the top-left)", -1},
        {{"import", small, Path("out.map"), "--pad"}, 0, "the 40 x 30 map lies at the top-left", 40 * 30},
        {{"import", fits, Path("out.map"), "--crop"},
         0,
         "the 100 x 70 map was cropped to its top-left 93 x 65",
         93 * 65},
        {{"import", large, Path("out.map"), "--crop"},
         1,
         "large.tmx: --crop: 31 used cells beyond 93 x 65 were dropped",
         93 * 65},
        {{"import", tall, Path("out.map"), "--crop", "--pad"}, 1, "the 50 x 80 map was cropped", 50 * 65},
    };
    for (const auto& c : cases) {
        // Removes the map of the round before; otherwise a refused import would seem to have
        // written one.
        QFile::remove(Path("out.map"));
        const Outcome run = RunQueltMap(QStringList(c.arguments) << "--tiles" << Path("tiles.bmp"));
        const std::string name = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, c.status) << name << "\n" << run.err;
        // The message may be a summary on stdout or a warning on stderr, so both are searched.
        EXPECT_TRUE(Contains(run.out + run.err, c.message))
            << name << "\nstdout: " << run.out << "\nstderr: " << run.err;
        if (c.usedCells < 0) {
            EXPECT_FALSE(QFile::exists(Path("out.map"))) << name;
            continue;
        }
        const QByteArray map = Read("out.map");
        ASSERT_EQ(map.size(), 36270) << name;
        int used = 0;
        for (int row = 0; row < 65; ++row)
            for (int column = 0; column < 93; ++column) {
                const std::vector<int> cell = CellOf(map, column, row);
                // The third field is 1 for a used cell and 0 for an empty one, so the sum is the
                // number of used cells.
                used += cell[2];
                if (cell[2] != 0) {
                    EXPECT_EQ(cell, (std::vector<int>{0, 0, 1})) << name << ": " << column << "," << row;
                }
            }
        EXPECT_EQ(used, c.usedCells) << name;
    }
    // A padded map's cells lie at the top-left.
    ASSERT_EQ(RunQueltMap({"import", small, Path("out.map"), "--pad", "--tiles", Path("tiles.bmp")}).status, 0);
    const QByteArray map = Read("out.map");
    // The count in the loop does not say where the cells lie. (39, 29) is the last cell of the 40
    // x 30 map, and the cells right of it and below it must be empty.
    EXPECT_EQ(CellOf(map, 39, 29)[2], 1);
    EXPECT_EQ(CellOf(map, 40, 29)[2], 0);
    EXPECT_EQ(CellOf(map, 39, 30)[2], 0);
}

}  // namespace
