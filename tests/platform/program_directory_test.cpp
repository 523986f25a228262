// The program's folder as the system names it: a copy of this test program
// in a folder whose name is no UTF-8 (Latin-1 "é") finds exactly that folder.
#include "platform/program_directory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace quelt {
namespace {

constexpr const char* Expected = "QUELT_EXPECTED_PROGRAM_DIRECTORY";

TEST(ProgramDirectory, IsTheExecutablesFolderByItsBytes) {
    // In the copy: the check itself.
    if (const char* expected = std::getenv(Expected)) {
        EXPECT_EQ(ProgramDirectory(), expected);
        EXPECT_EQ(TilesetPathIn(ProgramDirectory()), std::string(expected) + "/Tiles.bmp");
        return;
    }
    const testing::TempDir dir;
    const std::string folder = dir.path().string() + "/programm\xe9";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string copy = folder + "/platform_tests";
    std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), copy);
    const pid_t child = fork();
    if (child == 0) {
        setenv(Expected, folder.c_str(), 1);
        execl(copy.c_str(), copy.c_str(), "--gtest_filter=ProgramDirectory.IsTheExecutablesFolderByItsBytes",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy in " << folder << " found another folder";
}

}  // namespace
}  // namespace quelt
