// Recovery snapshots on disk: their names and order, rotation, the fallback
// folder, failed writes, and that a snapshot loads back as the map it holds.
#include "persistence/recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "persistence/file_commands.h"
#include "persistence/map_file.h"
#include "tests/support/temp_dir.h"

namespace quelt::recovery {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr std::time_t Now = 1798069512;  // 2026-12-23 23:45:12 UTC
constexpr std::time_t Day = 24 * 60 * 60;

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> MapBytes(unsigned seed) {
    Map map = StandardMap();
    std::mt19937 random(seed);
    for (MapCell& cell : map.Cells())
        if (random() % 3 == 0)
            cell = {static_cast<int16_t>(random() % 10 * 32), static_cast<int16_t>(random() % 3 * 32), 1};
    return EncodeMap(map);
}

// A writer into `primary` (and `fallback`) on a clock the test sets, that
// keeps what it reports.
struct Writer {
    Writer(const fs::path& primary, const fs::path& fallback, std::string run = "0000abcd") {
        SnapshotWriter::Options options;
        options.primaryFolder = primary.string();
        options.fallbackFolder = fallback.empty() ? std::string() : fallback.string();
        options.runId = std::move(run);
        options.clock = [this] { return now; };
        options.report = [this](const std::string& line) { reports.push_back(line); };
        writer = std::make_unique<SnapshotWriter>(std::move(options), EncodeMap(StandardMap()));
    }
    std::time_t now = Now;
    std::vector<std::string> reports;
    std::unique_ptr<SnapshotWriter> writer;
};

TEST(RecoveryNames, SortByTimeWithACounterWithinASecond) {
    // In the order taken; the counter orders two of one run in one second.
    const SnapshotName taken[] = {
        {Now - 86400 * 400, 0, "ffffffff"},
        {Now - 1, 999, "00000000"},
        {Now, 0, "0000abcd"},
        {Now, 1, "0000abcd"},
        {Now, 10, "0000abcd"},
        {Now + 1, 0, "00000000"},
        {Now + 3600 * 24 * 40, 0, "12345678"},
    };
    std::vector<std::string> names;
    for (const SnapshotName& name : taken) names.push_back(FormatName(name));
    EXPECT_EQ(names[2], "20261223T234512Z-000-0000abcd.map");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto parsed = ParseName(names[i]);
        ASSERT_TRUE(parsed) << names[i];
        EXPECT_EQ(parsed->time, taken[i].time) << names[i];
        EXPECT_EQ(parsed->counter, taken[i].counter) << names[i];
        EXPECT_EQ(parsed->run, taken[i].run) << names[i];
    }
    // Names the editor never gives are no snapshots.
    for (const char* other :
         {"castle.map", "20261223T234512Z-000-0000abcd.map.bak", "20261223T234512Z-000-0000ABCD.map",
          "20261223T234512Z-00-0000abcd.map", "20260230T000000Z-000-0000abcd.map", "20261223T244512Z-000-0000abcd.map",
          "20261223 234512Z-000-0000abcd.map", ".quelt-save-abcdef", "20261223T234512Z-000-0000abcd.bmp"})
        EXPECT_FALSE(ParseName(other)) << other;
}

TEST(RecoveryNames, AWriterNamesTwoSnapshotsOfOneSecondApartAndNeverBackwards) {
    TempDir dir;
    Writer w(dir / "recovery", {});
    const std::pair<std::time_t, const char*> writes[] = {
        {Now, "20261223T234512Z-000-0000abcd.map"},
        {Now, "20261223T234512Z-001-0000abcd.map"},
        {Now - 60, "20261223T234512Z-002-0000abcd.map"},  // the clock went back
        {Now + 1, "20261223T234513Z-000-0000abcd.map"},
    };
    unsigned seed = 1;
    for (const auto& [time, expected] : writes) {
        w.now = time;
        ASSERT_TRUE(w.writer->WriteNow(MapBytes(seed++)));
        EXPECT_EQ(fs::path(w.writer->NewestPath()).filename(), expected);
    }
    const std::vector<Snapshot> listed = ListSnapshots((dir / "recovery").string());
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed.back().path, w.writer->NewestPath());
    EXPECT_TRUE(w.reports.empty());
}

