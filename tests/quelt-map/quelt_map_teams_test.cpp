// quelt-map's commands for maps kept in git and shared by a team: diff, show
// (with real git as its textconv), replace across many maps, check --json,
// and the command table as --help and argument checking see it.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/quelt-map/map_bytes.h"
#include "tests/quelt-map/run_raw.h"

namespace {

using quelt::testing::Cell;
using quelt::testing::MapBytes;
using quelt::testing::RunRaw;

using Cells = std::vector<Cell>;

// The grid is 93 columns by 65 rows, or 6,045 cells. At three 16-bit numbers each they make the
// 36,270 bytes that the tests below expect of a whole map. Value initialisation leaves each cell
// all zero, which is the empty cell.
Cells EmptyCells() { return Cells(93 * 65); }
// Cells lie row after row, so column 5 of row 3 is index 5 + 3 * 93 = 284 and the last cell, (92,
// 64), is 6,044. Nothing checks the range: column 93 would land on the next row's first cell.
Cell& At(Cells& cells, int column, int row) { return cells[static_cast<size_t>(column + row * 93)]; }

// An empty part is found in any text, so a table row that expects "" puts no demand on the text it
// is matched with.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// GoogleTest builds a new fixture object for each test, so no test sees the files of another and
// the same names can be used again.
class QueltMapTeamsTest : public testing::Test {
protected:
    // Only joins the names and does not look at the disk, which is why the tests can also use it
    // for files that must be missing, such as gone.map.
    std::string Path(const std::string& name) const {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }
    // Opening for writing empties a file that is already there, so writing a name again replaces
    // it. The file is closed on return, before any program reads it. Folders in the name must
    // exist already.
    std::string Write(const std::string& name, const QByteArray& bytes) const {
        QFile file(QString::fromStdString(Path(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }
    // A missing file gives a marker instead of no bytes, so a lost file cannot pass for an empty
    // one and shows up by name in a failed comparison.
    QByteArray Read(const std::string& name) const {
        QFile file(QString::fromStdString(Path(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A tileset of `columns` x 1 tiles, tile i filled with a colour of its own.
    std::string Tileset(int columns) const {
        // Tile 0 is (0, 200, 90), tile 1 is (40, 160, 90) and tile 2 is (80, 120, 90). Red and
        // green stay within 0 to 255 for up to six columns.
        QImage image(columns * 32, 32, QImage::Format_RGB32);
        for (int i = 0; i < columns; ++i)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) image.setPixel(i * 32 + x, y, qRgb(40 * i, 200 - 40 * i, 90));
        // The helper returns a value, so it has to use EXPECT: the ASSERT macros return without
        // one and would not compile here. The same holds for Write.
        EXPECT_TRUE(image.save(QString::fromStdString(Path("tiles.bmp")), "BMP"));
        return Path("tiles.bmp");
    }
    // Tests that need RunRaw's further parameters, as the one with a read-only map does, call it
    // directly with the same folder.
    quelt::testing::RawOutcome Run(const std::vector<std::string>& arguments) const {
        return RunRaw(arguments, folder_.path().toStdString());
    }

    // Its destructor deletes the folder with everything in it, so maps, pictures and the git
    // repository need no cleaning up, even when an ASSERT leaves a test early.
    QTemporaryDir folder_;
};

// Three forms are told apart: an all-zero cell is a dot, a cell whose third number is 1 is its x,y
// pair, and anything else is written out in brackets with all three numbers. So {64, 0, 0} is not
// shown as empty.
TEST_F(QueltMapTeamsTest, ShowGivesEveryKindOfCellItsToken) {
    const struct {
        Cell cell;
        const char* token;
    } cases[] = {
        {{0, 0, 0}, "."},           {{0, 0, 1}, "0,0"},       {{288, 64, 1}, "288,64"},
        {{-32, 7, 1}, "-32,7"},     {{64, 0, 0}, "[64,0,0]"}, {{0, 0, 2}, "[0,0,2]"},
        {{32, 0, -1}, "[32,0,-1]"}, {{0, 32, 0}, "[0,32,0]"}, {{32767, -32768, 1}, "32767,-32768"},
    };
    // The cases sit side by side in row 7, columns 0 to 8, so one run covers them all and also
    // shows that tokens of different lengths stay separated.
    Cells cells = EmptyCells();
    for (size_t i = 0; i < std::size(cases); ++i) At(cells, static_cast<int>(i), 7) = cases[i].cell;
    const auto run = Run({"show", Write("m.map", MapBytes(cells))});
    ASSERT_EQ(run.status, 0) << run.err;
    // The output ends in a newline, and skipping empty parts drops the piece after it, which would
    // otherwise be a 66th line.
    const QStringList lines = QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 65);
    for (int row = 0; row < 65; ++row) {
        const QStringList tokens = lines[row].split(' ', Qt::SkipEmptyParts);
        // The row number and 93 cells make 94 tokens. This has to be an ASSERT, since the loop
        // below indexes up to tokens[93].
        ASSERT_EQ(tokens.size(), 94) << row;
        EXPECT_EQ(tokens[0].toInt(), row);
        // Splitting on spaces has already dropped the padding from tokens[0], so the width is
        // checked on the raw line: row 7 must start with " 7" and row 12 with "12".
        EXPECT_EQ(lines[row].left(2), QString("%1").arg(row, 2)) << "row numbers are two places wide";
        for (int column = 0; column < 93; ++column) {
            // The column test also keeps cases[column] below within the table, since it is read
            // only where listed is true.
            const bool listed = row == 7 && column < static_cast<int>(std::size(cases));
            EXPECT_EQ(tokens[column + 1].toStdString(), listed ? cases[column].token : ".") << column << ", " << row;
        }
    }
    // A file of the wrong size is shown as the editor loads it, with a note.
    const auto shortMap = Run({"show", Write("short.map", MapBytes({{32, 0, 1}}))});
    EXPECT_EQ(shortMap.status, 0);
    // The eight characters are the padded row number, a space, the token and one more space. The
    // last one shows that the row goes on with cells that the file lacks.
    EXPECT_EQ(shortMap.out.substr(0, 8), " 0 32,0 ");
    EXPECT_TRUE(Contains(shortMap.err, "short.map: the file is 6 bytes, not 36,270")) << shortMap.err;
    // A missing file gives 1 here but 2 in diff, where 1 already means that the maps differ.
    EXPECT_EQ(Run({"show", Path("gone.map")}).status, 1);
}

// Status 0 means equal and 1 means different, while 2 covers both wrong arguments and files that
// cannot be used, so a script can tell a difference from a failure.
TEST_F(QueltMapTeamsTest, DiffListsEveryDifferingCellWithTheExitStatusOfDiff) {
    Cells before = EmptyCells();
    At(before, 0, 0) = {32, 0, 1};
    At(before, 92, 64) = {64, 0, 1};
    // Starting from a copy makes the four edits below the only differences. They are listed by row
    // and then by column, whatever order they are made in here.
    Cells after = before;
    At(after, 0, 0) = {};
    At(after, 5, 3) = {32, 0, 1};
    At(after, 92, 64) = {64, 0, 2};
    At(after, 10, 10) = {64, 0, 0};  // drawn as empty, but the file differs
    const std::string a = Write("a.map", MapBytes(before)), b = Write("b.map", MapBytes(after));
    // The same bytes under a second name show that "0 cells differ" comes from comparing contents
    // and not from seeing the same path twice.
    const std::string aCopy = Write("a-copy.map", MapBytes(before));
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out, err;
    } cases[] = {
        {{"diff", a, aCopy}, 0, "0 cells differ\n", ""},
        {{"diff", a, a}, 0, "0 cells differ\n", ""},
        {{"diff", a, b},
         1,
         "column 0, row 0: 32,0 -> .\ncolumn 5, row 3: . -> 32,0\ncolumn 10, row 10: . -> [64,0,0]\n"
         "column 92, row 64: 64,0 -> [64,0,2]\n4 cells differ\n",
         ""},
        {{"diff", b, a}, 1, "column 0, row 0: . -> 32,0\n", ""},
        {{"diff", a, Path("gone.map")}, 2, "", "gone.map: cannot be read: no such file"},
        {{"diff", a}, 2, "", "diff takes two files, not 1"},
        {{"diff", a, b, "--png", Path("out.bmp")}, 2, "", "diff --png writes .png"},
        {{"diff", a, b, "--png", Path("out.png"), "--tiles", Path("gone.bmp")}, 2, "", "gone.bmp: cannot be used"},
        {{"diff", a, b, "--lossy"}, 2, "", "diff takes no --lossy"},
    };
    for (const auto& c : cases) {
        const auto run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[1] << " " << c.arguments.back() << "\n" << run.err;
        // The expected text is compared with the start of the output only, so the reversed diff
        // needs to give just its first line, which shows that old and new have changed places.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        EXPECT_TRUE(Contains(run.err, c.err)) << run.err;
    }
    // The case that names out.png fails on its missing tileset, and a failed diff must not leave a
    // picture behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("out.png"))));
}

// The frame lies inside the changed cell: offsets 0 and 1 from its edge are black and offset 2 is
// white. Neighbours therefore keep all of their own pixels, which the last three samples check.
TEST_F(QueltMapTeamsTest, DiffDrawsTheNewMapWithEveryChangedCellFramed) {
    const std::string tiles = Tileset(3);
    Cells before = EmptyCells();
    // Filling the whole map with tile 1 gives each neighbour a known colour, and leaves the
    // emptied cell as the only one that can be transparent.
    for (Cell& cell : before) cell = {32, 0, 1};
    Cells after = before;
    At(after, 4, 2) = {64, 0, 1};
    At(after, 5, 2) = {};
    const auto run = Run({"diff", Write("a.map", MapBytes(before)), Write("b.map", MapBytes(after)), "--png",
                          Path("review.png"), "--tiles", tiles});
    // Status 1 is the good result here, since the maps differ. Drawing the picture does not change
    // the meaning of the status.
    ASSERT_EQ(run.status, 1) << run.err;
    const QImage review(QString::fromStdString(Path("review.png")));
    // 93 * 32 = 2,976 and 65 * 32 = 2,080. Stopping here keeps a picture that failed to load, and
    // so has no pixels, from being sampled below.
    ASSERT_EQ(review.size(), QSize(2976, 2080));
    const QImage tileset(QString::fromStdString(tiles));
    // Each tile is a single colour, so its middle pixel stands for all of it. Reading it back from
    // the saved file compares the picture with what the program itself was given.
    const auto tile = [&](int index) { return tileset.pixel(index * 32 + 16, 16); };
    const struct {
        int x, y;
        QRgb colour;
    } pixels[] = {
        // the changed cell (4, 2): black outside, white inside, the new tile in the middle
        {4 * 32, 2 * 32, qRgb(0, 0, 0)},
        {4 * 32 + 31, 2 * 32 + 1, qRgb(0, 0, 0)},
        {4 * 32 + 2, 2 * 32 + 10, qRgb(255, 255, 255)},
        {4 * 32 + 16, 2 * 32 + 16, tile(2)},
        // the emptied cell (5, 2): framed, transparent within
        {5 * 32, 2 * 32 + 16, qRgb(0, 0, 0)},
        {5 * 32 + 16, 2 * 32 + 16, qRgba(0, 0, 0, 0)},
        // unchanged cells around them keep their tile to the edge
        {3 * 32 + 31, 2 * 32, tile(1)},
        {4 * 32, 3 * 32, tile(1)},
        {6 * 32, 2 * 32 + 16, tile(1)},
    };
    // The comparison includes alpha: qRgb(0, 0, 0) is opaque black while qRgba(0, 0, 0, 0) is
    // transparent, so a black fill in the emptied cell would not pass.
    for (const auto& p : pixels) EXPECT_EQ(review.pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

// show as git's textconv: git diff and git log -p print the changed row.
TEST_F(QueltMapTeamsTest, GitDiffShowsTheChangedRowAsText) {
    const QString git = QStandardPaths::findExecutable("git");
    ASSERT_FALSE(git.isEmpty()) << "git is needed (tools/setup.sh installs it)";
    const QString repository = folder_.filePath("repo");
    ASSERT_TRUE(QDir().mkpath(repository));
    // Arguments go to git as a list without a shell, so nothing needs quoting. Plain git diff
    // exits with 0 even when it prints changes, which is why one check for 0 serves all the calls.
    const auto runGit = [&](const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With HOME in the scratch folder and the system file switched off, the settings in a
        // developer's own ~/.gitconfig or in the machine's git configuration cannot change the
        // output.
        environment.insert("HOME", folder_.path());
        environment.insert("GIT_CONFIG_NOSYSTEM", "1");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(repository);
        // The -c options must stand before the subcommand. Without a name and an e-mail address
        // git could refuse to commit, since the new HOME holds neither.
        process.start(git, QStringList{"-c", "user.name=Test", "-c", "user.email=test@example.org"} + arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << arguments.join(' ').toStdString() << "\n"
                                         << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    };
    runGit({"init", "-q"});
    // Git adds the name of the file to convert to the end of this command, so it has to stop right
    // after show. It is stored in the repository's own configuration, where diff and log both find
    // it.
    runGit({"config", "diff.quelt.textconv", QString(QUELT_MAP_BINARY) + " show"});
    // The name after diff= must be the one in the diff.quelt.textconv key. This line is what ties
    // .map files to that converter.
    Write("repo/.gitattributes", "*.map diff=quelt\n");
    Cells cells = EmptyCells();
    At(cells, 3, 12) = {32, 0, 1};
    Write("repo/castle.map", MapBytes(cells));
    runGit({"add", "."});
    runGit({"commit", "-q", "-m", "castle"});
    // Changed after the commit and not staged, so that plain git diff compares this version with
    // the committed one.
    At(cells, 40, 12) = {64, 32, 1};
    Write("repo/castle.map", MapBytes(cells));

    const std::string diff = runGit({"diff"});
    // Row number 12, three empty cells and the tile in column 3. The loop adds columns 4 to 92 to
    // both rows, which then differ in column 40 alone.
    std::string oldRow = "12 . . . 32,0", newRow = oldRow;
    for (int column = 4; column < 93; ++column) {
        oldRow += " .";
        newRow += column == 40 ? " 64,32" : " .";
    }
    // The newlines at both ends pin complete lines, and the new row must follow straight after the
    // old one, as it does when a single line changes.
    EXPECT_TRUE(Contains(diff, "\n-" + oldRow + "\n+" + newRow + "\n")) << diff;
    // This is what git prints for a binary file that it has no converter for.
    EXPECT_FALSE(Contains(diff, "Binary files")) << diff;
    // Row 11 may appear as context, but then its line starts with a space. A minus sign would mean
    // that it too had changed.
    EXPECT_FALSE(Contains(diff, "\n-11 ")) << "only the changed row differs:\n" << diff;
    runGit({"commit", "-q", "-a", "-m", "tower"});
    EXPECT_TRUE(Contains(runGit({"log", "-p", "-1"}), "\n+" + newRow + "\n"));
}

// Each pair is matched against the cell as it was before the run. Applied one after the other, the
// pairs of the swap would turn 0,0 into 32,0 and then straight back.
TEST_F(QueltMapTeamsTest, ReplaceRemapsAllPairsAtOnceAndWritesOnlyChangedMaps) {
    Cells start = EmptyCells();
    At(start, 0, 0) = {0, 0, 1};
    At(start, 1, 0) = {32, 0, 1};
    At(start, 2, 0) = {64, 0, 1};
    At(start, 3, 0) = {32, 0, 2};   // a raw cell is no match for tile 32,0
    At(start, 4, 0) = {32, 32, 1};  // neither is another tile
    // Builds an expected file from the start map, with each change given as a column of row 0 and
    // its new cell. Cells that are not named must come out as they were.
    const auto with = [&](std::initializer_list<std::pair<int, Cell>> changes) {
        Cells cells = start;
        for (const auto& [column, cell] : changes) At(cells, column, 0) = cell;
        return MapBytes(cells);
    };
    // The count is of cells whose bytes change, not of matches: 32,0=32,0 matches column 1 but
    // counts 0. The swap counts 2, as the cell in column 3 is left alone.
    const struct {
        std::vector<std::string> tiles;
        int changed;
        QByteArray result;
    } cases[] = {
        {{"0,0=32,0", "32,0=0,0"}, 2, with({{0, {32, 0, 1}}, {1, {0, 0, 1}}})},  // a swap
        {{"0,0=32,0", "32,0=64,0", "64,0=0,0"}, 3, with({{0, {32, 0, 1}}, {1, {64, 0, 1}}, {2, {0, 0, 1}}})},
        {{"32,0=empty"}, 1, with({{1, {}}})},
        {{"96,0=0,0"}, 0, MapBytes(start)},
        {{"32,0=32,0"}, 0, MapBytes(start)},
    };
    for (const auto& c : cases) {
        for (const std::string dryRun : {"", "--dry-run"}) {
            // Written afresh in each round, because the round before may have changed it.
            const std::string map = Write("m.map", MapBytes(start));
            struct stat before {};
            ASSERT_EQ(stat(map.c_str(), &before), 0);
            std::vector<std::string> arguments{"replace", map};
            for (const std::string& tile : c.tiles) arguments.insert(arguments.end(), {"--tile", tile});
            if (!dryRun.empty()) arguments.push_back(dryRun);
            const auto run = Run(arguments);
            const std::string name = c.tiles.front() + " " + dryRun;
            ASSERT_EQ(run.status, 0) << name << "\n" << run.err;
            // A dry run must report the same count as a real one. Only the count 1 takes the
            // singular, so no change reads "0 cells changed".
            EXPECT_EQ(run.out,
                      map + ": " + std::to_string(c.changed) + (c.changed == 1 ? " cell" : " cells") + " changed\n")
                << name;
            EXPECT_EQ(Read("m.map"), dryRun.empty() ? c.result : MapBytes(start)) << name;
            struct stat after {};
            ASSERT_EQ(stat(map.c_str(), &after), 0);
            // Written through a new file and a rename, or not at all.
            EXPECT_EQ(after.st_ino == before.st_ino, !dryRun.empty() || c.changed == 0) << name;
        }
    }
}

// The bad map stands between two good ones, so the program has one good map behind it and one
// ahead when it meets the bad one. Neither may be changed.
TEST_F(QueltMapTeamsTest, ReplaceWritesNothingUnlessEveryMapCanBeReadAndWritten) {
    Cells cells = EmptyCells();
    At(cells, 7, 7) = {32, 0, 1};
    const QByteArray map = MapBytes(cells);
    const std::string good1 = Write("good1.map", map), good2 = Write("good2.map", map);
    // One cell too few and one byte too many. Here a wrong size is an error, whereas show accepts
    // such a map with a note.
    const std::string shortMap = Write("short.map", map.left(36264)), longMap = Write("long.map", map + "x");
    QDir(folder_.path()).mkdir("folder.map");
    const struct {
        std::string bad;
        std::string message;
    } cases[] = {
        {Path("gone.map"), "gone.map: cannot be read: no such file"},
        {shortMap, "short.map: the file is 36,264 bytes, not 36,270"},
        {longMap, "long.map: the file is 36,271 bytes, not 36,270"},
        {Path("folder.map"), "folder.map: cannot be read: it is a folder"},
    };
    for (const auto& c : cases) {
        const auto run = Run({"replace", good1, c.bad, good2, "--tile", "32,0=64,0"});
        EXPECT_EQ(run.status, 1) << c.bad;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_TRUE(Contains(run.err, "quelt-map: replace: no file was written")) << run.err;
        // No count is printed for good1.map either, as it would report a change that was not made.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Read("good1.map"), map);
        EXPECT_EQ(Read("good2.map"), map);
    }
    // Mistakes in the arguments give 2 where bad files give 1. "empty" is accepted only after the
    // equals sign, 40000 is above the 16-bit limit of 32,767, and a second target for 0,0 would be
    // ambiguous.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } usage[] = {
        {{"replace", good1}, "replace needs at least one --tile FROM=TO"},
        {{"replace", "--tile", "0,0=32,0"}, "replace takes at least one file, not 0"},
        {{"replace", good1, "--tile", "empty=0,0"}, "--tile takes FROM=TO"},
        {{"replace", good1, "--tile", "0,0"}, "--tile takes FROM=TO"},
        {{"replace", good1, "--tile", "0,0=32"}, "--tile takes FROM=TO"},
        {{"replace", good1, "--tile", "0,0=40000,0"}, "--tile takes FROM=TO"},
        {{"replace", good1, "--tile", "0,0=32,0", "--tile", "0,0=64,0"}, "--tile 0,0 is given more than once"},
        {{"replace", good1, "--tile", "0,0=32,0", "--dry-run=yes"}, "--dry-run takes no value"},
    };
    for (const auto& c : usage) {
        const auto run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    }
    EXPECT_EQ(Read("good1.map"), map);
    // The Hidden flag is needed to see names that start with a dot. No file with .quelt in its
    // name may be left over from the refused runs.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Hidden | QDir::Files).filter(".quelt").size(), 0);
}

// A map that cannot be written stops the run before any map is written; a
// map that is written keeps its permissions. Run as nobody, since root may
// write any file.
TEST_F(QueltMapTeamsTest, AReadOnlyMapStopsReplaceAndPermissionsAreKept) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run quelt-map as nobody";
    // A temporary folder is open to its owner alone, so nobody could not reach the maps in it at
    // all. Write permission on the folder also lets that user create and rename files there.
    ASSERT_EQ(chmod(folder_.path().toLocal8Bit().constData(), 0777), 0);
    Cells cells = EmptyCells();
    At(cells, 7, 7) = {32, 0, 1};
    const QByteArray map = MapBytes(cells);
    const std::string writable = Write("writable.map", map), locked = Write("locked.map", map);
    // Others need the last 6 so that nobody may write. The mode also differs from the 0644 of a
    // usual umask, so the check at the end can tell a kept mode from a fresh one.
    ASSERT_EQ(chmod(writable.c_str(), 0646), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    const std::string scratch = folder_.path().toStdString();
    auto run = RunRaw({"replace", writable, locked, "--tile", "32,0=64,0"}, scratch, nullptr, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "locked.map: cannot be written: it cannot be opened for writing: Permission denied"))
        << run.err;
    // The writable map comes first in the arguments, so this fails if maps are written before all
    // of them have been tried.
    EXPECT_EQ(Read("writable.map"), map);
    EXPECT_EQ(Read("locked.map"), map);
    // A dry run writes nothing, so a read-only map is no obstacle to it.
    run = RunRaw({"replace", writable, locked, "--tile", "32,0=64,0", "--dry-run"}, scratch, nullptr, true);
    EXPECT_EQ(run.status, 0) << run.err;

    run = RunRaw({"replace", writable, "--tile", "32,0=64,0"}, scratch, nullptr, true);
    EXPECT_EQ(run.status, 0) << run.err;
    At(cells, 7, 7) = {64, 0, 1};
    EXPECT_EQ(Read("writable.map"), MapBytes(cells));
    struct stat info {};
    ASSERT_EQ(stat(writable.c_str(), &info), 0);
    // The mask removes the file type from st_mode and leaves the permission bits together with the
    // set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0646u);
    // Root made the file, and a new file made by nobody would belong to nobody. So this run cannot
    // have swapped in a file of its own, as the renames in the replace test above do.
    EXPECT_EQ(info.st_uid, 0u) << "the owner is kept";
}

// The full map has 17 used cells, since a Used of 2 counts and the 0 at (7, 7) does not. They name
// 15 tiles, as 32,0 occurs three times. The problems are 12 cells off the grid, the 2, the 0 that
// names a tile and the tile outside.
TEST_F(QueltMapTeamsTest, CheckJsonIsOneObjectPerMapThatAJsonParserReads) {
    const std::string tiles = Tileset(3);
    Cells cells = EmptyCells();
    At(cells, 0, 0) = {0, 0, 1};
    At(cells, 1, 0) = {32, 0, 1};
    At(cells, 2, 0) = {32, 0, 1};
    At(cells, 5, 3) = {32, 0, 2};
    At(cells, 7, 7) = {64, 0, 0};
    At(cells, 92, 64) = {96, 0, 1};
    for (int i = 0; i < 12; ++i) At(cells, i, 20) = {static_cast<int16_t>(i + 1), 0, 1};  // more than check lists
    const struct {
        QByteArray bytes;
        int status;
        int used, distinct, problems;
        qint64 size;
    } cases[] = {
        {MapBytes(EmptyCells()), 0, 0, 0, 0, 36270},
        {MapBytes(cells), 1, 17, 15, 15, 36270},
        {MapBytes(cells).left(12), 1, 2, 2, 0, 12},
    };
    for (const auto& c : cases) {
        const auto run = Run({"check", Write("m.map", c.bytes), "--tiles", tiles, "--json"});
        EXPECT_EQ(run.status, c.status) << run.err;
        // Exactly one newline means one line per map, so the output for several maps can be read
        // line by line.
        ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
        const QJsonObject report = document.object();
        EXPECT_EQ(report["file"].toString().toStdString(), Path("m.map"));
        // The size is that of the file itself: the map cut to two cells reports 12. That case
        // fails for its size alone, with no problem cells.
        EXPECT_EQ(report["size"].toInteger(), c.size);
        EXPECT_EQ(report["usedCells"].toInt(), c.used);
        EXPECT_EQ(report["distinctTiles"].toInt(), c.distinct);
        EXPECT_EQ(report["problemCells"].toArray().size(), c.problems);
    }
    // Run again because the loop's last case left only 12 bytes in m.map.
    const auto run = Run({"check", Write("m.map", MapBytes(cells)), "--tiles", tiles, "--json"});
    const QJsonArray problems = QJsonDocument::fromJson(QByteArray::fromStdString(run.out))["problemCells"].toArray();
    ASSERT_EQ(problems.size(), 15);
    // Problems come in map order, row by row: (5, 3), (7, 7), the twelve in row 20 as numbers 2 to
    // 13, and (92, 64) as number 14.
    const QJsonObject first = problems[0].toObject();
    EXPECT_EQ(first["column"].toInt(), 5);
    EXPECT_EQ(first["row"].toInt(), 3);
    EXPECT_EQ(first["tileX"].toInt(), 32);
    EXPECT_EQ(first["tileY"].toInt(), 0);
    EXPECT_EQ(first["used"].toInt(), 2);
    EXPECT_EQ(first["reason"].toString(), "Used is 2, not 0 or 1");
    EXPECT_EQ(problems[1].toObject()["reason"].toString(), "empty cell (Used 0) that names tile (64, 0)");
    // Three tiles make the tileset 96 pixels wide, so the last valid x is 64 and 96 is the first
    // one outside.
    EXPECT_EQ(problems[14].toObject()["reason"].toString(), "tile (96, 0) lies outside the 96 x 32 tileset");
}

// Every command of the table is named by --help, with its usage line.
TEST_F(QueltMapTeamsTest, HelpNamesEveryCommand) {
    const auto run = Run({"--help"});
    ASSERT_EQ(run.status, 0);
    // Each usage is matched as a whole line, from its two-space indent to the newline, so adding
    // an option to a command means changing this list too.
    for (const char* usage :
         {"quelt-map check MAP [--tiles TILESET] [--json] [--terrain]", "quelt-map render MAP OUT.png|OUT.bmp [--tiles TILESET]",
          "quelt-map export MAP OUT.tmx|OUT.tmj [--tiles TILESET] [--lossy]", "quelt-map import IN.tmx|IN.tmj OUT.map [--tiles TILESET] [--pad] [--crop]",
          "quelt-map diff A.map B.map [--png OUT.png] [--tiles TILESET]", "quelt-map show MAP",
          "quelt-map replace MAP... --tile FROM=TO [--tile FROM=TO ...] [--dry-run]",
          "quelt-map tileset IN.png|IN.bmp|IN.gif|IN.tsx|IN.tsj OUT.bmp [--tile-size N] [--margin M] [--spacing S] "
          "[--background COLOUR]",
          "quelt-map recover [--latest OUT.map]", "quelt-map terrain fix IN OUT [--tiles TILESET]"})
        EXPECT_TRUE(Contains(run.out, std::string("\n  ") + usage + "\n")) << usage << "\n" << run.out;
    // The space after each option means that text must follow it, so an option that stands only at
    // the end of a usage line does not count.
    for (const char* option : {"--tiles TILESET", "--lossy", "--json", "--png OUT.png", "--tile FROM=TO", "--dry-run", "--pad", "--crop",
                               "--tile-size N", "--margin M", "--spacing S", "--background COLOUR", "--latest OUT.map",
                               "--terrain"})
        EXPECT_TRUE(Contains(run.out, std::string("\n  ") + option + " ")) << option;
}

}  // namespace
