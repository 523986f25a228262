// Recovery snapshots on disk: their names and order, rotation, the fallback
// folder, failed writes, and that a snapshot loads back as the map it holds.
#include "persistence/recovery_folder.h"
#include "persistence/recovery_listing.h"
#include "persistence/recovery_names.h"
#include "persistence/recovery_rotation.h"
#include "persistence/recovery_snapshots.h"
#include "persistence/recovery_writer.h"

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

// Sets the file's modification time to `modified` seconds since the epoch.
void SetModified(const fs::path& path, std::time_t modified) {
    using namespace std::chrono;
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch());
    fs::last_write_time(path, fs::file_time_type::clock::now() + (seconds(modified) - now));
}

std::time_t Modified(const fs::path& path) {
    using namespace std::chrono;
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch());
    const auto since = duration_cast<seconds>(fs::last_write_time(path) - fs::file_time_type::clock::now());
    return static_cast<std::time_t>((now + since).count());
}

// A file named as a snapshot, modified at `modified` (as its writer's clock
// left it), of `size` bytes.
fs::path PutSnapshot(const fs::path& folder, const SnapshotName& name, std::time_t modified, std::size_t size = 1) {
    const fs::path path = folder / FormatName(name);
    std::ofstream(path) << std::string(size, 'x');
    SetModified(path, modified);
    return path;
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

// A clock set past 9999 still names snapshots that are found again: the
// year takes the digits it needs, and the order is the times', not the text's.
TEST(RecoveryNames, YearsPast9999AreNamedAndParsed) {
    constexpr std::time_t Year10000 = 253402300800;  // 10000-01-01 00:00:00 UTC
    const struct {
        std::time_t time;
        const char* name;
    } cases[] = {
        {Year10000, "100000101T000000Z-000-0000abcd.map"},
        {Year10000 + 3661, "100000101T010101Z-000-0000abcd.map"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatName({c.time, 0, "0000abcd"}), c.name);
        const auto parsed = ParseName(c.name);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->time, c.time) << c.name;
    }
    EXPECT_TRUE(NamedBefore(*ParseName("99991231T235959Z-000-0000abcd.map"), *ParseName(cases[0].name)));
    // A leading zero would name one time twice; ten digits are more years than a name is given.
    for (const char* other : {"020261223T234512Z-000-0000abcd.map", "10000000000101T000000Z-000-0000abcd.map"})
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
        ASSERT_TRUE(w.writer->Write(MapBytes(seed++)));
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
            PutSnapshot(dir.path(), {time, 0, std::string(8, c.snapshots[i].first)}, time);
        }
        Rotate(dir.path().string(), Now);
        std::vector<std::string> expected;
        for (const std::size_t i : c.kept) expected.push_back(names[i]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FileNames(dir.path()), expected) << c.what;
    }
}

