// The quelt-map program as a user runs it: exit statuses, messages on
// stderr, outputs that a failure never touches, export then import byte for
// byte, and the default tileset beside the executable. The program runs with
// no display at all.
#include <random>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include "tests/quelt-map/map_bytes.h"
#include "tests/quelt-map/quelt_map_support.h"
#include "tests/support/sanitizers.h"

namespace {

using quelt::testing::Cell;
using quelt::testing::MapBytes;
using quelt::testing::cli::Contains;
using quelt::testing::cli::Outcome;
using quelt::testing::cli::RunProgram;

// The standard fixes the sequence of mt19937, so a seed gives the same map on each platform and a
// failure can be repeated. The cells are either all zero or on the grid with a third number of 1,
// so a map has no problem cells if the tileset has the given shape.
std::vector<Cell> RandomCells(unsigned seed, int columns, int rows) {
    std::mt19937 random(seed);
    std::vector<Cell> cells(93 * 65);
    // About one cell in four stays empty. Braces are evaluated from left to right, so x is drawn
    // before y and the map does not depend on the compiler. With 10 columns x runs from 0 to 288.
    for (Cell& cell : cells)
        if (random() % 4 != 0)
            cell = {static_cast<int16_t>(random() % columns * 32), static_cast<int16_t>(random() % rows * 32), 1};
    return cells;
}

// Adds nothing to the shared fixture; it gives this program's tests a suite name of their own.
class QueltMapTest : public quelt::testing::cli::ScratchFolderTest {};

// Status 2 is for a command line that cannot be accepted, 1 for files that cannot be used or have
// problems, and 0 for success. The table holds each message to its status.
TEST_F(QueltMapTest, ExitStatusesAndMessages) {
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    std::vector<Cell> cells = RandomCells(1, 10, 3);
    const QString clean = Write("clean.map", MapBytes(cells));
    // Index 5 + 3 * 93 is column 5, row 3, the place that the message for bad.map must name.
    cells[5 + 3 * 93] = {32, 0, 2};
    const QString bad = Write("bad.map", MapBytes(cells));
    const QString shortMap = Write("short.map", MapBytes({{32, 0, 1}, {0, 0, 0}}));
    const QString broken = Write("broken.tmx", "<map orientation=\"orthogonal\"");
    // The outputs share this stem, so the single pattern "out*" at the end finds whatever a
    // command may have left.
    const QString out = Path("out");
    const QString linkToBroken = Path("link.map");
    // The link's name ends in .map, which import accepts as an output. Only following the link
    // shows that it leads back to the input.
    ASSERT_TRUE(QFile::link(broken, linkToBroken));
    // The text "clean.map: 4," is the start of a count: about three quarters of 6,045 cells are
    // used, or some 4,530, so only the thousands are fixed here.
    const struct {
        QStringList arguments;
        int status;
        std::string message;  // on stderr, or on stdout for a status of 0
    } cases[] = {
        {{}, 2, "quelt-map: no command given"},
        {{"frob", clean}, 2, "quelt-map: unknown command 'frob'"},
        {{"check"}, 2, "check takes one file, not 0"},
        {{"check", clean, clean}, 2, "check takes one file, not 2"},
        {{"--bogus", "check", clean}, 2, "Unknown option 'bogus'"},
        {{"check", clean, "--lossy"}, 2, "check takes no --lossy"},
        {{"import", broken, out + ".map", "--lossy"}, 2, "import takes no --lossy"},
        {{"check", clean, "--pad"}, 2, "check takes no --pad"},
        {{"render", clean, out + ".png", "--tile-size", "16"}, 2, "render takes no --tile-size"},
        {{"render", clean, out + ".gif", "--tiles", tiles}, 2, "render writes .png or .bmp"},
        {{"export", clean, out + ".xml", "--tiles", tiles}, 2, "export writes .tmx or .tmj"},
        {{"import", clean, out + ".map"}, 2, "import reads .tmx or .tmj"},
        {{"--help"}, 0, "quelt-map export MAP OUT.tmx|OUT.tmj [--tiles TILESET] [--lossy]"},
        {{"--version"}, 0, "quelt-map 2.0"},
        {{"check", clean, "--tiles", tiles}, 0, "clean.map: 4,"},
        {{"check", bad, "--tiles", tiles}, 1, "bad.map: column 5, row 3: Used is 2, not 0 or 1"},
        {{"check", shortMap, "--tiles", tiles},
         1,
         "short.map: the file is 12 bytes, not 36,270; read as the editor loads it, with the cells it lacks empty"},
        {{"check", Path("gone.map"), "--tiles", tiles}, 1, "gone.map: cannot be read: no such file"},
        {{"check", folder_.path(), "--tiles", tiles}, 1, ": cannot be read: it is a folder"},
        {{"check", clean, "--tiles", Path("gone.bmp")}, 1, "gone.bmp: cannot be used as the tileset: no such file"},
        {{"check", clean, "--tiles", clean}, 1, "clean.map: cannot be used as the tileset: it is not a readable image"},
        {{"export", bad, out + ".tmx", "--tiles", tiles},
         1,
         "bad.map: not exported: Tiled cannot hold 1 cell (--lossy writes them as their tile or as empty cells)"},
        {{"import", broken, out + ".map"}, 1, "broken.tmx: not imported: the XML is malformed at line 1"},
        {{"import", Path("gone.tmj"), out + ".map"}, 1, "gone.tmj: cannot be read: no such file"},
        {{"import", broken, broken}, 2, "import writes a map file, not the Tiled file '" + broken.toStdString()},
        {{"import", broken, out + ".TSJ"}, 2, "import writes a map file, not the Tiled file"},
        {{"import", broken, linkToBroken}, 2, "import would write its output over its input"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunProgram(c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, c.status) << name << "\n" << run.err;
        EXPECT_TRUE(Contains(c.status == 0 ? run.out : run.err, c.message))
            << name << "\nstdout: " << run.out << "\nstderr: " << run.err;
    }
    // No refused or broken command left an output behind or replaced an input.
    EXPECT_EQ(QDir(folder_.path()).entryList({"out*"}).size(), 0);
    // Two of the cases name broken.tmx as their output, once directly and once through the link,
    // so its bytes must be unchanged.
    EXPECT_EQ(Read("broken.tmx"), "<map orientation=\"orthogonal\"");
}

// AddressSanitizer cannot start in a small address space.
constexpr bool Sanitized = quelt::testing::AddressSanitized;

// Runs the program with its address space limited to `bytes` (no limit in a
// sanitizer build).
Outcome RunLimited(const QStringList& arguments, rlim_t bytes) {
    QProcess process;
    // The modifier runs in the child process between fork and exec, so the limit binds the program
    // and not the test. It has to be set before start.
    if (!Sanitized)
        process.setChildProcessModifier([bytes] {
            // The hard limit is set along with the soft one, so that an ordinary process cannot
            // raise it again.
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        });
    process.start(QUELT_MAP_BINARY, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
    // An exit code means something only after a normal exit. A crash or an abort becomes -1, which
    // none of the program's own statuses can be mistaken for.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// Huge (sparse) inputs are read in bounded memory: a map file only up to one
// map's bytes, a Tiled file not at all past its cap.
TEST_F(QueltMapTest, HugeInputsAreReadInBoundedMemory) {
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    QFile big(Path("big.map"));
    // Resizing makes a file of 8 * 2^30 = 8,589,934,592 bytes without writing data. The cast comes
    // before the shift because the result does not fit an int.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(8) << 30));
    big.close();
    QFile bigTiled(Path("big.tmx"));
    // One byte over 64 MiB, 67,108,865 in all, so the test stands right at the edge of the cap.
    ASSERT_TRUE(bigTiled.open(QIODevice::WriteOnly) && bigTiled.resize((qint64(64) << 20) + 1));
    bigTiled.close();

    // With one GiB of address space a program that took in all 8 GiB would fail for lack of memory
    // and could not give the message expected here.
    const Outcome check = RunLimited({"check", Path("big.map"), "--tiles", tiles}, rlim_t(1) << 30);
    EXPECT_EQ(check.status, 1) << check.err;
    EXPECT_TRUE(Contains(check.err, "big.map: the file is 8,589,934,592 bytes, not 36,270; read as the editor loads "
                                    "it, ignoring the bytes after 36,270"))
        << check.err;
    // The part of the file that was never written reads as zeros, so the cells in the first 36,270
    // bytes are all empty.
    EXPECT_TRUE(Contains(check.out, "big.map: 0 used cells")) << check.out;

    // The message must give the file's size as the reason, so running out of memory on the way
    // does not count as a refusal.
    const Outcome import = RunLimited({"import", Path("big.tmx"), Path("out.map")}, rlim_t(1) << 30);
    EXPECT_EQ(import.status, 1);
    EXPECT_TRUE(Contains(import.err, "big.tmx: cannot be read: it is 67,108,865 bytes, more than the 64 MiB that "
                                     "quelt-map reads"))
        << import.err;
    EXPECT_FALSE(QFile::exists(Path("out.map")));
}

// Short of memory anywhere in a render (drawing, the PNG's strips, their
// threads), the program says so and fails; it never aborts.
TEST_F(QueltMapTest, ARenderShortOfMemoryFailsCleanly) {
    // RunLimited leaves the limit out in such a build, so the runs below would have all the memory
    // they want and show nothing.
    if (Sanitized) GTEST_SKIP() << "a sanitizer build cannot run under an address-space limit";
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    const QString clean = Write("clean.map", MapBytes(RandomCells(6, 10, 3)));
    // Where memory runs out depends on the machine, so the steps cover a range and either status
    // will do at each. An abort would come back as -1 and fail.
    for (const rlim_t megabytes : {120, 160, 200, 250, 300, 400}) {
        // The shift turns MiB into bytes: 120 becomes 125,829,120. The picture alone, at four
        // bytes a pixel, takes 2,976 * 2,080 * 4 = 24,760,320.
        const Outcome run = RunLimited({"render", clean, Path("out.png"), "--tiles", tiles}, megabytes << 20);
        EXPECT_TRUE(run.status == 0 || run.status == 1) << megabytes << " MB: status " << run.status << "\n" << run.err;
        if (run.status == 1) {
            EXPECT_TRUE(Contains(run.err, "quelt-map: out of memory") || Contains(run.err, "out.png: cannot be"))
                << run.err;
        } else {
            // A run that claims success must have written a picture of full size, not one that was
            // cut short when memory ran out.
            EXPECT_EQ(QImage(Path("out.png")).size(), QSize(2976, 2080)) << megabytes << " MB";
        }
        // Removed so that the picture from one limit cannot vouch for a run at the next.
        QFile::remove(Path("out.png"));
    }
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Hidden | QDir::Files).filter(".quelt").size(), 0);
}

// The x values 0 to 24 fill the start of row 0, and all but 0 are off the grid, which makes 24
// problems. Ten are listed, for columns 1 to 10, and the other 14 are only counted.
TEST_F(QueltMapTest, CheckListsTheFirstCellsThenACountAndSummarises) {
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    std::vector<Cell> cells(93 * 65);
    for (int i = 0; i < 25; ++i) cells[static_cast<size_t>(i)] = {static_cast<int16_t>(i), 0, 1};  // i = 0 is fine
    // Index 100 is column 7 of row 1. This tile is in order and occurs nowhere else, so it adds
    // one to the used cells and to the distinct tiles, giving 26 of each.
    cells[100] = {64, 32, 1};
    const Outcome run = RunProgram({"check", Write("m.map", MapBytes(cells)), "--tiles", tiles});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "m.map: column 1, row 0: tile (1, 0) is not on the 32-pixel grid\n"));
    EXPECT_TRUE(Contains(run.err, "m.map: column 10, row 0: tile (10, 0) is not on the 32-pixel grid\n"));
    EXPECT_TRUE(Contains(run.err, "m.map: and 14 more cells\n"));
    // Column 11 is the first one past the ten that are listed.
    EXPECT_FALSE(Contains(run.err, "column 11, row 0"));
    EXPECT_TRUE(Contains(run.out, "m.map: 26 used cells, 26 distinct tiles, 24 problem cells\n")) << run.out;
}

