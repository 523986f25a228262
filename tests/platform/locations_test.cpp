// Where the tileset and the user's files are, for each layout a program
// can find itself in.
#include "platform/locations.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace quelt {
namespace {

namespace fs = std::filesystem;

// The parent folders come first: an ofstream does not create them and would fail silently, leaving
// a case without its tileset.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "BM";
}

TEST(Locations, FollowTheLayoutAroundTheProgram) {
    const testing::TempDir dir;
    const std::string root = dir.path().string();
    const std::string accountHome = ::getpwuid(::getuid())->pw_dir;
    struct Case {
        const char* what;
        bool tilesetBeside, tilesetInShare;
        // Null stands for an unset variable, which is a different input from an empty one.
        const char* xdgDataHome;
        const char* home;
        std::string tilesetFolder, filesFolder;  // under the root unless absolute
        bool userFolder;
    };
    const std::string program = root + "/prefix/bin";
    const std::string shared = root + "/prefix/share/quelt-editor";
    // A tileset beside the program settles both folders. Only when share/ alone has one do the
    // user's files get a folder of their own: under XDG_DATA_HOME if that is an absolute path,
    // else under .local/share in the home. With "data" and "/home/u" the relative path is passed
    // over, which gives /home/u/.local/share/quelt-editor.
    const Case cases[] = {
        {"a build folder", true, false, "/data", "/home/u", program, program, false},
        {"a program folder with a tileset wins over share/", true, true, "/data", "/home/u", program, program, false},
        {"no tileset anywhere: the program's folder names the missing one", false, false, "/data", "/home/u", program,
         program, false},
        {"installed, XDG_DATA_HOME set", false, true, "/data", "/home/u", shared, "/data/quelt-editor", true},
        {"installed, XDG_DATA_HOME unset", false, true, nullptr, "/home/u", shared, "/home/u/.local/share/quelt-editor",
         true},
        {"installed, XDG_DATA_HOME empty", false, true, "", "/home/u", shared, "/home/u/.local/share/quelt-editor",
         true},
        {"installed, XDG_DATA_HOME relative", false, true, "data", "/home/u", shared,
         "/home/u/.local/share/quelt-editor", true},
        {"installed, no HOME: the account's home", false, true, nullptr, nullptr, shared,
         accountHome + "/.local/share/quelt-editor", true},
    };
    for (const Case& c : cases) {
        // The rows share one root, so what the last one made has to go: the second leaves a
        // tileset in both places, and the third would find it.
        fs::remove_all(root + "/prefix");
        fs::create_directories(program);
        if (c.tilesetBeside) Touch(program + "/Tiles.bmp");
        if (c.tilesetInShare) Touch(shared + "/Tiles.bmp");
        // The environment goes in as arguments, so the rows need not change the process's own.
        const Locations found = ChooseLocations(program, c.xdgDataHome, c.home);
        EXPECT_EQ(found.tilesetFolder, c.tilesetFolder) << c.what;
        EXPECT_EQ(found.filesFolder, c.filesFolder) << c.what;
        EXPECT_EQ(found.userFolder, c.userFolder) << c.what;
        EXPECT_EQ(TilesetPath(found), c.tilesetFolder + "/Tiles.bmp") << c.what;
        // Stamps follow the user's files and not the tileset: with XDG_DATA_HOME "/data" an
        // installed program has them in /data/quelt-editor/stamps, while Tiles.bmp stays in
        // share/.
        EXPECT_EQ(StampsFolder(found), c.filesFolder + "/stamps") << c.what;
        // A typed name is joined as typed, further path parts included.
        EXPECT_EQ(FilePath(found, "maps/castle.map"), c.filesFolder + "/maps/castle.map") << c.what;
    }
}

TEST(Locations, TheUsersFolderIsMadeWithItsParentsAndNothingElseIsTakenForIt) {
    const testing::TempDir dir;
    const fs::path folder = dir / "home" / ".local" / "share" / "quelt-editor";
    ASSERT_TRUE(MakeFolder(folder.string()));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(MakeFolder(folder.string())) << "a folder that exists is fine";

    std::ofstream(dir / "file") << "not a folder";
    const Status refused = MakeFolder((dir / "file").string());
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find((dir / "file").string()), std::string::npos) << refused.message();
    // Here the plain file stands where a parent folder is needed, so the last level can't be
    // created.
    const Status under = MakeFolder((dir / "file" / "quelt-editor").string());
    EXPECT_FALSE(under) << "a file on the way";
}

}  // namespace
}  // namespace quelt