// Snapshots whose names and modification times disagree (a run's clock
// was wrong, and its writer kept the order on disk): rotation goes by the
// order on disk, keeps the newest sound snapshot of each of the last three
// runs and never removes anything newer on disk than the snapshot just
// written.
TEST(RecoveryRotation, GoesByTheOrderOnDiskWhateverTheClocksSaid) {
    constexpr std::time_t Y2001 = 1000000000;     // 2001-09-09
    constexpr std::time_t Y2099 = 4083000000;     // 2099-05-20
    constexpr std::time_t Y10000 = 253402300800;  // 10000-01-01
    struct File {
        char run;
        std::time_t named, modified;
        std::size_t size = 1;
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        std::time_t now;
        int keep;  // the snapshot just written, -1 for none
        std::vector<std::size_t> kept;
    };
    const auto many = [](char run, std::size_t count, std::time_t named, std::time_t modified) {
        std::vector<File> files;
        for (std::size_t i = 0; i < count; ++i)
            files.push_back({run, named + static_cast<std::time_t>(i), modified + static_cast<std::time_t>(i)});
        return files;
    };
    const auto range = [](std::size_t from, std::size_t to) {
        std::vector<std::size_t> indices;
        for (std::size_t i = from; i < to; ++i) indices.push_back(i);
        return indices;
    };
    std::vector<File> afterAFarClock = many('a', 25, Now - 60, Now - 60);
    afterAFarClock.push_back({'c', Y2001, Y2001});
    std::vector<File> yearTenThousand = many('f', 25, Y10000, Now - 100);
    const Case cases[] = {
        {"a run at 2001 after two runs, then a normal run: all three runs' newest stay",
         {{'d', Now - 10 * Day, Now - 10 * Day},
          {'a', Now - 3 * Day, Now - 3 * Day},
          {'a', Now - 3 * Day + 9, Now - 3 * Day + 9},
          {'b', Y2001, Now - 3 * Day + 10},  // its writer put it after a's, on disk
          {'b', Y2001 + 2, Now - 3 * Day + 11},
          {'c', Now, Now}},
         Now,
         5,
         {1, 2, 3, 4, 5}},
        {"a run at 2099 stays the newest only until the next run writes",
         {{'a', Now - 9 * Day, Now - 9 * Day},
          {'a', Now - 9 * Day + 5, Now - 9 * Day + 5},
          {'e', Y2099, Y2099},
          {'c', Now, Y2099 + 1}},
         Now,
         3,
         {1, 2, 3}},
        {"a clock at 2001 removes nothing newer on disk than its own snapshot", afterAFarClock, Y2001, 25,
         range(0, 26)},
        {"five-digit years are rotated as any other", yearTenThousand, Now, 24, range(5, 25)},
        {"a damaged newest of a run does not push out its sound one",
         {{'a', Now - 9 * Day, Now - 9 * Day, MapFileSize},
          {'a', Now - 9 * Day + 5, Now - 9 * Day + 5, 1000},
          {'b', Now - 60, Now - 60, MapFileSize},
          {'c', Now, Now, MapFileSize}},
         Now,
         3,
         {0, 2, 3}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> names;
        for (const File& file : c.files)
            names.push_back(PutSnapshot(dir.path(), {file.named, 0, std::string(8, file.run)}, file.modified, file.size)
                                .filename()
                                .string());
        const std::string keep = c.keep < 0 ? std::string() : (dir / names[static_cast<std::size_t>(c.keep)]).string();
        Rotate(dir.path().string(), c.now, keep);
        std::vector<std::string> expected;
        for (const std::size_t i : c.kept) expected.push_back(names[i]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FileNames(dir.path()), expected) << c.what;
    }
}

// Three runs one after another: the first with its clock a day ahead, the
// second with its clock at 2001. Each writer puts its snapshot after the
// others on disk, so the newest is the newest work, and the next run keeps
// the one of the run at 2001.
TEST(RecoveryRotation, AWriterWithAClockBehindStillWritesTheNewestOnDisk) {
    TempDir dir;
    const fs::path folder = dir / "recovery";
    fs::create_directory(folder);
    const std::time_t now = std::time(nullptr);
    PutSnapshot(folder, {now + Day - 60, 0, "0000000a"}, now + Day - 60, MapFileSize);
    PutSnapshot(folder, {now + Day, 0, "0000000a"}, now + Day, MapFileSize);

    Writer behind(folder, {}, "0000000b");
    behind.now = 1000000000;  // 2001
    ASSERT_TRUE(behind.writer->Write(MapBytes(1)));
    std::vector<Snapshot> listed = ListNewestFirst({folder.string()}).snapshots;
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].path, behind.writer->NewestPath()) << "the newest work is the newest snapshot";
    EXPECT_GT(Modified(listed[0].path), now + Day - 2);

    Writer next(folder, {}, "0000000c");
    next.now = now;
    ASSERT_TRUE(next.writer->Write(MapBytes(2)));
    listed = ListNewestFirst({folder.string()}).snapshots;
    ASSERT_EQ(listed.size(), 4u) << "the run at 2001 lost its snapshot";
    EXPECT_EQ(listed[0].path, next.writer->NewestPath());
    EXPECT_EQ(listed[1].path, behind.writer->NewestPath());
}

