// Faults of quelt-map found from outside, as a hostile user would try them:
// file names in no text encoding, output that stdout cannot take, and Tiled
// files shaped to exhaust memory.
#include <sys/stat.h>

#include <array>
#include <csignal>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/quelt-map/run_raw.h"
#include "tests/support/sanitizers.h"

namespace {

using quelt::testing::RunRaw;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class QueltMapFaultsTest : public testing::Test {
protected:
    // Paths as bytes: Qt's file classes would take them as UTF-8.
    std::string Path(const std::string& name) const { return folder_.path().toStdString() + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        FILE* file = std::fopen(Path(name).c_str(), "wb");
        EXPECT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return Path(name);
    }
    std::string Read(const std::string& name) const { return quelt::testing::ReadWhole(Path(name)); }
    bool Exists(const std::string& name) const {
        struct stat info {};
        return stat(Path(name).c_str(), &info) == 0;
    }
    quelt::testing::RawOutcome Run(const std::vector<std::string>& arguments, const char* stdoutPath = nullptr) const {
        return RunRaw(arguments, folder_.path().toStdString(), stdoutPath);
    }
    std::string Tileset() const {
        // A 64 x 32 BMP, two tiles, written by hand: 24-bit rows bottom-up.
        std::string bmp = "BM";
        const auto put = [&bmp](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        put(54 + 64 * 32 * 3, 4), put(0, 4), put(54, 4), put(40, 4), put(64, 4), put(32, 4), put(1, 2), put(24, 2);
        put(0, 4), put(64 * 32 * 3, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
        bmp += std::string(64 * 32 * 3, '\x60');
        return Write("tiles.bmp", bmp);
    }

    QTemporaryDir folder_;
};

// Runs quelt-map with stdout a pipe whose reader has already gone, as
// `| head -1` leaves it once head has its line, and with SIGPIPE as a
// shell's commands get it.
quelt::testing::RawOutcome RunIntoClosedPipe(const std::vector<std::string>& arguments, const std::string& scratch) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    close(ends[0]);
    const std::string errPath = scratch + "/.run-stderr";
    std::vector<std::string> copies = arguments;
    std::string program = QUELT_MAP_BINARY;
    std::vector<char*> argv{program.data()};
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (err < 0 || dup2(ends[1], 1) < 0 || dup2(err, 2) < 0) _exit(126);
        std::signal(SIGPIPE, SIG_DFL);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(ends[1]);
    quelt::testing::RawOutcome outcome;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.err = quelt::testing::ReadWhole(errPath);
    return outcome;
}

// A map file's bytes with the given cells (TileX, TileY, Used) from cell 0 on.
std::string MapWithCells(const std::vector<std::array<int16_t, 3>>& cells, std::size_t size = 36270) {
    std::string map(size, '\0');
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t field = 0; field < 3; ++field) {
            map[i * 6 + field * 2] = static_cast<char>(cells[i][field] & 0xFF);
            map[i * 6 + field * 2 + 1] = static_cast<char>((cells[i][field] >> 8) & 0xFF);
        }
    return map;
}

std::string MapWithOneTile() {
    std::string map(36270, '\0');
    map[0] = 32, map[4] = 1;  // cell (0, 0) holds tile (32, 0)
    return map;
}

// Latin-1 names, which are no UTF-8: every command reads and writes the file
// of exactly that name. A name that a written Tiled file must hold, and
// cannot exactly, is warned of.
TEST_F(QueltMapFaultsTest, FileNamesThatAreNoUtf8AreTakenAsTheyAre) {
    const std::string tiles = Tileset();
    const std::string latinTiles = Write("tuil\xe9s.bmp", Read("tiles.bmp"));
    const std::string map = Write("caf\xe9.map", MapWithOneTile());
    const std::string tsx = Write("tuiles.tsx",
                                  "<tileset tilewidth=\"32\" tileheight=\"32\" columns=\"2\"><image "
                                  "source=\"tiles.bmp\" width=\"64\" height=\"32\"/></tileset>");
    const std::string noUtf8 = "a name that is no UTF-8 cannot be held exactly in XML";
    const struct {
        std::vector<std::string> arguments;
        std::string output;   // a file that must then exist under exactly this name
        std::string warning;  // on stderr, or "" for none at all
    } cases[] = {
        {{"check", map, "--tiles", tiles}, "", ""},
        {{"show", map}, "", ""},
        {{"render", map, Path("r\xe9sum\xe9.png"), "--tiles", tiles}, "r\xe9sum\xe9.png", ""},
        {{"export", map, Path("\xe0 voir.tmx"), "--tiles", tiles}, "\xe0 voir.tmx", ""},
        {{"export", map, Path("tuil\xe9s.tmx"), "--tiles", latinTiles}, "tuil\xe9s.tmx", noUtf8},
        {{"export", map, Path("tuil\xe9s.tmj"), "--tiles", latinTiles}, "tuil\xe9s.tmj", noUtf8},
        {{"tileset", tsx, Path("caf\xe9.bmp")}, "caf\xe9.tsx", noUtf8},
        {{"import", Path("\xe0 voir.tmx"), Path("retour \xe9t\xe9.map")}, "retour \xe9t\xe9.map", ""},
        {{"diff", map, Path("retour \xe9t\xe9.map"), "--png", Path("diff\xe9.png"), "--tiles", tiles},
         "diff\xe9.png",
         ""},
        {{"replace", Path("retour \xe9t\xe9.map"), "--tile", "32,0=0,0"}, "", ""},
    };
    for (const auto& c : cases) {
        const auto run = Run(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[0] << ": " << run.err;
        if (!c.output.empty()) {
            EXPECT_TRUE(Exists(c.output)) << c.arguments[0];
        }
        if (c.warning.empty()) {
            EXPECT_FALSE(Contains(run.err, noUtf8)) << c.arguments[0] << ": " << run.err;
        } else {
            EXPECT_TRUE(Contains(run.err, c.warning)) << c.arguments[0] << ": " << run.err;
        }
    }
    EXPECT_EQ(Read("retour \xe9t\xe9.map"), std::string(36270, '\0').replace(4, 1, 1, '\x01'));
    // Nothing was written under a mangled name.
    for (const QString& name : QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.toUtf8().contains("\xEF\xBF\xBD")) << name.toStdString();
    const auto missing = Run({"check", Path("gon\xe9.map"), "--tiles", tiles});
    EXPECT_TRUE(Contains(missing.err, "gon\xe9.map: cannot be read: no such file")) << missing.err;
}

// A write to stdout that fails is a failure of the run: 1, or 2 for diff.
TEST_F(QueltMapFaultsTest, AFailedWriteToStdoutIsAFailure) {
    if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string tiles = Tileset();
    const std::string map = Write("m.map", MapWithOneTile());
    const std::string other = Write("other.map", std::string(36270, '\0'));
    const struct {
        std::vector<std::string> arguments;
        int status, withStdout;  // on a full stdout, and on one that takes it all
    } cases[] = {
        {{"check", map, "--tiles", tiles}, 1, 0},
        {{"check", map, "--tiles", tiles, "--json"}, 1, 0},
        {{"show", map}, 1, 0},
        {{"diff", map, other}, 2, 1},
        {{"diff", map, map}, 2, 0},
        {{"replace", map, "--tile", "96,0=0,0"}, 1, 0},
        {{"--help"}, 1, 0},
        {{"--version"}, 1, 0},
    };
    for (const auto& c : cases) {
        const auto run = Run(c.arguments, "/dev/full");
        EXPECT_EQ(run.status, c.status) << c.arguments[0];
        EXPECT_TRUE(Contains(run.err, "quelt-map: the standard output cannot be written: No space left on device"))
            << run.err;
        EXPECT_EQ(Run(c.arguments).status, c.withStdout) << c.arguments[0];
    }
}

// Shapes that once took gigabytes: unclosed or nested elements and a huge
// JSON array, each just under the 64 MiB that import reads. They are refused
// while reading, in memory under ten times the file's size.
TEST_F(QueltMapFaultsTest, TiledFilesShapedToExhaustMemoryAreRefusedInBoundedMemory) {
    const std::string map =
        "<map version=\"1.8\" orientation=\"orthogonal\" width=\"93\" height=\"65\" tilewidth=\"32\" "
        "tileheight=\"32\" infinite=\"0\">\n";
    const std::size_t size = 63u << 20;
    const auto repeated = [size](const std::string& head, const std::string& part, const std::string& tail) {
        std::string text = head;
        text.reserve(size);
        while (text.size() + part.size() + tail.size() <= size) text += part;
        return text + tail;
    };
    const struct {
        std::string name, bytes, message;
    } cases[] = {
        {"unclosed.tmx", repeated(map, "<a>", ""), "elements are nested more than 64 deep"},
        {"groups.tmx", repeated(map, "<group>", ""), "elements are nested more than 64 deep"},
        {"array.tmj", repeated("[0", ",0", "]"), "the JSON holds more than 1,000,000 values"},
    };
    for (const auto& c : cases) {
        const auto run = Run({"import", Write(c.name, c.bytes), Path("out.map")});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_TRUE(Contains(run.err, c.name + ": not imported: ")) << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_FALSE(Exists("out.map"));
        if (!quelt::testing::AddressSanitized) {
            EXPECT_LT(run.peakKilobytes * 1024, 10 * static_cast<long>(c.bytes.size()))
                << c.name << ": " << run.peakKilobytes << " kB";
        }
        std::remove(Path(c.name).c_str());
    }
}

// `| head -1` once killed replace halfway through a batch of maps, and a
// rerun swapped the first half back. Whatever stdout does, every map is
// replaced, and stderr says so and why the report is incomplete.
TEST_F(QueltMapFaultsTest, ReplaceFinishesTheWholeBatchWhenStdoutFails) {
    const struct {
        const char* stdoutKind;
        const char* error;
    } cases[] = {{"closed pipe", "Broken pipe"}, {"/dev/full", "No space left on device"}};
    for (const auto& c : cases) {
        const std::string stdoutKind = c.stdoutKind;
        if (stdoutKind == "/dev/full" && !QFile::exists("/dev/full")) continue;
        QTemporaryDir batch;
        std::vector<std::string> arguments{"replace"};
        for (int i = 0; i < 600; ++i) {
            arguments.push_back(batch.filePath(QString("m%1.map").arg(i, 3, 10, QChar('0'))).toStdString());
            FILE* file = std::fopen(arguments.back().c_str(), "wb");
            ASSERT_NE(file, nullptr);
            const std::string map = MapWithCells({{0, 0, 1}, {32, 0, 1}});
            std::fwrite(map.data(), 1, map.size(), file);
            std::fclose(file);
        }
        arguments.insert(arguments.end(), {"--tile", "0,0=32,0", "--tile", "32,0=0,0"});
        const auto run = stdoutKind == "/dev/full" ? Run(arguments, "/dev/full")
                                                   : RunIntoClosedPipe(arguments, folder_.path().toStdString());
        EXPECT_EQ(run.status, 1) << c.stdoutKind;
        EXPECT_TRUE(Contains(run.err, std::string("quelt-map: the standard output cannot be written: ") + c.error))
            << run.err;
        EXPECT_TRUE(Contains(run.err,
                             "quelt-map: replace: all 600 maps that changed were replaced; only the report "
                             "on the standard output is incomplete"))
            << run.err;
        int swapped = 0;
        for (std::size_t i = 1; i <= 600; ++i)
            swapped += quelt::testing::ReadWhole(arguments[i]) == MapWithCells({{32, 0, 1}, {0, 0, 1}});
        EXPECT_EQ(swapped, 600) << c.stdoutKind;
    }
}

// A target that no tileset holds would write cells that check refuses. The
// numbers are read as the other numeric options are: a plus sign and spaces
// around them are taken, on both sides of '='.
TEST_F(QueltMapFaultsTest, ReplaceRefusesATargetThatNoTilesetHolds) {
    const std::string start = MapWithCells({{0, 0, 1}, {33, 0, 1}});
    const struct {
        std::string tile;
        int status;
        std::string result;  // the map afterwards
        std::string message;
    } cases[] = {
        {"0,0=-32,0", 2, start, "--tile 0,0=-32,0: no tileset holds the tile -32,0"},
        {"0,0=33,0", 2, start, "no tileset holds the tile 33,0"},
        {"0,0=32767,0", 2, start, "no tileset holds the tile 32767,0"},
        {"0,0=0,-32", 2, start, "no tileset holds the tile 0,-32"},
        {"0,0=0,48", 2, start, "no tileset holds the tile 0,48"},
        {"0,0=+32,0", 0, MapWithCells({{32, 0, 1}, {33, 0, 1}}), ""},
        {"0,0= +32,0", 0, MapWithCells({{32, 0, 1}, {33, 0, 1}}), ""},
        {" +0, 0 =32,0", 0, MapWithCells({{32, 0, 1}, {33, 0, 1}}), ""},
        {"0,0=32736,32736", 0, MapWithCells({{32736, 32736, 1}, {33, 0, 1}}), ""},
        {"0,0=empty", 0, MapWithCells({{0, 0, 0}, {33, 0, 1}}), ""},
        // A tile off the grid may be replaced: that mends what check refuses.
        {"33,0=32,0", 0, MapWithCells({{0, 0, 1}, {32, 0, 1}}), ""},
    };
    for (const auto& c : cases) {
        const std::string map = Write("m.map", start);
        const auto run = Run({"replace", map, "--tile", c.tile});
        EXPECT_EQ(run.status, c.status) << c.tile << ": " << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_EQ(Read("m.map"), c.result) << c.tile;
    }
}

// The external tileset and the image that a tileset names are inputs of
// import too: an output that is one of them, by a hard or a symbolic link,
// is refused before anything is written.
TEST_F(QueltMapFaultsTest, ImportRefusesAnOutputThatIsItsTilesetFileOrItsImage) {
    const std::string tiles = Tileset();
    Write("sheet.bmp", Read("tiles.bmp"));
    const std::string tileset =
        "<tileset name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"2\" columns=\"2\">"
        "<image source=\"sheet.bmp\" width=\"64\" height=\"32\"/></tileset>";
    std::string csv = "1";
    for (int i = 1; i < 93 * 65; ++i) csv += ",0";
    const std::string map =
        "<map version=\"1.8\" orientation=\"orthogonal\" width=\"93\" height=\"65\" tilewidth=\"32\" "
        "tileheight=\"32\" infinite=\"0\">";
    const std::string layer =
        "<layer id=\"1\" width=\"93\" height=\"65\"><data encoding=\"csv\">" + csv + "</data></layer></map>";
    Write("ext.tsx", tileset);
    const std::string external = Write("external.tmx", map + "<tileset firstgid=\"1\" source=\"ext.tsx\"/>" + layer);
    const std::string embedded =
        Write("embedded.tmx", map + tileset.substr(0, 8) + " firstgid=\"1\"" + tileset.substr(8) + layer);
    const struct {
        std::string map, input;
        bool symbolic;
    } cases[] = {
        {external, "ext.tsx", false},  {external, "ext.tsx", true},    {external, "sheet.bmp", false},
        {external, "sheet.bmp", true}, {embedded, "sheet.bmp", false}, {embedded, "sheet.bmp", true},
    };
    for (const auto& c : cases) {
        const std::string before = Read(c.input);
        std::remove(Path("out.map").c_str());
        ASSERT_EQ(c.symbolic ? symlink(Path(c.input).c_str(), Path("out.map").c_str())
                             : link(Path(c.input).c_str(), Path("out.map").c_str()),
                  0);
        const auto run = Run({"import", c.map, Path("out.map"), "--tiles", tiles});
        EXPECT_EQ(run.status, 2) << c.input << (c.symbolic ? " (symbolic)" : " (hard)") << ": " << run.err;
        EXPECT_TRUE(Contains(run.err, "import would write its output over its input '" + Path(c.input) + "'"))
            << run.err;
        EXPECT_EQ(Read(c.input), before) << c.input;
    }
    std::remove(Path("out.map").c_str());
    for (const std::string& source : {external, embedded}) {
        const auto run = Run({"import", source, Path("out.map"), "--tiles", tiles});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Read("out.map"), MapWithCells({{0, 0, 1}}));
    }
}

// diff's status says whether the files differ, also where no cell is: in
// their length, or in the bytes after the map's 36,270.
TEST_F(QueltMapFaultsTest, DiffSeesDifferencesPastTheMapsCells) {
    const std::string map = MapWithOneTile();
    const std::string tail(100000, 'a');
    const struct {
        std::string a, b;
        int status;
        std::string line;  // on stdout, before the count; empty for none
    } cases[] = {
        {map, map + "x", 1, "the files differ in length: a.map is 36,270 bytes, b.map 36,271\n"},
        {map.substr(0, 100), map.substr(0, 100) + std::string(36170, '\0'), 1,
         "the files differ in length: a.map is 100 bytes, b.map 36,270\n"},
        {map + tail + "abc", map + tail + "abd", 1,
         "the files differ after their first 36,270 bytes (the map's), first at byte 136,273\n"},
        {map + "x" + tail, map + "y" + tail, 1,
         "the files differ after their first 36,270 bytes (the map's), first at byte 36,271\n"},
        {map + tail, map + tail, 0, ""},
        {map.substr(0, 100), map.substr(0, 100), 0, ""},
    };
    for (const auto& c : cases) {
        const auto run = Run({"diff", Write("a.map", c.a), Write("b.map", c.b)});
        EXPECT_EQ(run.status, c.status) << c.line << run.err;
        std::string line = c.line;
        for (const char* name : {"a.map", "b.map"}) {
            const std::size_t at = line.find(name);
            if (at != std::string::npos) line.replace(at, std::string(name).size(), Path(name));
        }
        EXPECT_EQ(run.out, line + "0 cells differ\n");
    }
}

// Qt's reader compares every attribute of an element with every other: an
// element with 100,000 of them took 22 seconds. Past 64 it is refused at
// once, in a .tsx, a .tmx and a .tsx that a .tmx names alike.
TEST_F(QueltMapFaultsTest, AnElementWithCountlessAttributesIsRefusedAtOnce) {
    const std::string tiles = Tileset();
    std::string attributes;
    for (int i = 0; i < 100000; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
    const std::string tileset = "<tileset name=\"t\" tilewidth=\"32\" tileheight=\"32\" columns=\"2\"" + attributes +
                                "><image source=\"tiles.bmp\" width=\"64\" height=\"32\"/></tileset>";
    const std::string map = "<map orientation=\"orthogonal\" width=\"93\" height=\"65\"";
    const std::string layer = "<layer width=\"93\" height=\"65\"><data encoding=\"csv\">0</data></layer></map>";
    const std::string limit = "the XML is refused at line 1: an element has more than 64 attributes";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"tileset", Write("many.tsx", tileset), Path("out.bmp")}, "many.tsx: not converted: " + limit},
        {{"import", Write("many.tmx", map + attributes + "/>"), Path("out.map"), "--tiles", tiles},
         "many.tmx: not imported: " + limit},
        {{"import", Write("named.tmx", map + "><tileset firstgid=\"1\" source=\"many.tsx\"/>" + layer), Path("out.map"),
          "--tiles", tiles},
         "named.tmx: not imported: the tileset file many.tsx: " + limit},
    };
    for (const auto& c : cases) {
        const auto run = Run(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments[1];
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    }
    EXPECT_FALSE(Exists("out.bmp"));
    EXPECT_FALSE(Exists("out.map"));
}

