/*
 * Exercises the picture a Surface holds, in memory and on disk, and then WriteFileAtomically on
 * its own. The disk tests create their files in a TempDir, provoke failures with missing folders,
 * directories and damaged bytes, and check what was left behind as well as the returned status.
 * Counting the entries of that directory afterwards is how a stray temporary file is noticed.
 */
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <QImageReader>

#include <fstream>

#include "platform/file_system.h"
#include "tests/support/files.h"
#include "tests/support/fixture_tileset.h"
#include "tests/support/temp_dir.h"

namespace quelt {
namespace {

using testing::FixtureImage;
using testing::TempDir;

using testing::ReadAll;
using testing::WriteAll;

TEST(Surface, ClearResizeAndShow) {
    Surface surface(4, 3, QColor(10, 20, 30));
    surface.Image().setPixel(1, 1, qRgb(255, 0, 0));
    std::vector<QRect> shown;
    surface.SetShowHandler([&](const QRect& area) { shown.push_back(area); });

    surface.Resize(6, 2);  // keeps the overlap, new pixels take the background
    EXPECT_EQ(surface.Width(), 6);
    EXPECT_EQ(surface.Pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(surface.Pixel(5, 0), qRgb(10, 20, 30));

    surface.Show(QRect(1, 1, 2, 2));
    surface.Show(QRect());  // nothing changed: nothing to repaint
    surface.Show();
    // The handler was set before Resize, so this exact list also shows that Resize does not call
    // it. Show without an argument reports the whole 6 x 2 picture.
    EXPECT_EQ(shown, (std::vector<QRect>{QRect(1, 1, 2, 2), QRect(0, 0, 6, 2)}));

    surface.Clear();
    EXPECT_EQ(surface.Pixel(1, 1), qRgb(10, 20, 30));
}

TEST(Surface, LoadTakesTheImagesSizeAndFailsCleanly) {
    const TempDir dir;
    ASSERT_TRUE(FixtureImage(320, 96).save(QString::fromStdString((dir / "Tiles.bmp").string()), "BMP"));
    // Starts with the two signature bytes of a BMP, so looking at those alone is not enough to
    // refuse it.
    WriteAll(dir / "broken.bmp", "BM this is no image");
    std::filesystem::create_directory(dir / "folder.bmp");

    Surface surface(1, 1, Qt::black);
    ASSERT_TRUE(surface.Load((dir / "Tiles.bmp").string()).ok());
    EXPECT_EQ(surface.Width(), 320);
    EXPECT_EQ(surface.Height(), 96);
    EXPECT_EQ(surface.Pixel(37, 70), testing::FixtureColour(37, 70));

    for (const char* bad : {"missing.bmp", "broken.bmp", "folder.bmp", ""}) {
        const Status status = surface.Load((dir / bad).string());
        EXPECT_FALSE(status.ok()) << bad;
        EXPECT_FALSE(status.message().empty()) << bad;
        EXPECT_EQ(surface.Width(), 320) << bad;  // unchanged
    }
}

TEST(Surface, SavesA24BitBmpThatReadsBackExactly) {
    const TempDir dir;
    Surface surface(640, 528, QColor(239, 239, 239));
    surface.Image() = FixtureImage(640, 528);
    const auto path = dir / "view.bmp";
    ASSERT_TRUE(surface.SaveBmp(path.string()).ok());

    QImageReader reader(QString::fromStdString(path.string()));
    EXPECT_EQ(reader.format(), "bmp");
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), QSize(640, 528));
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The file header takes 14 bytes and the bit count stands 14 bytes into the header after it:
    // 14 + 14 = 28. Its low byte comes first and is enough for 24.
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel in the header
    // QImage counts pictures of different formats as unequal, so the one read back is brought to
    // RGB32 before comparing.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), surface.Image());
}

TEST(Surface, AFailedSaveLeavesTheOldFile) {
    const TempDir dir;
    const Surface surface(8, 8, Qt::red);
    WriteAll(dir / "old.bmp", "old content");
    std::filesystem::create_directory(dir / "folder.bmp");

    EXPECT_FALSE(surface.SaveBmp((dir / "folder.bmp").string()).ok());
    EXPECT_FALSE(surface.SaveBmp((dir / "missing" / "x.bmp").string()).ok());
    EXPECT_EQ(ReadAll(dir / "old.bmp"), "old content");
    // These are old.bmp and folder.bmp; a temporary file left here by a failed save would make it
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(Surface, AResizeThatCannotBeAllocatedKeepsTheOldImage) {
    Surface surface(4, 3, Qt::white);
    surface.Image().setPixel(1, 2, qRgb(10, 20, 30));
    const QImage before = surface.Image();
    surface.Resize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    EXPECT_EQ(surface.Image(), before);
    // The refused size must not linger: an ordinary resize still works and keeps the pixel in row
    // 2, which lies inside both 4 x 3 and 5 x 3.
    surface.Resize(5, 3);
    EXPECT_EQ(surface.Width(), 5);
    EXPECT_EQ(surface.Pixel(1, 2), qRgb(10, 20, 30));
}

TEST(WriteFileAtomically, ReplacesWholeAndKeepsPermissions) {
    const TempDir dir;
    const auto path = dir / "map";
    WriteAll(path, "old");
    // Mode 0640 is neither the 0600 of a typical temporary file nor the usual default 0644, so a
    // replacement that did not copy the old permissions would show.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(path.string(), {'n', 'e', 'w', '!'}).ok());
    EXPECT_EQ(ReadAll(path), "new!");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary file
}

TEST(WriteFileAtomically, FollowsSymbolicLinksAndRefusesWhatIsNoFile) {
    const TempDir dir;
    WriteAll(dir / "target", "old");
    std::filesystem::create_symlink(dir / "target", dir / "link");
    // Links to itself, so following it never reaches a file.
    std::filesystem::create_symlink(dir / "loop", dir / "loop");
    std::filesystem::create_directory(dir / "folder");

    ASSERT_TRUE(WriteFileAtomically((dir / "link").string(), {'x'}).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(ReadAll(dir / "target"), "x");

    for (const char* bad : {"loop", "folder", "missing/name"})
        EXPECT_FALSE(WriteFileAtomically((dir / bad).string(), {'y'}).ok()) << bad;
    EXPECT_FALSE(WriteFileAtomically("/dev/null", {'y'}).ok());  // a device is not replaced
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    // Still target, link, loop and folder: links count as entries of their own, and the refused
    // writes added neither a temporary file nor the folder missing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

}  // namespace
}  // namespace quelt