// The temporary files that a write killed part-way leaves go at the next
// rotation once they are a minute old; nothing else of that kind does.
TEST(RecoveryRotation, RemovesTheLeftoversOfKilledWritesOnceAMinuteOld) {
    TempDir dir;
    TempDir outside;
    std::ofstream(outside / "target") << "the user's";
    const struct {
        const char* name;
        std::time_t age;
        bool link;
        bool removed;
    } cases[] = {
        {".quelt-save-Ab3dE9", 120, false, true},  {".quelt-save-zzzzzz", 30, false, false},
        {".quelt-save-abcde", 120, false, false},  {".quelt-save-abcdefg", 120, false, false},
        {".quelt-save-abc-ef", 120, false, false}, {".quelt-save-linked", 120, true, false},
    };
    for (const auto& c : cases) {
        if (c.link) fs::create_symlink(outside / "target", dir / c.name);
        else std::ofstream(dir / c.name) << "half a snapshot";
        if (!c.link) SetModified(dir / c.name, Now - c.age);
    }
    Rotate(dir.path().string(), Now);
    for (const auto& c : cases)
        EXPECT_EQ(!fs::is_symlink(dir / c.name) && !fs::exists(dir / c.name), c.removed) << c.name;
    EXPECT_TRUE(fs::exists(outside / "target"));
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
        PutSnapshot(dir.path(), {Now - 20 * Day + i, 0, std::string(8, "abcd"[i % 4])}, Now - 20 * Day + i);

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
        {"'recovery' is a link to another folder",
         [](const TempDir& dir) {
             fs::create_directories(dir / "program");
             fs::create_directories(dir / "elsewhere");
             // A file named as an old snapshot there, which a rotation would remove.
             PutSnapshot(dir / "elsewhere", {Now - 30 * Day, 0, "0000ffff"}, Now - 30 * Day);
             fs::create_directory_symlink(dir / "elsewhere", dir / "program" / "recovery");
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
        ASSERT_TRUE(w.writer->Write(MapBytes(1))) << c.what;
        w.now += 5;
        ASSERT_TRUE(w.writer->Write(MapBytes(2))) << c.what;
        EXPECT_EQ(FileNames(fallback).size(), 2u) << c.what;
        EXPECT_EQ(fs::path(w.writer->NewestPath()).parent_path(), fallback) << c.what;
        ASSERT_EQ(w.reports.size(), 1u) << c.what;
        EXPECT_NE(w.reports[0].find(fallback.string()), std::string::npos) << w.reports[0];
        if (fs::exists(dir / "elsewhere")) {
            EXPECT_EQ(FileNames(dir / "elsewhere").size(), 1u) << c.what << ": written or rotated through the link";
            EXPECT_TRUE(ListSnapshots(PrimaryFolder(program.string())).empty()) << c.what;
        }
        std::error_code ignored;  // so that the folder can be removed
        fs::permissions(dir / "program", fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

// The user's own files folder of an installed layout may not exist yet:
// the first snapshot makes it, rather than going to the fallback.
TEST(RecoveryFolders, APrimaryFolderWithMissingParentsIsMadeWhenAskedFor) {
    TempDir dir;
    const fs::path primary = dir / "home" / ".local" / "share" / "quelt-editor" / "recovery";
    const fs::path fallback = dir / "state" / "recovery";
    SnapshotWriter::Options options;
    options.primaryFolder = primary.string();
    options.primaryParents = true;
    options.fallbackFolder = fallback.string();
    std::vector<std::string> reports;
    options.report = [&](const std::string& line) { reports.push_back(line); };
    SnapshotWriter writer(std::move(options), EncodeMap(StandardMap()));
    ASSERT_TRUE(writer.Write(MapBytes(1)));
    EXPECT_EQ(fs::path(writer.NewestPath()).parent_path(), primary);
    EXPECT_FALSE(fs::exists(fallback));
    EXPECT_TRUE(reports.empty()) << reports.front();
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
        const Status first = w.writer->Write(MapBytes(1));
        w.now += 3;
        const Status second = w.writer->Write(MapBytes(2));
        limit(false);
        EXPECT_FALSE(first) << c.what;
        EXPECT_FALSE(second) << c.what;
        EXPECT_EQ(w.reports.size(), 1u) << c.what;
        EXPECT_TRUE(leftovers().empty()) << c.what << ": " << (leftovers().empty() ? "" : leftovers()[0]);
        EXPECT_TRUE(w.writer->NewestPath().empty()) << c.what;
        // The same map is still unsaved, so it is still to be written.
        EXPECT_FALSE(w.writer->IsNewest(MapBytes(2))) << c.what;

        if (!c.fileSizeLimit) continue;
        w.now += 3;
        EXPECT_TRUE(w.writer->Write(MapBytes(2))) << c.what;
        EXPECT_EQ(leftovers().size(), 1u) << c.what;
        limit(true);
        w.now += 3;
        EXPECT_FALSE(w.writer->Write(MapBytes(4))) << c.what;
        limit(false);
        EXPECT_EQ(w.reports.size(), 2u) << c.what;
        EXPECT_EQ(leftovers().size(), 1u) << c.what;
    }
    std::signal(SIGXFSZ, SIG_DFL);
#else
    GTEST_SKIP() << "needs POSIX resource limits";
#endif
}

// Written off the caller's thread by the timer's tick, a snapshot is the
// map's file, and the Load command reads it back as the same map.
TEST(RecoveryWrites, ASnapshotLoadsBackByteIdenticalThroughLoad) {
    TempDir dir;
    SnapshotWriter::Options options;
    options.primaryFolder = PrimaryFolder(dir.path().string());
    std::vector<uint8_t> map = EncodeMap(StandardMap());
    RecoverySnapshots snapshots(
        options, [&] { return map; }, [] { return false; });
    snapshots.SnapshotTimer_Timer();  // the start's map: nothing to write
    EXPECT_TRUE(snapshots.NewestPath().empty());
    const std::vector<uint8_t> bytes = MapBytes(7);
    map = bytes;
    snapshots.MapChanged();
    snapshots.SnapshotTimer_Timer();
    const std::string path = snapshots.NewestPath();  // waits for the write
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::file_size(path), MapFileSize);
    snapshots.SnapshotNow();  // the same map: nothing more to write
    EXPECT_EQ(snapshots.NewestPath(), path);

    Map loaded = StandardMap();
    ASSERT_TRUE(LoadMapFile(loaded, path, nullptr));
    EXPECT_EQ(EncodeMap(loaded), bytes);
    // Nothing but the snapshot: no temporary file stays.
    EXPECT_EQ(FileNames(dir / FolderName), std::vector<std::string>{fs::path(path).filename().string()});
}

}  // namespace
}  // namespace quelt::recovery