// A large map in each of Tiled's encodings: import takes a few times the
// file's size beyond what the program takes to start, and compressed data
// four bytes per cell more. It once took 37 times a CSV file's size.
TEST_F(QueltMapFaultsTest, ImportTakesAFewTimesTheFilesSizeInMemory) {
    if (quelt::testing::AddressSanitized) GTEST_SKIP() << "ASan keeps freed memory";
    const std::string tiles = Tileset();
    const int side = 2000;
    const std::size_t cells = std::size_t(side) * side;
    std::string csv;
    QByteArray raw;
    for (std::size_t i = 0; i < cells; ++i) {
        const int gid = static_cast<int>(i * 7 % 3);
        csv += (i == 0 ? "" : (i % side == 0 ? ",\n" : ",")) + std::to_string(gid);
        raw += static_cast<char>(gid), raw += QByteArray(3, '\0');
    }
    const std::string size = std::to_string(side);
    const std::string head = "<map orientation=\"orthogonal\" width=\"" + size + "\" height=\"" + size +
                             "\" tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"1\" tilewidth=\"32\" "
                             "tileheight=\"32\" columns=\"2\"><image source=\"tiles.bmp\" width=\"64\" "
                             "height=\"32\"/></tileset><layer width=\"" +
                             size + "\" height=\"" + size + "\">";
    const auto tmx = [&](const std::string& attributes, const std::string& text) {
        return head + "<data " + attributes + ">\n" + text + "\n</data></layer></map>\n";
    };
    const std::string zlib = qCompress(raw).mid(4).toBase64().toStdString();  // qCompress puts the length first
    const std::string tmj = "{\"orientation\": \"orthogonal\", \"width\": " + size + ", \"height\": " + size +
                            ", \"tilewidth\": 32, \"tileheight\": 32, \"tilesets\": [{\"firstgid\": 1, "
                            "\"tilewidth\": 32, \"tileheight\": 32, \"columns\": 2, \"image\": \"tiles.bmp\", "
                            "\"imagewidth\": 64, \"imageheight\": 32}], \"layers\": [{\"type\": \"tilelayer\", "
                            "\"width\": " +
                            size + ", \"height\": " + size + ", \"encoding\": \"base64\", \"data\": \"";
    const struct {
        std::string name, bytes;
        bool compressed;
    } cases[] = {
        {"csv.tmx", tmx("encoding=\"csv\"", csv), false},
        {"base64.tmx", tmx("encoding=\"base64\"", raw.toBase64().toStdString()), false},
        {"zlib.tmx", tmx("encoding=\"base64\" compression=\"zlib\"", zlib), true},
        {"base64.tmj", tmj + raw.toBase64().toStdString() + "\"}]}", false},
    };
    const long idle = Run({"--version"}).peakKilobytes;
    for (const auto& c : cases) {
        const auto run = Run({"import", Write(c.name, c.bytes), Path("out.map"), "--tiles", tiles, "--crop"});
        EXPECT_TRUE(Contains(run.err, c.name + ": --crop: 2,662,636 used cells beyond 93 x 65 were dropped"))
            << run.err;
        const double used = double(run.peakKilobytes - idle) * 1024;
        const double allowed = 6.0 * double(c.bytes.size()) + (c.compressed ? 4.0 * double(cells) : 0.0);
        EXPECT_LT(used, allowed) << c.name << ": " << used / double(c.bytes.size()) << " times the file's size";
        std::remove(Path(c.name).c_str());
    }
}

}  // namespace
