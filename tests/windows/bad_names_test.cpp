// Every file command against names that are missing, strange or not files at
// all: the prescribed box, the map as it must be afterwards, and on failure
// the program directory exactly as it was (no temporary file, old files byte
// for byte), with no file left open and nothing hanging.
#include <QImageReader>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "persistence/map_file.h"
#include "tests/support/files.h"
#include "tests/windows/editor_fixture.h"

namespace quelt {
namespace {

using testing::EditorTest;
namespace fs = std::filesystem;

using testing::ReadAll;
using testing::WriteAll;

// What the program directory holds: each entry's kind and, for regular
// files, its bytes. Links are not followed.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Entries are keyed by path relative to the folder, so two snapshots of the same directory
    // compare with a plain ==.
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        // symlink_status describes the link itself. Following it instead would fail on the link
        // that points to itself, and would report /dev/full as a device.
        const fs::file_status status = it->symlink_status();
        const std::string name = it->path().lexically_relative(folder).string();
        // Links are tested first and recorded by target. Only regular files are opened: reading a
        // FIFO that has no writer would block, so it falls through to "special".
        if (fs::is_symlink(status)) entries[name] = "link to " + fs::read_symlink(it->path()).string();
        else if (fs::is_regular_file(status)) entries[name] = ReadAll(it->path());
        else if (fs::is_directory(status)) entries[name] = "folder";
        else entries[name] = "special";
    }
    return entries;
}

using testing::OpenFilesIn;

// The bytes of a valid map that differs from StandardMap in two cells, one near the start and one
// in the last column and row, so a load that stops early shows.
std::string SomeMapFile() {
    Map map = StandardMap();
    map.Cell(3, 4) = MapCell{64, 32, 1};
    map.Cell(92, 64) = MapCell{288, 64, 1};
    const std::vector<uint8_t> bytes = EncodeMap(map);
    return std::string(bytes.begin(), bytes.end());
}

std::string RandomBytes(std::size_t size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
}

enum class Command { Save, Load, Export };
enum class Outcome { Succeeds, Fails };

// One row of the table: how to set up the name, and what each of the three commands must then do
// with it.
struct BadName {
    const char* label;
    // Relative to the program directory; it may contain a slash. It is also the answer given to
    // the command's prompt.
    std::string name;
    // Runs after Reset and before the first snapshot, so whatever it creates counts as already
    // there.
    std::function<void(const fs::path& dir, const std::string& name)> prepare;
    Outcome save, load, exportView;
};

const auto Nothing = [](const fs::path&, const std::string&) {};
const auto Folder = [](const fs::path& dir, const std::string& name) { fs::create_directory(dir / name); };
auto FileWith(std::string content) {
    // The content is captured by value, since the returned function runs long after the argument
    // is gone.
    return [content](const fs::path& dir, const std::string& name) { WriteAll(dir / name, content); };
}

std::vector<BadName> Names() {
    const Outcome ok = Outcome::Succeeds, fails = Outcome::Fails;
    // Short files still load, even one of 0 bytes. The two long names lie on either side of the
    // usual limit of 255 bytes for a name: 251 + 4 = 255 works, 296 + 4 = 300 fails for each
    // command.
    return {
        {"missing file", "missing.map", Nothing, ok, fails, ok},
        {"folder", "folder", Folder, fails, fails, fails},
        {"under a missing folder", "nofolder/x.map", Nothing, fails, fails, fails},
        {"through a regular file", "a.map/x",
         [](const fs::path& dir, const std::string&) { WriteAll(dir / "a.map", "a regular file"); }, fails, fails,
         fails},
        {"empty file", "empty.map", FileWith(""), ok, ok, ok},
        {"12-byte file", "twelve.map", FileWith(SomeMapFile().substr(0, 12)), ok, ok, ok},
        {"1 MiB file", "big.map", FileWith(RandomBytes(1 << 20)), ok, ok, ok},
        {"spaces", "name with spaces.map", FileWith(SomeMapFile()), ok, ok, ok},
        {"non-ASCII letters", "k\xC3\xA4rtchen \xC3\xBC \xE5\x9C\xB0\xE5\x9B\xBE.map", FileWith(SomeMapFile()), ok, ok,
         ok},
        {"255 characters", std::string(251, 'n') + ".map", FileWith(SomeMapFile()), ok, ok, ok},
        {"300 characters", std::string(296, 'n') + ".map", Nothing, fails, fails, fails},
        {"symbolic-link loop", "loop",
         [](const fs::path& dir, const std::string& name) { fs::create_symlink(dir / name, dir / name); }, fails,
         fails, fails},
        {"FIFO", "fifo",
         [](const fs::path& dir, const std::string& name) { ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0); },
         fails, fails, fails},
        {"/dev/full through a link (disk full)", "full",
         [](const fs::path& dir, const std::string& name) { fs::create_symlink("/dev/full", dir / name); }, fails,
         fails, fails},
    };
}

