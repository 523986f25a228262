/*
 * Checks the Save, Load and Export commands from the typed name to the bytes on disk: what is
 * written or read, which message ends the command and what a failure leaves untouched. The base
 * fixture scripts the dialog answer and runs a Program command, and the tests then compare the
 * recorded messages, the map cells and the folder's contents. Records are cleared before a
 * scripted command, so a message check concerns only the latest one. A derived fixture starts its
 * own Program on an installed directory layout, where the tileset and the user's files live in
 * different folders.
 */
#include <QImageReader>

#include <filesystem>
#include <fstream>

#include "persistence/map_file.h"
#include "platform/locations.h"
#include "tests/support/files.h"
#include "tests/windows/editor_fixture.h"
#include "windows/picture_box.h"

namespace quelt {
namespace {

using testing::EditorTest;
using testing::FixtureColour;
namespace fs = std::filesystem;

using testing::Listing;
using testing::OpenFilesIn;
using testing::ReadAll;
using testing::WriteAll;

class FileCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // A count of zero before the test starts means that a file still open in TearDown was left
        // by the test itself.
        ASSERT_EQ(OpenFilesIn(dir.path()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(OpenFilesIn(dir.path()), 0) << "a command left a file open";
        EditorTest::TearDown();
    }

    // Joins with a plain "/" and leaves the typed text as it is, so even a name such as
    // "old.map/x" gives the exact path expected in a message.
    std::string PathOf(const std::string& typed) { return dir.path().string() + "/" + typed; }

    // Queues one answer and drops the earlier messages and prompts, so callers can expect exactly
    // one of each afterwards. The call goes through program.get() because unique_ptr has no ->*
    // operator.
    void Run(void (Program::*command)(), const std::string& answer) {
        dialogs.answers = {answer};
        dialogs.messages.clear();
        dialogs.prompts.clear();
        (program.get()->*command)();
    }
    void Save(const std::string& name) { Run(&Program::SaveMap, name); }
    void Load(const std::string& name) { Run(&Program::LoadMap, name); }
    void Export(const std::string& name) { Run(&Program::ExportView, name); }

    // The ASSERT guards the index into messages, but it returns from this helper only; the calling
    // test carries on. The message title differs from the prompt title checked in
    // PromptsAndCancelsChangeNothing.
    void ExpectMessage(const std::string& text, MessageIcon icon) {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, text);
        EXPECT_EQ(dialogs.messages[0].title, "QueltEdit 2.0");
        EXPECT_EQ(dialogs.messages[0].icon, icon);
    }

    // Sets cells without drawing, so a test that needs them on the canvas must call DrawMap
    // itself. The cells include the first one and the far one at column 92, row 64, whose values
    // cover a negative number, the int16_t maximum and a third value besides 0 and 1.
    void PaintSome() {
        GetMap().Cell(0, 0) = MapCell{32, 64, 1};
        GetMap().Cell(5, 3) = MapCell{96, 0, 1};
        GetMap().Cell(7, 7) = MapCell{128, 32, 0};  // from a file: unused, with a tile
        GetMap().Cell(92, 64) = MapCell{-32, 32767, 2};
    }
};

TEST_F(FileCommandsTest, PromptsAndCancelsChangeNothing) {
    PaintSome();
    const std::vector<MapCell> before = GetMap().Cells();
    // An empty answer stands for a cancelled prompt: one prompt is shown, no message follows, and
    // neither map nor folder changes.
    for (auto command : {&Program::SaveMap, &Program::LoadMap, &Program::ExportView}) {
        Run(command, "");
        ASSERT_EQ(dialogs.prompts.size(), 1u);
        EXPECT_EQ(dialogs.prompts[0].title, "Quelt Editor 2.0");
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(GetMap().Cells(), before);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"Tiles.bmp"});

    Run(&Program::SaveMap, "");
    EXPECT_EQ(dialogs.prompts[0].text, FileCommands::SavePrompt);
    Run(&Program::LoadMap, "");
    EXPECT_NE(dialogs.prompts[0].text.find("including the extenstion"), std::string::npos);
    Run(&Program::ExportView, "");
    EXPECT_NE(dialogs.prompts[0].text.find("including the .bmp"), std::string::npos);
}

