// How quelt-map opens and reads its inputs, run as a user runs it: images cut
// short or claiming more than they hold, tilesets the editor could not load,
// names in no text encoding (in the arguments, in a Tiled file and in the
// program's own folder), and a start with the standard streams closed.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/quelt-map/run_raw.h"
#include "tests/support/bmp_header.h"
#include "tests/support/sanitizers.h"

namespace {

using quelt::testing::BmpHeader;
using quelt::testing::PutLittleEndian;

using quelt::testing::RawOutcome;
using quelt::testing::ReadWhole;
using quelt::testing::RunRaw;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes.toStdString();
}

QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 7 & 255, y * 5 & 255, (x ^ y) & 255));
    return image;
}


// A GIF of `width` x `height` pixels in 256 greys (Qt writes none). Each
// pixel is one 9-bit LZW code; a clear code every 254 pixels keeps the code
// table from growing, so the codes stay 9 bits wide.
std::string Gif(int width, int height) {
    std::string gif = "GIF89a";
    PutLittleEndian(gif, width, 2);
    PutLittleEndian(gif, height, 2);
    gif += "\xF7";  // a global table of 256 colours
    gif += std::string(2, '\0');
    for (int grey = 0; grey < 256; ++grey) gif += std::string(3, static_cast<char>(grey));
    gif += ",";
    PutLittleEndian(gif, 0, 4);
    PutLittleEndian(gif, width, 2);
    PutLittleEndian(gif, height, 2);
    gif += '\0';
    gif += '\x08';  // the LZW minimum code size
    std::string codes;
    uint32_t bits = 0;
    int count = 0;
    const auto put = [&](uint32_t code) {
        bits |= code << count;
        count += 9;
        while (count >= 8) {
            codes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < width * height; ++i) {
        if (i % 254 == 0) put(256);
        put(static_cast<uint32_t>((i % width + i / width) & 0xFF));
    }
    put(257);
    if (count > 0) codes += static_cast<char>(bits & 0xFF);
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    return gif + ";";
}

class InputFilesTest : public testing::Test {
protected:
    // Removed by its bytes: Qt's removal would miss the names that are no UTF-8.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_.path().toStdString(), ignored);
    }
    // Paths as bytes: Qt's file classes would take them as UTF-8.
    std::string Path(const std::string& name) const { return folder_.path().toStdString() + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        FILE* file = std::fopen(Path(name).c_str(), "wb");
        EXPECT_NE(file, nullptr) << name;
        if (!file) return Path(name);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return Path(name);
    }
    bool Exists(const std::string& name) const {
        struct stat info {};
        return stat(Path(name).c_str(), &info) == 0;
    }
    RawOutcome Run(const std::vector<std::string>& arguments) const {
        return RunRaw(arguments, folder_.path().toStdString());
    }
    std::string Map() const { return Write("m.map", std::string(36270, '\0')); }
    std::string Tiles() const { return Write("tiles.bmp", Encoded(Pattern(96, 64), "BMP")); }

    QTemporaryDir folder_;
};

