// Faults of quelt-map found from outside, as a hostile user would try them:
// file names in no text encoding, output that stdout cannot take, and Tiled
// files shaped to exhaust memory.
#include <sys/stat.h>

#include <gtest/gtest.h>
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

std::string MapWithOneTile() {
    std::string map(36270, '\0');
    map[0] = 32, map[4] = 1;  // cell (0, 0) holds tile (32, 0)
    return map;
}

// Latin-1 names, which are no UTF-8: every command reads and writes the file
// of exactly that name.
TEST_F(QueltMapFaultsTest, FileNamesThatAreNoUtf8AreTakenAsTheyAre) {
    const std::string tiles = Tileset();
    const std::string map = Write("caf\xe9.map", MapWithOneTile());
    const struct {
        std::vector<std::string> arguments;
        std::string output;  // a file that must then exist under exactly this name
    } cases[] = {
        {{"check", map, "--tiles", tiles}, ""},
        {{"show", map}, ""},
        {{"render", map, Path("r\xe9sum\xe9.png"), "--tiles", tiles}, "r\xe9sum\xe9.png"},
        {{"export", map, Path("\xe0 voir.tmx"), "--tiles", tiles}, "\xe0 voir.tmx"},
        {{"import", Path("\xe0 voir.tmx"), Path("retour \xe9t\xe9.map")}, "retour \xe9t\xe9.map"},
        {{"diff", map, Path("retour \xe9t\xe9.map"), "--png", Path("diff\xe9.png"), "--tiles", tiles}, "diff\xe9.png"},
        {{"replace", Path("retour \xe9t\xe9.map"), "--tile", "32,0=0,0"}, ""},
    };
    for (const auto& c : cases) {
        const auto run = Run(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[0] << ": " << run.err;
        if (!c.output.empty()) {
            EXPECT_TRUE(Exists(c.output)) << c.arguments[0];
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

}  // namespace