TEST_F(FileCommandsTest, SaveWritesExactlyTheMapUnderExactlyTheTypedName) {
    GetMap().Cell(0, 0) = MapCell{32, 64, 1};
    Save("mymap");
    ExpectMessage(PathOf("mymap") + " was succesfully saved", MessageIcon::None);
    const std::string bytes = ReadAll(dir / "mymap");
    // 36270 bytes are 6045 cells of 6 bytes, which is 93 columns by 65 rows.
    ASSERT_EQ(bytes.size(), 36270u);
    // A cell is three 16-bit numbers, low byte first: 32, 64, 1 become 20 00, 40 00, 01 00. The
    // explicit length is needed because the text contains zero bytes.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x20\x00\x40\x00\x01\x00", 6));
    EXPECT_EQ(bytes.substr(6), std::string(36264, '\0'));
    // No extension is added to the typed name, and no helper file stays behind.
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"Tiles.bmp", "mymap"}));
    EXPECT_EQ(State().MiniMapDirty, TrueFlag);  // the save ends with a redraw
}

TEST_F(FileCommandsTest, SaveThenLoadReproducesEveryCellAndTheMinimapFollows) {
    PaintSome();
    const std::vector<MapCell> painted = GetMap().Cells();
    Save("round.map");
    // Overwrites the painted cells, so a Load that did nothing could not pass.
    GetMap().Fill(0, 0);
    Load("round.map");
    ExpectMessage(PathOf("round.map") + " was succesfully loaded", MessageIcon::None);
    EXPECT_EQ(GetMap().Cells(), painted);
    // The canvas is checked before Settle, so Load must have redrawn it already; the minimap is
    // read only after Settle.
    EXPECT_EQ(Main().Canvas().Pixel(0, 0), FixtureColour(32, 64));
    Settle();
    // A minimap pixel takes its colour from 2 pixels right and down inside the tile: tile (32, 64)
    // gives (34, 66), and (96, 0) gives (98, 2).
    EXPECT_EQ(Tools().MiniMapImage().Pixel(0, 0), FixtureColour(34, 66));
    EXPECT_EQ(Tools().MiniMapImage().Pixel(5, 3), FixtureColour(98, 2));
}

TEST_F(FileCommandsTest, SavingOverALongerFileKeepsItsLengthAndTail) {
    const std::string tail = "tail bytes that follow the map";
    // The filler 0x55 makes any byte of the first 36270 that Save failed to overwrite show up in
    // the comparison below.
    WriteAll(dir / "long.map", std::string(36270, '\x55') + tail);
    // Read and write for the owner, nothing for the group and read for others is an unusual mode,
    // so a file created afresh under a common umask would not match it.
    fs::permissions(dir / "long.map", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    PaintSome();
    Save("long.map");
    ExpectMessage(PathOf("long.map") + " was succesfully saved", MessageIcon::None);
    const std::string bytes = ReadAll(dir / "long.map");
    ASSERT_EQ(bytes.size(), 36270u + tail.size());
    EXPECT_EQ(bytes.substr(36270), tail);
    const std::vector<uint8_t> image = EncodeMap(GetMap());
    EXPECT_EQ(bytes.substr(0, 36270), std::string(image.begin(), image.end()));
    EXPECT_EQ(fs::status(dir / "long.map").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const std::vector<MapCell> saved = GetMap().Cells();
    // Clearing first proves that Load takes the cells from the file and ignores the bytes after
    // the map.
    GetMap().Clear();
    Load("long.map");
    EXPECT_EQ(GetMap().Cells(), saved);
}

TEST_F(FileCommandsTest, SaveThroughALinkReplacesTheTargetAndKeepsTheLink) {
    fs::create_directory(dir / "maps");
    WriteAll(dir / "maps" / "real.map", "old");
    fs::create_symlink(dir / "maps" / "real.map", dir / "current.map");
    PaintSome();
    Save("current.map");
    ExpectMessage(PathOf("current.map") + " was succesfully saved", MessageIcon::None);
    EXPECT_TRUE(fs::is_symlink(dir / "current.map"));
    EXPECT_EQ(ReadAll(dir / "maps" / "real.map").size(), 36270u);
    // The folder of the link's target must hold nothing but the target, so no temporary file may
    // remain there either.
    EXPECT_EQ(Listing(dir / "maps"), std::vector<std::string>{"real.map"});
}

TEST_F(FileCommandsTest, FailedSavesLeaveEverythingAsItWas) {
    WriteAll(dir / "old.map", "old content");
    fs::create_directory(dir / "folder");
    // On Linux /dev/full can be opened, but writing to it fails for lack of space, which makes the
    // save fail at a later stage than a bad path does.
    fs::create_symlink("/dev/full", dir / "full");
    PaintSome();
    const std::vector<MapCell> before = GetMap().Cells();
    const auto listing = Listing(dir.path());
    // The names fail for different reasons: a missing parent, a directory, a file used as a
    // directory, a full device, and a 300-character name where common file systems allow 255
    // bytes.
    for (const std::string& name :
         std::vector<std::string>{"missing/x.map", "folder", "old.map/x", "full", std::string(300, 'n')}) {
        Save(name);
        ExpectMessage(PathOf(name) + " was not saved properly", MessageIcon::Critical);
        EXPECT_EQ(Listing(dir.path()), listing) << name;
        EXPECT_EQ(Listing(dir / "folder"), std::vector<std::string>{}) << name;
    }
    EXPECT_EQ(ReadAll(dir / "old.map"), "old content");
    EXPECT_EQ(GetMap().Cells(), before);
    // The save went through a link to the device, so this makes sure that the device was not
    // replaced by an ordinary file.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(FileCommandsTest, AFailureOfAnyKindEndsInTheFailureBoxOutOfMemoryIncluded) {
    // A separate FileCommands on the same map and dialogs lets the test count redraws and pass in
    // an operation that throws instead of returning a Status.
    int redraws = 0;
    FileCommands commands(
        GetMap(), dialogs, dir.path().string(), [&] { ++redraws; }, [this] { return Main().CanvasAsShown(); });
    const auto outOfMemory = [](const std::string&) -> Status { throw std::bad_alloc(); };
    // The two runs take these answers in order. Nothing clears the messages between them, so both
    // failure boxes are there to compare.
    dialogs.answers = {"big.map", "view.bmp"};
    commands.Run({FileCommands::SavePrompt, outOfMemory, true, " was succesfully saved", " was not saved properly"});
    commands.Run({FileCommands::ExportPrompt, outOfMemory, false, nullptr, " could not be exported"});
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, PathOf("big.map") + " was not saved properly");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(dialogs.messages[1].text, PathOf("view.bmp") + " could not be exported");
    EXPECT_EQ(redraws, 1);  // Save redraws on failure too; Export never
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"Tiles.bmp"});
}