TEST_F(QueltMapTest, ExportThenImportIsByteIdenticalForSeveralTilesets) {
    // Besides the usual shape, a tileset one tile wide and one 64 tiles wide are tried, so a
    // mix-up of columns and rows in numbering the tiles would show.
    const std::pair<int, int> shapes[] = {{10, 3}, {1, 8}, {64, 2}};
    // The outputs go into a folder below the tileset's, so that its relative name needs the "../"
    // checked further down.
    QDir(folder_.path()).mkdir("tiled");
    unsigned seed = 1;
    for (const auto& [columns, rows] : shapes) {
        const QString tiles = Tileset("tiles.bmp", columns, rows);
        // Each shape gets a seed of its own, 1 to 3. The random tiles stay within that tileset, so
        // no cell is refused by the export.
        const QByteArray map = MapBytes(RandomCells(seed++, columns, rows));
        Write("in.map", map);
        for (const char* format : {"tmx", "tmj"}) {
            const QString exported = Path(QString("tiled/out.") + format);
            const Outcome done = RunProgram({"export", Path("in.map"), exported, "--tiles", tiles});
            ASSERT_EQ(done.status, 0) << done.err;
            // The tileset is named relative to the output's folder.
            EXPECT_TRUE(Read(QString("tiled/out.") + format).contains("../tiles.bmp")) << format;
            ASSERT_EQ(RunProgram({"import", exported, Path("back.map"), "--tiles", tiles}).status, 0);
            // Equal bytes can be asked for because these maps hold only what both formats can
            // carry: all-zero empty cells, and cells on the grid with a third number of 1.
            EXPECT_EQ(Read("back.map"), map) << format << " " << columns << " x " << rows;
        }
    }
}