// The cut and the boastful image of the probe: refused by every command
// that reads a tileset, with the reason, exit 1 (diff: 2), and no output.
TEST_F(InputFilesTest, ImagesCutShortAreRefusedByEveryCommandThatReadsOne) {
    const std::string map = Map();
    Tiles();
    const std::string bmp = Encoded(Pattern(96, 64), "BMP");
    ASSERT_EQ(bmp.size(), 54u + 96 * 64 * 3);
    const std::string cutBmp = Write("cut.bmp", bmp.substr(0, 9000));
    const std::string claim = Write("claim.bmp", BmpHeader(5792, 5792) + std::string(100, '\0'));
    const std::string gif = Gif(64, 32);
    const std::string cutGif = Write("cut.gif", gif.substr(0, gif.size() / 2));
    const std::string png = Encoded(Pattern(64, 32), "PNG");
    const std::string cutPng = Write("cut.png", png.substr(0, png.size() / 2));
    std::string csv = "0";
    for (int i = 1; i < 93 * 65; ++i) csv += ",0";
    Write("m.tmx",
          "<map version=\"1.8\" orientation=\"orthogonal\" width=\"93\" height=\"65\" tilewidth=\"32\" "
          "tileheight=\"32\"><tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"32\" columns=\"3\"><image "
          "source=\"tiles.bmp\" width=\"96\" height=\"64\"/></tileset><layer width=\"93\" height=\"65\"><data "
          "encoding=\"csv\">" +
              csv + "</data></layer></map>");
    const std::string shortData = "its pixel data is 8946 bytes, shorter than the 18432 bytes that its 96 x 64 header";
    const std::string claimed = "its pixel data is 100 bytes, shorter than the 100641792 bytes that its 5792 x 5792";
    const std::string gifCut = "its GIF image data ends before the image does";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
        std::string output;  // must not exist afterwards
    } cases[] = {
        {{"check", map, "--tiles", cutBmp}, 1, "cut.bmp: cannot be used as the tileset: " + shortData, ""},
        {{"check", map, "--tiles", claim}, 1, "claim.bmp: cannot be used as the tileset: " + claimed, ""},
        {{"check", map, "--tiles", cutGif}, 1, "cut.gif: cannot be used as the tileset: " + gifCut, ""},
        {{"check", map, "--tiles", cutPng},
         1,
         "cut.png: cannot be used as the tileset: it is not a readable image",
         ""},
        {{"render", map, Path("r.png"), "--tiles", cutBmp},
         1,
         "cut.bmp: cannot be used as the tileset: " + shortData,
         "r.png"},
        {{"export", map, Path("e.tmx"), "--tiles", cutGif},
         1,
         "cut.gif: cannot be used as the tileset: " + gifCut,
         "e.tmx"},
        {{"import", Path("m.tmx"), Path("i.map"), "--tiles", cutBmp},
         1,
         "cut.bmp: cannot be used as the tileset: " + shortData,
         "i.map"},
        {{"diff", map, map, "--png", Path("d.png"), "--tiles", claim},
         2,
         "claim.bmp: cannot be used as the tileset: " + claimed,
         "d.png"},
        {{"tileset", cutBmp, Path("t.bmp"), "--tile-size", "32"}, 1, "cut.bmp: cannot be read: " + shortData, "t.bmp"},
        {{"tileset", claim, Path("t.bmp"), "--tile-size", "32"}, 1, "claim.bmp: cannot be read: " + claimed, "t.bmp"},
        {{"tileset", cutGif, Path("t.bmp"), "--tile-size", "16"}, 1, "cut.gif: cannot be read: " + gifCut, "t.bmp"},
        {{"tileset", cutPng, Path("t.bmp"), "--tile-size", "16"},
         1,
         "cut.png: cannot be read: it is not a readable image",
         "t.bmp"},
    };
    for (const auto& c : cases) {
        const RawOutcome run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[0] << " " << c.arguments.back() << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << c.arguments[0] << "\n" << run.err;
        if (!c.output.empty()) EXPECT_FALSE(Exists(c.output)) << c.arguments[0];
    }
    // The whole files are taken: the cut is what is refused.
    Write("whole.gif", gif);
    const RawOutcome whole = Run({"tileset", Path("whole.gif"), Path("t.bmp"), "--tile-size", "16"});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(Run({"check", map, "--tiles", Path("t.bmp")}).status, 0);
}

// A grid whose tileset the editor could not load is refused from the
// sheet's header, in little memory, with the largest grid that works; that
// one converts, and check (which loads it as the editor does) takes it.
TEST_F(InputFilesTest, TilesetsTheEditorCannotLoadAreRefusedBeforeTheyAreDecoded) {
    const std::string map = Map();
    QImage wide(2912, 2912, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    Write("wide.png", Encoded(wide, "PNG"));
    QImage grey(5784, 5784, QImage::Format_Grayscale8);
    grey.fill(128);
    Write("grey.png", Encoded(grey, "PNG"));
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"tileset", Path("wide.png"), Path("t.bmp"), "--tile-size", "16"},
         "wide.png: not converted: the image holds 182 x 182 tiles, a 5,824 x 5,824 pixel tileset, more than the "
         "editor loads: at most 32,768 tiles of 32 x 32, such as 181 x 181, or 182 x 180 with these columns"},
        {{"tileset", Path("grey.png"), Path("t.bmp"), "--tile-size", "8"},
         "grey.png: not converted: the image holds 723 x 723 tiles, a 23,136 x 23,136 pixel tileset, more than the "
         "editor loads: at most 32,768 tiles of 32 x 32, such as 181 x 181, or 723 x 45 with these columns"},
    };
    for (const auto& c : cases) {
        const RawOutcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_FALSE(Exists("t.bmp"));
        // Not one of the sheet's pixels was decoded.
        if (!quelt::testing::AddressSanitized) EXPECT_LT(run.peakKilobytes, 100 * 1024) << c.arguments[1];
    }
    QImage largest(2896, 2896, QImage::Format_RGB32);
    largest.fill(Qt::darkGreen);
    Write("largest.png", Encoded(largest, "PNG"));
    const RawOutcome fits = Run({"tileset", Path("largest.png"), Path("t.bmp"), "--tile-size", "16"});
    ASSERT_EQ(fits.status, 0) << fits.err;
    EXPECT_TRUE(Contains(fits.out, "a 5,792 x 5,792 pixel 24-bit BMP")) << fits.out;
    const RawOutcome loads = Run({"check", map, "--tiles", Path("t.bmp")});
    EXPECT_EQ(loads.status, 0) << loads.err;
    // One row more and the editor would refuse it: so does check.
    // Its pixels as a hole in the file: whole as far as the reading goes.
    Write("tall.bmp", BmpHeader(5792, 5824));
    ASSERT_EQ(truncate(Path("tall.bmp").c_str(), 54 + 5792 * 3 * 5824), 0);
    const RawOutcome tall = Run({"check", map, "--tiles", Path("tall.bmp")});
    EXPECT_EQ(tall.status, 1);
    EXPECT_TRUE(Contains(tall.err,
                         "tall.bmp: cannot be used as the tileset: it is 5,792 x 5,824 pixels, more than "
                         "the 33,554,432 pixels"))
        << tall.err;
}