TEST_F(FileCommandsTest, LoadOfSomethingThatIsNoReadableFileLeavesTheMap) {
    PaintSome();
    // Draws the painted cells first, so the canvas copy taken below shows them and an unwanted
    // redraw of a changed map would differ.
    Main().DrawMap();
    const std::vector<MapCell> before = GetMap().Cells();
    const QImage canvas = Main().Canvas().Image();
    fs::create_directory(dir / "folder");
    // A link to itself can never be resolved, so opening it fails although the name exists.
    fs::create_symlink(dir / "loop", dir / "loop");
    for (const char* name : {"missing.map", "folder", "nofolder/x.map", "loop", "Tiles.bmp/x"}) {
        Load(name);
        ExpectMessage(PathOf(name) + " was not found or could not be properly loaded", MessageIcon::Critical);
        EXPECT_EQ(GetMap().Cells(), before) << name;
    }
    EXPECT_EQ(Main().Canvas().Image(), canvas);
}

TEST_F(FileCommandsTest, ShortFilesLoadIntoAnEmptiedMap) {
    PaintSome();
    // Twelve bytes hold two cells, which land in columns 0 and 1 of row 0: the file runs along a
    // row first.
    WriteAll(dir / "twelve.map", std::string("\x20\x00\x40\x00\x01\x00\x60\x00\x00\x00\x01\x00", 12));
    Load("twelve.map");
    ExpectMessage(PathOf("twelve.map") + " was succesfully loaded", MessageIcon::None);
    EXPECT_EQ(GetMap().Cell(0, 0), (MapCell{32, 64, 1}));
    EXPECT_EQ(GetMap().Cell(1, 0), (MapCell{96, 0, 1}));
    EXPECT_EQ(UsedCells(), 2);
    // PaintSome gave this cell a tile but left it unused, so UsedCells would not notice if it
    // survived the load.
    EXPECT_EQ(GetMap().Cell(7, 7), EmptyCell);

    WriteAll(dir / "empty.map", "");
    // A file of zero bytes is the shortest case: it counts as a success and also removes the two
    // cells loaded before.
    Load("empty.map");
    ExpectMessage(PathOf("empty.map") + " was succesfully loaded", MessageIcon::None);
    for (const MapCell& cell : GetMap().Cells()) ASSERT_EQ(cell, EmptyCell);
}