// The three odd cells fare differently. The one with Used 3 keeps its tile and comes back with 1,
// while the one with Used 0 that names a tile and the one at x = 999 come back empty.
TEST_F(QueltMapTest, LossyExportSaysHowManyCellsChanged) {
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    std::vector<Cell> cells = RandomCells(4, 10, 3);
    cells[0] = {32, 0, 3};
    cells[1] = {32, 0, 0};
    cells[2] = {999, 0, 1};
    const Outcome run =
        RunProgram({"export", Write("m.map", MapBytes(cells)), Path("out.tmj"), "--tiles", tiles, "--lossy"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Contains(run.err, "m.map: --lossy: 3 cells changed to fit Tiled")) << run.err;
    // Importing the result shows what was really written, so the count in the message is not taken
    // on its word.
    ASSERT_EQ(RunProgram({"import", Path("out.tmj"), Path("back.map")}).status, 0);
    cells[0] = {32, 0, 1};
    cells[1] = cells[2] = {0, 0, 0};
    EXPECT_EQ(Read("back.map"), MapBytes(cells));
}

// The four commands fail at different points: a broken input, a cell that cannot be exported, a
// missing tileset, and a file that is no image.
TEST_F(QueltMapTest, FailuresNeverTouchAnExistingOutput) {
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    std::vector<Cell> cells = RandomCells(2, 10, 3);
    const QString clean = Write("clean.map", MapBytes(cells));
    // A third number of 9 is refused by an export without --lossy, and this one cell is enough to
    // stop it.
    cells[7] = {0, 0, 9};
    const QString bad = Write("bad.map", MapBytes(cells));
    ASSERT_EQ(RunProgram({"export", clean, Path("good.tmx"), "--tiles", tiles}).status, 0);
    QByteArray truncated = Read("good.tmx");
    // Cutting the end off a good export gives a file that starts out right, so the fault comes to
    // light only after much of it has been read.
    truncated.chop(200);
    Write("truncated.tmx", truncated);
    // The text is no map, Tiled file or picture, so if a command wrote anything to these files the
    // comparison at the end would show it.
    for (const QString name : {"keep.map", "keep.tmx", "keep.png"}) Write(name, "keep");

    const QStringList failing[] = {
        {"import", Path("truncated.tmx"), Path("keep.map")},
        {"export", bad, Path("keep.tmx"), "--tiles", tiles},
        {"export", clean, Path("keep.tmx"), "--tiles", Path("gone.bmp")},
        {"render", clean, Path("keep.png"), "--tiles", clean},
    };
    // The status must be 1, for a failure with the files. A 2 would mean that the arguments were
    // refused and the failure under test was not reached.
    for (const QStringList& arguments : failing)
        EXPECT_EQ(RunProgram(arguments).status, 1) << arguments.join(' ').toStdString();
    for (const QString name : {"keep.map", "keep.tmx", "keep.png"}) EXPECT_EQ(Read(name), "keep") << name.toStdString();
    // A half-written file beside the output would have .quelt in its name and might be hidden, so
    // hidden files are listed too.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Hidden | QDir::Files).filter(".quelt").size(), 0);
}

// No command writes its output over one of its inputs, named as it is or
// reached through a symbolic or a hard link.
TEST_F(QueltMapTest, NoCommandWritesOverItsInputs) {
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    const QString map = Write("m.map", MapBytes(RandomCells(6, 10, 3)));
    const QString tmx = Path("m.tmx");
    ASSERT_EQ(RunProgram({"export", map, tmx, "--tiles", tiles}).status, 0);
    // The bytes are taken before any of the refused commands run, so that the end of the test can
    // compare contents.
    const QByteArray before[] = {Read("tiles.bmp"), Read("m.map"), Read("m.tmx")};
    // The ending of each link is one that its command accepts as output. With a wrong ending the
    // command could be refused for that reason and the test would prove nothing about links.
    ASSERT_TRUE(QFile::link(map, Path("map-link.png")));
    ASSERT_TRUE(QFile::link(tiles, Path("tiles-link.tmj")));
    ASSERT_TRUE(QFile::link(tiles, Path("tiles-link.png")));
    // A hard link is a second name for the same file and has no target to follow, so comparing
    // resolved paths would not reveal it. Only the identity of the file on disk does.
    ASSERT_EQ(::link(tiles.toLocal8Bit().constData(), Path("tiles-hard.bmp").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::link(tmx.toLocal8Bit().constData(), Path("tmx-hard.map").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::link(tiles.toLocal8Bit().constData(), Path("tiles-hard.map").toLocal8Bit().constData()), 0);
    // The second member is the path that the message must name. It is the input as it was given in
    // the arguments, not the link that led to it.
    const struct {
        QStringList arguments;
        QString input;
    } cases[] = {
        {{"render", map, tiles, "--tiles", tiles}, tiles},
        {{"render", map, Path("map-link.png"), "--tiles", tiles}, map},
        {{"render", map, Path("tiles-hard.bmp"), "--tiles", tiles}, tiles},
        {{"export", map, Path("tiles-link.tmj"), "--tiles", tiles}, tiles},
        {{"import", tmx, Path("tmx-hard.map")}, tmx},
        {{"import", tmx, Path("tiles-hard.map"), "--tiles", tiles}, tiles},
        {{"diff", map, map, "--png", Path("map-link.png"), "--tiles", tiles}, map},
        {{"diff", map, map, "--png", Path("tiles-link.png"), "--tiles", tiles}, tiles},
    };
    for (const auto& c : cases) {
        const Outcome run = RunProgram(c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        // Writing over an input is refused as a mistake in the arguments, so the status is 2 and
        // not the 1 of a failed write.
        EXPECT_EQ(run.status, 2) << name << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, " would write its output over its input '" + c.input.toStdString() + "'"))
            << name << "\n"
            << run.err;
    }
    // The status and the message alone would not show that the files were left as they were.
    EXPECT_EQ(Read("tiles.bmp"), before[0]);
    EXPECT_EQ(Read("m.map"), before[1]);
    EXPECT_EQ(Read("m.tmx"), before[2]);
}

// A BMP whose pixel data is shorter than its header says is no tileset: Qt's
// reader alone would take it and draw the missing pixels from whatever
// memory held.
TEST_F(QueltMapTest, ATilesetWithLessPixelDataThanItsHeaderIsRefused) {
    Tileset("tiles.bmp", 10, 3);
    // The header of such a BMP takes 54 bytes, so 1,000 bytes of pixels remain. A full image needs
    // 320 * 3 = 960 bytes a row for 96 rows, which is the 92,160 in the message.
    const QString tiles = Write("short.bmp", Read("tiles.bmp").left(54 + 1000));
    const QString map = Write("m.map", MapBytes(RandomCells(7, 10, 3)));
    // The check has to hold in each of these commands, since all three load the tileset.
    for (const QStringList& arguments :
         {QStringList{"check", map, "--tiles", tiles}, QStringList{"render", map, Path("out.png"), "--tiles", tiles},
          QStringList{"export", map, Path("out.tmx"), "--tiles", tiles}}) {
        const Outcome run = RunProgram(arguments);
        EXPECT_EQ(run.status, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(Contains(run.err,
                             "short.bmp: cannot be used as the tileset: its pixel data is 1000 bytes, "
                             "shorter than the 92160 bytes that its 320 x 96 header needs"))
            << run.err;
    }
    EXPECT_EQ(QDir(folder_.path()).entryList({"out*"}).size(), 0);
}

// On a full disk a render fails and leaves the old output as it was: the new
// file cannot be made beside it, and writing over it in place is refused
// before a byte is written, since the disk has no room for the new content.
TEST_F(QueltMapTest, ARenderOnAFullDiskLeavesTheOldOutput) {
    // Being root may not be enough, for example in a container, so a mount that fails skips the
    // test as well.
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const QString disk = Path("disk");
    QDir(folder_.path()).mkdir("disk");
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", disk}) != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    // Unmounts in its destructor, so the disk is released even when an ASSERT leaves the test
    // early. That happens before the fixture deletes the scratch folder, which could not be
    // removed with a disk still mounted in it.
    struct Unmount {
        QString path;
        ~Unmount() { QProcess::execute("umount", {path}); }
    } unmount{disk};

    // A tileset of noise, so that the render is far larger than the disk.
    QImage noise(320, 96, QImage::Format_RGB32);
    // Noise hardly compresses, so even the PNG far exceeds 256 KiB. The fixed seed keeps the
    // picture the same from run to run.
    std::mt19937 random(8);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random() | 0xFF000000u);
    ASSERT_TRUE(noise.save(Path("noise.bmp"), "BMP"));
    const QString map = Write("m.map", MapBytes(RandomCells(9, 10, 3)));
    // Written while there is still room. Once the disk has been filled, these files could not be
    // made.
    for (const char* name : {"disk/out.png", "disk/out.bmp"}) Write(name, "the old picture");
    {
        // The block around this closes the file before the renders start. A file held open on the
        // disk would also keep it from being unmounted.
        QFile filler(Path("disk/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, '\0');
        // The flush passes each block on to the system at once. Without it a block could wait in
        // QFile's buffer and seem to be written after the disk was full. The loop ends at the
        // first failure.
        while (filler.write(block) == block.size() && filler.flush()) {}
    }
    for (const char* name : {"disk/out.png", "disk/out.bmp"}) {
        const Outcome run = RunProgram({"render", map, Path(name), "--tiles", Path("noise.bmp")});
        EXPECT_EQ(run.status, 1) << name << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, "cannot be written: ")) << run.err;
        // Both formats must leave the old bytes whole, neither emptied nor partly overwritten.
        EXPECT_EQ(Read(name), "the old picture") << name;
    }
    // The exact list of names, hidden ones included, shows that no partial file stays behind to
    // take up room.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "out.bmp", "out.png"}));
}

TEST_F(QueltMapTest, AnOutputThatIsAFolderOrInAMissingFolderIsRefused) {
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    const QString clean = Write("clean.map", MapBytes(RandomCells(3, 10, 3)));
    // The import cases need an input that is in order, so that the output is the only thing that
    // can be wrong.
    ASSERT_EQ(RunProgram({"export", clean, Path("good.tmj"), "--tiles", tiles}).status, 0);
    // Each folder has an ending that its command accepts, so the command gets past the check of
    // the name and fails on the folder itself.
    QDir(folder_.path()).mkdir("folder.tmx");
    QDir(folder_.path()).mkdir("folder.map");
    QDir(folder_.path()).mkdir("folder.png");
    const QStringList cases[] = {
        {"export", clean, Path("folder.tmx"), "--tiles", tiles},
        {"export", clean, Path("missing/out.tmx"), "--tiles", tiles},
        {"import", Path("good.tmj"), Path("folder.map")},
        {"import", Path("good.tmj"), Path("missing/out.map")},
        {"render", clean, Path("folder.png"), "--tiles", tiles},
        {"render", clean, Path("missing/out.png"), "--tiles", tiles},
    };
    for (const QStringList& arguments : cases) {
        const Outcome run = RunProgram(arguments);
        EXPECT_EQ(run.status, 1) << arguments.join(' ').toStdString();
        // In each case the third argument, arguments[2], is the output, so the message must name
        // that path and not one of the inputs.
        EXPECT_TRUE(Contains(run.err, arguments[2].toStdString() + ": cannot be written: ")) << run.err;
    }
    // A missing folder is reported and not created.
    EXPECT_FALSE(QDir(Path("missing")).exists());
}

TEST_F(QueltMapTest, RendersTheWholeMapWithoutADisplay) {
    const QString tiles = Tileset("tiles.bmp", 10, 3);
    const QString clean = Write("clean.map", MapBytes(RandomCells(5, 10, 3)));
    // The ending of the output name alone picks the format, and the size must be the same in both:
    // 93 * 32 by 65 * 32 pixels.
    for (const char* format : {"png", "bmp"}) {
        const QString out = Path(QString("whole.") + format);
        const Outcome run = RunProgram({"render", clean, out, "--tiles", tiles});
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage image(out);
        EXPECT_EQ(image.size(), QSize(2976, 2080)) << format;
    }
}

// Every cell of a render read back by Qt is its tile, or transparent when it
// is empty: with a tileset of few colours (a palette PNG with a tRNS entry)
// and of many (RGBA).
TEST_F(QueltMapTest, ARenderedPngHoldsEveryCellsTile) {
    const std::vector<Cell> cells = RandomCells(10, 10, 3);
    const QString map = Write("m.map", MapBytes(cells));
    // The remainder by 12 leaves only 12 colours, few enough for a palette. The values stay below
    // 2^24, so the second remainder changes nothing, and the first row alone has 320 different
    // colours, more than a palette of 256 can hold.
    for (const int colours : {12, 1 << 24}) {
        QImage tiles(320, 96, QImage::Format_RGB32);
        for (int y = 0; y < tiles.height(); ++y)
            for (int x = 0; x < tiles.width(); ++x)
                tiles.setPixel(x, y, 0xFF000000u | static_cast<uint32_t>((x * 131 + y * 7919 + x * y) % colours));
        ASSERT_TRUE(tiles.save(Path("tiles.bmp"), "BMP"));
        const Outcome run = RunProgram({"render", map, Path("out.png"), "--tiles", Path("tiles.bmp")});
        ASSERT_EQ(run.status, 0) << run.err;
        // Brings both kinds of PNG into one form with alpha, so that a single comparison serves
        // them.
        const QImage image = QImage(Path("out.png")).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(2976, 2080));
        // The picture has 6,190,080 pixels. Counting the wrong ones gives one clear result, where
        // a check for each could print millions of lines.
        int wrong = 0;
        for (int row = 0; row < 65; ++row)
            for (int column = 0; column < 93; ++column) {
                const Cell& cell = cells[static_cast<std::size_t>(column + 93 * row)];
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) {
                        // A cell holds the position of its tile in the tileset in pixels, so {64,
                        // 32, 1} shows pixel (64 + x, 32 + y) there. An empty cell must be 0, with
                        // no alpha and no leftover colour.
                        const QRgb expected = cell.used ? tiles.pixel(cell.x + x, cell.y + y) : 0;
                        wrong += image.pixel(column * 32 + x, row * 32 + y) != expected;
                    }
            }
        EXPECT_EQ(wrong, 0) << colours << " colours";
    }
}

