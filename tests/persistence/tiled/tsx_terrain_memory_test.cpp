// The memory that reading a large Tiles.tsx takes, as a ratio of the file's
// size: the read runs in a child process whose address space is bounded to
// what it holds before the read plus a few times the file, so a reader that
// needs more fails there (std::bad_alloc) instead of passing.
#include "persistence/tiled/tsx_terrain_reader.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <string>

namespace quelt::tiled {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// The process's address space now, in bytes.
long long AddressSpace() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// `sets` corner sets of `colours` colours with one tile each, as a hostile
// or careless file may hold them.
QByteArray ManySets(int sets, int colours) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="Tiles" tilewidth="32" tileheight="32" tilecount="16" columns="4">
 <image source="Tiles.bmp" width="128" height="128"/>
 <wangsets>
)";
    for (int set = 0; set < sets; ++set) {
        text += "  <wangset name=\"Set " + std::to_string(set) + "\" type=\"corner\" tile=\"-1\">\n";
        for (int colour = 0; colour < colours; ++colour)
            text += "   <wangcolor name=\"C" + std::to_string(colour) + "\" color=\"#00ff00\" tile=\"-1\"/>\n";
        text += "   <wangtile tileid=\"" + std::to_string(set % 16) + "\" wangid=\"0,1,0,2,0,1,0,2\"/>\n";
        text += "  </wangset>\n";
    }
    text += " </wangsets>\n</tileset>\n";
    return QByteArray::fromStdString(text);
}

// Reads `bytes` in a child bounded to its present address space plus
// `times` the file's size; its exit status: 0 read, 1 refused, 2 out of
// memory, 3 another exception.
int ReadBounded(const QByteArray& bytes, double times) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const auto limit = static_cast<rlim_t>(AddressSpace() + static_cast<long long>(times * bytes.size()));
        const rlimit bound{limit, limit};
        setrlimit(RLIMIT_AS, &bound);
        int code = 0;
        try {
            TilesetTerrain terrain;
            code = ReadTerrainTsx(bytes, 128, 128, terrain) && terrain.sets.size() == 18000 ? 0 : 1;
        } catch (const std::bad_alloc&) {
            code = 2;
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
}

TEST(TsxTerrainMemory, EighteenThousandSetsOfFifteenColoursFitInAFewTimesTheFile) {
    if (Sanitized) GTEST_SKIP() << "the sanitizers reserve address space of their own";
    const QByteArray bytes = ManySets(18000, 15);
    ASSERT_GT(bytes.size(), 12 << 20);
    ASSERT_LT(bytes.size(), MaxTerrainFileBytes);
    // The read itself takes between two and three times the file.
    EXPECT_EQ(ReadBounded(bytes, 5.0), 0) << "the read needs more than 5 times the file's "
                                          << bytes.size() << " bytes (2: out of memory)";
}

}  // namespace
}  // namespace quelt::tiled