// Names in no text encoding, as arguments and inside a Tiled tileset's
// folder, name exactly their files.
TEST_F(InputFilesTest, NamesThatAreNoUtf8NameTheirFiles) {
    Write("lat\xe9.png", Encoded(Pattern(64, 32), "PNG"));
    ASSERT_EQ(mkdir(Path("d\xe9").c_str(), 0755), 0);
    Write("d\xe9/sheet.png", Encoded(Pattern(64, 32), "PNG"));
    Write("d\xe9/sheet.tsx",
          "<tileset tilewidth=\"16\" tileheight=\"16\" columns=\"4\"><image source=\"sheet.png\" width=\"64\" "
          "height=\"32\"/></tileset>");
    const struct {
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {{"tileset", Path("lat\xe9.png"), Path("o\xe9.bmp"), "--tile-size", "16"}, "o\xe9.bmp"},
        {{"tileset", Path("d\xe9/sheet.tsx"), Path("t\xe9.bmp")}, "t\xe9.bmp"},
    };
    for (const auto& c : cases) {
        const RawOutcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[1] << "\n" << run.err;
        EXPECT_TRUE(Exists(c.output)) << c.output;
    }
}

// Copies of quelt-map in a folder whose name is no UTF-8 find Tiles.bmp and
// the recovery folder beside them.
TEST_F(InputFilesTest, AProgramFolderWhoseNameIsNoUtf8HoldsItsTilesetAndSnapshots) {
    const std::string folder = Path("programm\xe9");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/recovery").c_str(), 0755), 0);
    std::filesystem::copy_file(QUELT_MAP_BINARY, folder + "/quelt-map");
    Write("programm\xe9/Tiles.bmp", Encoded(Pattern(96, 64), "BMP"));
    std::string map(36270, '\0');
    map[4] = 1;  // cell (0, 0) holds tile (0, 0)
    const std::string snapshot = "programm\xe9/recovery/20261223T234512Z-000-4d2f1a9c.map";
    Write(snapshot, map);
    Write("m.map", map);
    const auto run = [&](const std::vector<std::string>& arguments) {
        // As RunRaw, with the copy as the program.
        const std::string out = Path(".out"), err = Path(".err");
        std::vector<std::string> copies = arguments;
        std::string program = folder + "/quelt-map";
        std::vector<char*> argv{program.data()};
        for (std::string& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
            setenv("XDG_STATE_HOME", Path("state").c_str(), 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return RawOutcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole(out), ReadWhole(err), 0};
    };
    const RawOutcome check = run({"check", Path("m.map")});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_TRUE(Contains(check.out, "1 used cell, 1 distinct tile")) << check.out;
    const RawOutcome list = run({"recover"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_TRUE(Contains(list.out, Path(snapshot) + "  1 used cell")) << list.out;
    const RawOutcome latest = run({"recover", "--latest", Path("back.map")});
    EXPECT_EQ(latest.status, 0) << latest.err;
    EXPECT_EQ(ReadWhole(Path("back.map")), map);
}

// Tiled tilesets and options that were taken wrongly, each refused with what
// is wrong; a name of megabytes is shortened in the message.
TEST_F(InputFilesTest, TilesetFaultsAreRefusedWithWhatIsWrong) {
    Write("sheet.png", Encoded(Pattern(64, 32), "PNG"));
    const auto tsj = [this](const std::string& name, const std::string& fields) {
        return Write(name,
                     "{\"type\": \"tileset\", \"tilewidth\": 16, \"tileheight\": 16, \"imagewidth\": 64, "
                     "\"imageheight\": 32, " +
                         fields + "}");
    };
    const std::string longName(30 << 20, 'n');
    const std::string out = Path("t.bmp");
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"tileset", tsj("negative.tsj", "\"columns\": -4, \"image\": \"sheet.png\""), out},
         1,
         "negative.tsj: not converted: it says -4 columns, but its image holds 4"},
        {{"tileset", tsj("text.tsj", "\"columns\": \"4\", \"image\": \"sheet.png\""), out},
         1,
         "text.tsj: not converted: its number of columns is no whole number"},
        {{"tileset", tsj("empty.tsj", "\"columns\": 4, \"image\": \"\""), out},
         1,
         "empty.tsj: not converted: the tileset's image names no file (its source is empty)"},
        {{"tileset", tsj("nul.tsj", "\"columns\": 4, \"image\": \"sheet.png\\u0000.gif\""), out},
         1,
         "cannot be read: its name holds a NUL byte, which no file name can hold"},
        {{"tileset", tsj("long.tsj", "\"columns\": 4, \"image\": \"" + longName + "\""), out}, 1, "/nnnnnnnnnnnnnnnn"},
        {{"tileset", Path("sheet.png"), out, "--tile-size", "16", "--background", "transparent"},
         2,
         "--background takes an opaque colour (the tileset has no transparency), not 'transparent'"},
        {{"tileset", Path("sheet.png"), out, "--tile-size", "16", "--background", "#80ff0000"},
         2,
         "--background takes an opaque colour"},
    };
    for (const auto& c : cases) {
        const RawOutcome run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[1].substr(0, 200) << "\n" << run.err.substr(0, 400);
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err.substr(0, 400);
        EXPECT_LT(run.err.size(), 1000u) << c.arguments[1].substr(0, 200);
        EXPECT_FALSE(Exists("t.bmp"));
    }
    const RawOutcome named = Run({"tileset", Path("long.tsj"), out});
    EXPECT_TRUE(Contains(named.err, "(a name of 31,457,")) << named.err.substr(0, 400);
}