// Each case: snapshots as (run, age in seconds), oldest first, and which of
// them rotation keeps.
TEST(RecoveryRotation, KeepsTheNewest20AndTheNewestOfEachOfTheLastThreeRuns) {
    struct Case {
        const char* what;
        std::vector<std::pair<char, std::time_t>> snapshots;
        std::vector<std::size_t> kept;  // indices into `snapshots`
    };
    const auto run = [](char name, std::size_t count, std::time_t age) {
        return std::vector<std::pair<char, std::time_t>>(count, {name, age});
    };
    const auto join = [](std::initializer_list<std::vector<std::pair<char, std::time_t>>> parts) {
        std::vector<std::pair<char, std::time_t>> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const auto range = [](std::size_t from, std::size_t to) {
        std::vector<std::size_t> indices;
        for (std::size_t i = from; i < to; ++i) indices.push_back(i);
        return indices;
    };
    const auto plus = [](std::vector<std::size_t> a, std::initializer_list<std::size_t> b) {
        a.insert(a.begin(), b);
        return a;
    };
    const Case cases[] = {
        {"a few fresh ones stay", run('a', 5, 60), range(0, 5)},
        {"one run: the newest 20", run('a', 25, 60), range(5, 25)},
        {"two earlier runs keep their newest beside the newest 20",
         join({run('a', 3, 3 * Day), run('b', 2, 2 * Day), run('c', 22, 60)}), plus(range(7, 27), {2, 4})},
        {"only the last three runs are kept beyond the 20",
         join({run('d', 1, 4 * Day), run('a', 1, 3 * Day), run('b', 1, 2 * Day), run('c', 21, 60)}),
         plus(range(4, 24), {1, 2})},
        {"a week old: only each last run's newest", join({run('a', 4, 9 * Day), run('b', 2, 8 * Day)}), {3, 5}},
        {"a week old goes even within the newest 20", join({run('a', 3, 8 * Day), run('b', 3, 60)}), {2, 3, 4, 5}},
        {"a fourth run, a week old, goes",
         join({run('d', 1, 30 * Day), run('a', 1, 20 * Day), run('b', 1, 10 * Day), run('c', 1, 9 * Day)}),
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.snapshots.size(); ++i) {
            // Distinct times, oldest first, so that the order is the list's.
            const std::time_t time = Now - c.snapshots[i].second - static_cast<std::time_t>(c.snapshots.size() - i);
            names.push_back(FormatName({time, 0, std::string(8, c.snapshots[i].first)}));
            std::ofstream(dir / names.back()) << "x";
        }
        Rotate(dir.path().string(), Now);
        std::vector<std::string> expected;
        for (const std::size_t i : c.kept) expected.push_back(names[i]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FileNames(dir.path()), expected) << c.what;
    }
}

TEST(RecoveryRotation, NeverTouchesAFileTheEditorDidNotName) {
    TempDir dir;
    TempDir outside;
    const fs::path users = outside / "castle.map";
    std::ofstream(users) << "the user's";
    const std::string old = FormatName({Now - 30 * Day, 0, "0000abcd"});
    const std::string others[] = {"castle.map", "20261223T234512Z-000-0000ABCD.map", old + ".bak", ".quelt-save-abc123",
                                  "notes.txt"};
    for (const std::string& name : others) std::ofstream(dir / name) << "x";
    // Named like snapshots, but a folder and a link to the user's file.
    fs::create_directory(dir / FormatName({Now - 30 * Day, 1, "0000abcd"}));
    fs::create_symlink(users, dir / FormatName({Now - 30 * Day, 2, "0000abcd"}));
    // Many old snapshots of four runs, so that rotation has much to remove.
    for (unsigned i = 0; i < 30; ++i)
        std::ofstream(dir / FormatName({Now - 20 * Day + i, 0, std::string(8, "abcd"[i % 4])})) << "x";

    const std::vector<std::string> before = FileNames(dir.path());
    Rotate(dir.path().string(), Now);
    const std::vector<std::string> after = FileNames(dir.path());
    for (const std::string& name : before) {
        const bool notMine = !ParseName(name) || fs::is_directory(dir / name) || fs::is_symlink(dir / name);
        EXPECT_TRUE(!notMine || std::find(after.begin(), after.end(), name) != after.end()) << name << " was removed";
    }
    EXPECT_EQ(after.size(), before.size() - 30 + 3);  // the newest of each of the last three runs stay
    std::ifstream kept(users);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's");
}

TEST(RecoveryFolders, TheFallbackFollowsXdgStateHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/var/state", "/home/u", "/var/state/quelt-map-editor/recovery"},
        {nullptr, "/home/u", "/home/u/.local/state/quelt-map-editor/recovery"},
        {"", "/home/u", "/home/u/.local/state/quelt-map-editor/recovery"},
        {"relative/state", "/home/u", "/home/u/.local/state/quelt-map-editor/recovery"},  // must be absolute
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FallbackFolder(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

// The program's directory cannot take the recovery folder: the fallback
// does, and says so once.
TEST(RecoveryFolders, TheFallbackIsUsedWhenTheProgramsDirectoryCannotBeWritten) {
    struct Case {
        const char* what;
        std::function<fs::path(const TempDir&)> programDirectory;
        bool needsNoRoot;
    };
    const Case cases[] = {
        {"a read-only directory",
         [](const TempDir& dir) {
             fs::create_directory(dir / "program");
             fs::permissions(dir / "program", fs::perms::owner_read | fs::perms::owner_exec);
             return dir / "program";
         },
         true},
        {"a directory no one may add to (/proc)", [](const TempDir&) { return fs::path("/proc"); }, false},
        {"'recovery' is a file there",
         [](const TempDir& dir) {
             fs::create_directory(dir / "program");
             std::ofstream(dir / "program" / "recovery") << "mine";
             return dir / "program";
         },
         false},
    };
    for (const Case& c : cases) {
#ifndef _WIN32
        if (c.needsNoRoot && ::geteuid() == 0) continue;  // root writes a read-only directory all the same
#endif
        TempDir dir;
        const fs::path program = c.programDirectory(dir);
        const fs::path fallback = dir / "state" / "quelt-map-editor" / "recovery";
        Writer w(PrimaryFolder(program.string()), fallback);
        ASSERT_TRUE(w.writer->WriteNow(MapBytes(1))) << c.what;
        w.now += 5;
        ASSERT_TRUE(w.writer->WriteNow(MapBytes(2))) << c.what;
        EXPECT_EQ(FileNames(fallback).size(), 2u) << c.what;
        EXPECT_EQ(fs::path(w.writer->NewestPath()).parent_path(), fallback) << c.what;
        ASSERT_EQ(w.reports.size(), 1u) << c.what;
        EXPECT_NE(w.reports[0].find(fallback.string()), std::string::npos) << w.reports[0];
        std::error_code ignored;  // so that the folder can be removed
        fs::permissions(dir / "program", fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

// A write that fails tells once, leaves no file behind, and the next change
// writes again; a new failure after a success tells again.
TEST(RecoveryWrites, AFailedWriteReportsOnceAndLeavesNoTemporaryFile) {
#ifndef _WIN32
    struct Case {
        const char* what;
        bool fileSizeLimit;  // the disk "fills up" at 1,000 bytes
        const char* primary;
    };
    const Case cases[] = {
        {"no folder can be made", false, "/proc/quelt-recovery-test"},
        {"the disk is full", true, nullptr},
    };
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the test
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path primary = c.primary ? fs::path(c.primary) : dir / "recovery";
        const fs::path fallback = c.primary ? fs::path() : dir / "state";
        Writer w(primary, fallback);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto limit = [&](bool on) {
            rlimit now = old;
            if (on) now.rlim_cur = 1000;
            ::setrlimit(RLIMIT_FSIZE, &now);
        };
        const auto leftovers = [&] {
            std::vector<std::string> all = FileNames(dir.path() / "recovery");
            for (const std::string& name : FileNames(dir.path() / "state")) all.push_back(name);
            return all;
        };

        limit(c.fileSizeLimit);
        const Status first = w.writer->WriteNow(MapBytes(1));
        w.now += 3;
        const Status second = w.writer->WriteNow(MapBytes(2));
        limit(false);
        EXPECT_FALSE(first) << c.what;
        EXPECT_FALSE(second) << c.what;
        EXPECT_EQ(w.reports.size(), 1u) << c.what;
        EXPECT_TRUE(leftovers().empty()) << c.what << ": " << (leftovers().empty() ? "" : leftovers()[0]);
        EXPECT_TRUE(w.writer->NewestPath().empty()) << c.what;
        // The same map is still unsaved, so it is still to be written.
        EXPECT_TRUE(w.writer->Differs(MapBytes(2))) << c.what;

        if (!c.fileSizeLimit) continue;
        w.now += 3;
        EXPECT_TRUE(w.writer->WriteNow(MapBytes(3))) << c.what;
        EXPECT_EQ(leftovers().size(), 1u) << c.what;
        limit(true);
        w.now += 3;
        EXPECT_FALSE(w.writer->WriteNow(MapBytes(4))) << c.what;
        limit(false);
        EXPECT_EQ(w.reports.size(), 2u) << c.what;
        EXPECT_EQ(leftovers().size(), 1u) << c.what;
    }
    std::signal(SIGXFSZ, SIG_DFL);
#else
    GTEST_SKIP() << "needs POSIX resource limits";
#endif
}

// Written off the caller's thread, a snapshot is the map's file, and the
// Load command reads it back as the same map.
TEST(RecoveryWrites, ASnapshotLoadsBackByteIdenticalThroughLoad) {
    TempDir dir;
    Writer w(PrimaryFolder(dir.path().string()), {});
    EXPECT_TRUE(w.writer->WriteSoon(EncodeMap(StandardMap())));  // the start's map: nothing to write
    EXPECT_TRUE(w.writer->NewestPath().empty());
    const std::vector<uint8_t> bytes = MapBytes(7);
    ASSERT_TRUE(w.writer->WriteSoon(bytes));
    const std::string path = w.writer->NewestPath();  // waits for the write
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::file_size(path), MapFileSize);
    EXPECT_FALSE(w.writer->Differs(bytes));

    Map loaded = StandardMap();
    ASSERT_TRUE(LoadMapFile(loaded, path, nullptr));
    EXPECT_EQ(EncodeMap(loaded), bytes);
    // Nothing but the snapshot: no temporary file stays.
    EXPECT_EQ(FileNames(dir / FolderName), std::vector<std::string>{fs::path(path).filename().string()});
}

}  // namespace
}  // namespace quelt::recovery
