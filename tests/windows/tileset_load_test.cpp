// The editor's start as far as the tileset goes: Tiles.bmp is opened once
// for both windows, from a program folder of any name, and a file cut short
// or larger than the editor can hold ends the start with a message that says
// why.
#include <sys/inotify.h>
#include <unistd.h>

#include <QBuffer>

#include <cstdint>
#include <string>

#include "tests/support/bmp_header.h"
#include "tests/support/files.h"
#include "tests/windows/editor_fixture.h"

namespace quelt {
namespace {

using quelt::testing::BmpHeader;
using quelt::testing::PutLittleEndian;

using testing::FixtureColour;
using testing::FixtureImage;
using testing::WriteAll;

std::string Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes.toStdString();
}


// A GIF of one grey 32 x 32 image whose data stops after its first sub-block.
std::string CutGif() {
    std::string gif = "GIF89a";
    PutLittleEndian(gif, 32, 2);
    PutLittleEndian(gif, 32, 2);
    gif += "\x80";  // a global table of 2 colours
    gif += std::string(2, '\0');
    gif += std::string("\x80\x80\x80\xFF\xFF\xFF", 6);
    gif += ",";
    PutLittleEndian(gif, 0, 4);
    PutLittleEndian(gif, 32, 2);
    PutLittleEndian(gif, 32, 2);
    gif += std::string("\0\x02\x02\x84\x01", 5);  // no flags, code size 2, one sub-block of 2 bytes, then nothing
    return gif;
}

class TilesetLoadTest : public testing::EditorTest {
protected:
    void SetUp() override {}

    bool StartIn(const std::string& folder) {
        program = std::make_unique<Program>(dialogs, folder, [this](int code) { endStatus = code; });
        return program->Start();
    }
};

TEST_F(TilesetLoadTest, TilesetsCutShortOrTooLargeEndTheStartWithTheReason) {
    const std::string bmp = Encoded(FixtureImage(320, 96), "BMP");
    const struct {
        const char* name;
        std::string bytes;
        std::size_t length;  // of the file, past the bytes: a hole
        const char* reason;
    } cases[] = {
        {"a BMP cut to a quarter", bmp.substr(0, bmp.size() / 4), 0, "its pixel data is"},
        {"a header that claims 5792 x 5792", BmpHeader(5792, 5792) + std::string(100, '\0'), 0,
         "shorter than the 100641792 bytes that its 5792 x 5792 header needs"},
        {"a GIF cut short", CutGif(), 0, "its GIF image data ends before the image does"},
        {"more than the editor holds", BmpHeader(5824, 5824), 54 + std::size_t(5824) * 3 * 5824,
         "it is 5,824 x 5,824 pixels, more than the 33,554,432 pixels"},
    };
    const std::string tiles = (dir / "Tiles.bmp").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(tiles, c.bytes);
        if (c.length) {
            ASSERT_EQ(truncate(tiles.c_str(), static_cast<off_t>(c.length)), 0);
        }
        dialogs.messages.clear();
        endStatus.reset();
        EXPECT_FALSE(StartIn(dir.path().string()));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const std::string& text = dialogs.messages[0].text;
        EXPECT_EQ(text.rfind("The tileset " + tiles + " could not be loaded (", 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(endStatus, 1);
        EXPECT_FALSE(Main().isVisible());
        program.reset();
    }
}

// Both windows' surfaces come from one opening of the file, in a program
// folder whose name is no UTF-8 (Latin-1 "é").
TEST_F(TilesetLoadTest, TheTilesetIsOpenedOnceFromAFolderOfAnyName) {
    const std::string folder = dir.path().string() + "/programm\xe9";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    WriteAll(folder + "/Tiles.bmp", Encoded(FixtureImage(320, 96), "BMP"));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (folder + "/Tiles.bmp").c_str(), IN_OPEN), 0);

    ASSERT_TRUE(StartIn(folder)) << (dialogs.messages.empty() ? "" : dialogs.messages[0].text);
    // The kernel queues an event at each open, before open() returns.
    int opens = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t length; (length = read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + length;
             at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
            opens += (reinterpret_cast<inotify_event*>(at)->mask & IN_OPEN) != 0;
    close(watch);
    EXPECT_EQ(opens, 1);
    for (const Surface* surface : {&Main().Tiles(), &Tools().Storage()}) {
        EXPECT_EQ(surface->Width(), 320);
        EXPECT_EQ(surface->Pixel(37, 70), FixtureColour(37, 70));
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(endStatus.has_value());
}

}  // namespace
}  // namespace quelt