// Started with stdin, stdout or all three closed, quelt-map writes its output
// file whole, and what it prints goes nowhere instead of into a file it has
// open.
TEST_F(InputFilesTest, ClosedStandardStreamsAreNoFailureAndTakeNoFile) {
    const std::string map = Map();
    const std::string tiles = Tiles();
    Write("sheet.png", Encoded(Pattern(64, 32), "PNG"));
    const auto runClosed = [&](const std::vector<std::string>& arguments, const std::vector<int>& closed) {
        const std::string err = Path(".err");
        std::vector<std::string> copies = arguments;
        std::string program = QUELT_MAP_BINARY;
        std::vector<char*> argv{program.data()};
        for (std::string& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            if (!freopen(err.c_str(), "w", stderr)) _exit(126);
            for (const int descriptor : closed) close(descriptor);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return RawOutcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", ReadWhole(err), 0};
    };
    const std::vector<std::vector<int>> closings = {{1}, {0, 1}, {0, 1, 2}};
    for (const std::vector<int>& closed : closings) {
        SCOPED_TRACE("closed descriptors: " + std::to_string(closed.size()));
        const RawOutcome check = runClosed({"check", map, "--tiles", tiles}, closed);
        EXPECT_EQ(check.status, 0) << check.err;
        if (closed.size() < 3) EXPECT_EQ(check.err, "");
        std::remove(Path("t.bmp").c_str());
        const RawOutcome tileset =
            runClosed({"tileset", Path("sheet.png"), Path("t.bmp"), "--tile-size", "16"}, closed);
        EXPECT_EQ(tileset.status, 0) << tileset.err;
        const RawOutcome loads = Run({"check", map, "--tiles", Path("t.bmp")});
        EXPECT_EQ(loads.status, 0) << loads.err;
        EXPECT_EQ(QImage(QString::fromStdString(Path("t.bmp"))).size(), QSize(128, 64));
    }
}

}  // namespace