TEST_F(FileCommandsTest, ExportWritesTheCanvasImageWithoutControls) {
    PaintSome();
    Main().DrawMap();
    Move(Main().CanvasWidget(), QPointF(10, 10));  // the cursor square is not part of the image
    Export("view.bmp");
    EXPECT_TRUE(dialogs.messages.empty());
    QImageReader reader(QString::fromStdString((dir / "view.bmp").string()));
    EXPECT_EQ(reader.format(), "bmp");
    const QImage image = reader.read();
    // At 32 pixels a cell this is 20 columns by 16 and a half rows.
    ASSERT_EQ(image.size(), QSize(640, 528));
    // The conversion gives both images the same pixel format before they are compared.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), Main().Canvas().Image());
    EXPECT_EQ(image.pixel(0, 0), FixtureColour(32, 64));
    const std::string bytes = ReadAll(dir / "view.bmp");
    // Offset 28 of a BMP file holds the bits per pixel, so the file stores 24-bit colour.
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);

    Export("nofolder/view.bmp");
    ExpectMessage(PathOf("nofolder/view.bmp") + " could not be exported", MessageIcon::Critical);
    fs::create_directory(dir / "folder.bmp");
    Export("folder.bmp");
    ExpectMessage(PathOf("folder.bmp") + " could not be exported", MessageIcon::Critical);
}

// The editor of an installed layout (bin/ with share/quelt-editor/ beside it)
// reads its tileset from share/ and keeps the user's files in the user's own
// folder, which the first Save or Export makes and a Load does not.
class InstalledLayoutTest : public FileCommandsTest {
protected:
    // Does not call the base SetUp, because the Program must start from the installed layout; the
    // inherited TearDown and its open-file check still apply.
    void SetUp() override {
        fs::create_directories(dir / "usr" / "bin");
        fs::create_directories(dir / "usr" / "share" / "quelt-editor");
        ASSERT_TRUE(testing::FixtureImage(320, 96).save(
            QString::fromStdString((dir / "usr" / "share" / "quelt-editor" / "Tiles.bmp").string()), "BMP"));
        // With a null second argument, the user's folder comes out as .local/share/quelt-editor
        // under the given home.
        program = std::make_unique<Program>(
            dialogs, ChooseLocations((dir / "usr" / "bin").string(), nullptr, (dir / "home").c_str()),
            [this](int code) { endStatus = code; });
        ASSERT_TRUE(program->Start());
    }
    const fs::path folder = dir / "home" / ".local" / "share" / "quelt-editor";
};

TEST_F(InstalledLayoutTest, TheUsersFolderIsMadeByTheFirstSaveOrExportAndLoadFindsItsFiles) {
    EXPECT_EQ(program->TilesetPath(), (dir / "usr" / "share" / "quelt-editor" / "Tiles.bmp").string());
    Load("mine.map");
    ExpectMessage((folder / "mine.map").string() + " was not found or could not be properly loaded",
                  MessageIcon::Critical);
    EXPECT_FALSE(fs::exists(dir / "home")) << "a Load made the folder";

    Export("view.bmp");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(fs::is_regular_file(folder / "view.bmp"));
    // Removes what Export made, so the Save below has to create the folder by itself.
    fs::remove_all(dir / "home");

    PaintSome();
    // Keeps the installed tileset's bytes for the last check, which shows that none of the
    // commands altered it.
    const std::string tileset = testing::ReadAll(dir / "usr" / "share" / "quelt-editor" / "Tiles.bmp");
    Save("mine.map");
    ExpectMessage((folder / "mine.map").string() + " was succesfully saved", MessageIcon::None);
    const std::vector<uint8_t> saved = EncodeMap(GetMap());
    EXPECT_EQ(testing::ReadAll(folder / "mine.map"), std::string(saved.begin(), saved.end()));
    GetMap().Clear();
    Load("mine.map");
    ExpectMessage((folder / "mine.map").string() + " was succesfully loaded", MessageIcon::None);
    EXPECT_EQ(EncodeMap(GetMap()), saved);

    // The recovery snapshots go into the user's folder as well, made when missing.
    fs::remove_all(dir / "home");
    program->SnapshotNow();
    EXPECT_EQ(fs::path(program->Snapshots()->NewestPath()).parent_path(), folder / "recovery");
    EXPECT_EQ(Listing(dir / "usr" / "share" / "quelt-editor"), std::vector<std::string>{"Tiles.bmp"});
    EXPECT_EQ(testing::ReadAll(dir / "usr" / "share" / "quelt-editor" / "Tiles.bmp"), tileset);
}

}  // namespace
}  // namespace quelt