// An external tileset is found beside the map, not in the current folder.
TEST_F(QueltMapTest, ImportsATiledMapWithAnExternalTilesetBesideIt) {
    QDir(folder_.path()).mkdir("maps");
    // The formats are crossed on purpose: the JSON map uses the XML tileset and the XML map uses
    // the JSON one, so each reader has to hand over to the other.
    for (const char* name : {"tiled_external_tsx.tmj", "Tiles.tsx", "tiled_external_tsj.tmx", "Tiles.tsj"})
        ASSERT_TRUE(QFile::copy(QString(QUELT_TILED_FIXTURES "/") + name, Path(QString("maps/") + name)));
    ASSERT_EQ(RunProgram({"import", Path("maps/tiled_external_tsx.tmj"), Path("a.map")}).status, 0);
    ASSERT_EQ(RunProgram({"import", Path("maps/tiled_external_tsj.tmx"), Path("b.map")}).status, 0);
    EXPECT_EQ(Read("a.map").size(), 36270);
    // The fixtures must import to the same map, which shows that neither the format of the map nor
    // that of the tileset affects the result.
    EXPECT_EQ(Read("a.map"), Read("b.map"));
    // With the tileset gone from the folder the same import must fail. This shows that the first
    // run really read that file.
    QFile::remove(Path("maps/Tiles.tsx"));
    const Outcome run = RunProgram({"import", Path("maps/tiled_external_tsx.tmj"), Path("c.map")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(
        run.err, "tiled_external_tsx.tmj: not imported: the tileset file Tiles.tsx cannot be read: no such file"))
        << run.err;
}

// TILESET defaults to Tiles.bmp in the executable's own folder, wherever the
// program is started from.
TEST_F(QueltMapTest, TheDefaultTilesetLiesBesideTheExecutable) {
    // Works on a copy of the program in a folder of its own, so the test decides which Tiles.bmp
    // lies beside it.
    QDir(folder_.path()).mkdir("program");
    const QString program = Path("program/quelt-map");
    // QFile::copy carries the permissions over, so the copy can be run.
    ASSERT_TRUE(QFile::copy(QUELT_MAP_BINARY, program));
    // A tileset of one tile makes (0, 0) the only valid position, which a larger tileset picked up
    // from elsewhere would not do.
    Tileset("program/Tiles.bmp", 1, 1);
    std::vector<Cell> cells(93 * 65);
    cells[0] = {0, 0, 1};
    // No --tiles is given, so status 0 needs the default tileset to be found and to hold tile (0,
    // 0).
    EXPECT_EQ(RunProgram({"check", Write("one.map", MapBytes(cells))}, program).status, 0);
    cells[1] = {32, 0, 1};
    const Outcome run = RunProgram({"check", Write("two.map", MapBytes(cells))}, program);
    EXPECT_EQ(run.status, 1);
    // The size "32 x 32" in the message identifies the tileset that was used as the one written
    // beside the copy.
    EXPECT_TRUE(Contains(run.err, "two.map: column 1, row 0: tile (32, 0) lies outside the 32 x 32 tileset"))
        << run.err;
}

}  // namespace