class BadNamesTest : public EditorTest {
protected:
    // Brings directory and map back to one known state, so no row depends on the one before.
    // Tiles.bmp stays because the fixture put it there for the running program. remove_all deletes
    // a link, not its target, so /dev/full itself is untouched.
    void Reset() {
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename() != "Tiles.bmp") fs::remove_all(entry.path());
        GetMap().Clear();
        // Two used cells give the map something to lose, so a failed Load that clears or half
        // fills it is noticed.
        GetMap().Cell(0, 0) = MapCell{32, 64, 1};
        GetMap().Cell(5, 3) = MapCell{96, 0, 1};
        Main().DrawMap();
    }

    // Runs one command on one row. A failed ASSERT leaves only this call, and the remaining
    // combinations still run.
    void Check(const BadName& row, Command command) {
        SCOPED_TRACE(std::string(row.label) + " / " + (command == Command::Save   ? "Save"
                                                       : command == Command::Load ? "Load"
                                                                                  : "Export"));
        Reset();
        row.prepare(dir.path(), row.name);
        const auto before = Snapshot(dir.path());
        const std::vector<MapCell> mapBefore = GetMap().Cells();
        // With an error_code, is_regular_file returns false for the link loop and the
        // 300-character name instead of throwing.
        std::error_code error;
        const std::string oldContent =
            fs::is_regular_file(dir / row.name, error) ? ReadAll(dir / row.name) : std::string();
        const std::string path = dir.path().string() + "/" + row.name;

        dialogs.answers = {row.name};
        dialogs.messages.clear();
        const Outcome expected = command == Command::Save   ? row.save
                                 : command == Command::Load ? row.load
                                                            : row.exportView;
        if (command == Command::Save) program->SaveMap();
        if (command == Command::Load) program->LoadMap();
        if (command == Command::Export) program->ExportView();

        // Checked straight after the command, for both outcomes.
        EXPECT_EQ(OpenFilesIn(dir.path()), 0) << "a file was left open";
        // Expects exactly one box, whose text starts with the full path. The ASSERT inside returns
        // from the lambda only, so the checks after it go on.
        const auto message = [&](const std::string& text, MessageIcon icon) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, path + text);
            EXPECT_EQ(dialogs.messages[0].title, "QueltEdit 2.0");
            EXPECT_EQ(dialogs.messages[0].icon, icon);
        };

        if (expected == Outcome::Fails) {
            // Comparing inside EXPECT_TRUE keeps whole file contents out of the failure output.
            EXPECT_TRUE(Snapshot(dir.path()) == before) << "the folder changed";
            EXPECT_TRUE(GetMap().Cells() == mapBefore) << "the map changed";
            if (command == Command::Save) message(" was not saved properly", MessageIcon::Critical);
            if (command == Command::Load)
                message(" was not found or could not be properly loaded", MessageIcon::Critical);
            if (command == Command::Export) message(" could not be exported", MessageIcon::Critical);
            return;
        }

        auto after = Snapshot(dir.path());
        // One more entry is allowed only if the name was new: "missing.map" takes the count from 1
        // to 2, while an existing "empty.map" leaves it at 2.
        ASSERT_EQ(after.size(), before.size() + (before.count(row.name) ? 0 : 1)) << "a stray file appeared";
        const std::string written = ReadAll(dir / row.name);
        if (command == Command::Save) {
            message(" was succesfully saved", MessageIcon::None);
            const std::vector<uint8_t> image = EncodeMap(GetMap());
            // Save overwrites the start of the file and never shortens it: the 12-byte file grows
            // to 36270 bytes, the 1 MiB file stays at 1048576 and keeps its bytes from 36270 on.
            ASSERT_EQ(written.size(), std::max<std::size_t>(36270, oldContent.size()));
            EXPECT_TRUE(written.substr(0, 36270) == std::string(image.begin(), image.end())) << "not the map";
            if (oldContent.size() > 36270) {
                EXPECT_TRUE(written.substr(36270) == oldContent.substr(36270)) << "the old tail is lost";
            }
            EXPECT_TRUE(GetMap().Cells() == mapBefore);
        }
        if (command == Command::Load) {
            message(" was succesfully loaded", MessageIcon::None);
            // The expected map starts from StandardMap, not from the cells Reset set, and uses the
            // bytes read before the command ran.
            Map expectedMap = StandardMap();
            DecodeMap(expectedMap, reinterpret_cast<const uint8_t*>(oldContent.data()), oldContent.size());
            EXPECT_TRUE(GetMap().Cells() == expectedMap.Cells()) << "not the file's map";
        }
        if (command == Command::Export) {
            // Unlike Save and Load, a successful Export shows no box.
            EXPECT_TRUE(dialogs.messages.empty());
            // None of these names ends in .bmp, so the format has to be recognised from the file's
            // content.
            QImageReader reader(QString::fromStdString((dir / row.name).string()));
            EXPECT_EQ(reader.format(), "bmp");
            EXPECT_EQ(reader.size(), QSize(640, 528));
        }
    }
};

// 14 names times 3 commands make 42 checks, all on one running program; a command that hangs would
// stop the test here.
TEST_F(BadNamesTest, EveryCommandAgainstEveryName) {
    for (const BadName& row : Names())
        for (Command command : {Command::Save, Command::Load, Command::Export}) Check(row, command);
}

}  // namespace
}  // namespace quelt
