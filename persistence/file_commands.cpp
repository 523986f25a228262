#include "file_commands.h"

#include <algorithm>
#include <vector>

#include <QFile>

#include "persistence/map_file.h"
#include "platform/file_system.h"
#include "platform/input_file.h"
#include "platform/locations.h"
#include "platform/surface.h"

namespace quelt {

// Verbatim texts: "extenstion" below and "succesfully" in the messages are
// the program's own spellings and stay as they are.
const char* const FileCommands::SavePrompt =
    "In order to have a Dialog box that allows saving easier I would have to include a huge ocx file so until then "
    "this will save under the Applications Dir. Please enter a valid filename.";
const char* const FileCommands::LoadPrompt =
    "In order to have a Dialog box that allows loading easier I would have to include a huge ocx file so until then "
    "this will load a file under the Applications Dir. Please enter a valid filename to load including the extenstion";
const char* const FileCommands::ExportPrompt =
    "In order to have a Dialog box that allows saving easier I would have to include a huge ocx file so until then "
    "this will save under the Applications Dir. Please enter a valid filename including the .bmp";

Status SaveMapFile(const Map& map, const std::string& path) { return WriteFileHead(path, EncodeMap(map)); }

Status LoadMapFile(Map& map, const std::string& path, const std::function<void()>& afterClear) {
    // A folder, a FIFO or a device would empty the map (or hang) for nothing:
    // only a regular file that opens gets as far as the map.
    QFile file;
    if (Status opened = OpenInputFile(path, file); !opened) return opened;
    map.Clear();
    if (afterClear) afterClear();
    // Read in blocks, so that a read error keeps the blocks that arrived
    // before it.
    std::vector<uint8_t> bytes(map.Cells().size() * CellRecordSize);
    constexpr qint64 Block = 4096;
    std::size_t got = 0;
    while (got < bytes.size()) {
        const qint64 want = std::min<qint64>(Block, static_cast<qint64>(bytes.size() - got));
        const qint64 read = file.read(reinterpret_cast<char*>(bytes.data() + got), want);
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    DecodeMap(map, bytes.data(), got);
    // The end of the file before the map was full is fine; anything else is an error.
    if (file.error() != QFileDevice::NoError) return Status::Error("the map file could not be read");
    return Status::Ok();
}

FileCommands::FileCommands(Map& map, Dialogs& dialogs, Locations locations, std::function<void()> drawMap,
                           std::function<Surface()> canvas)
    : map_(map),
      dialogs_(dialogs),
      locations_(std::move(locations)),
      drawMap_(std::move(drawMap)),
      canvas_(std::move(canvas)) {}

std::string FileCommands::PathFor(const std::string& typed) const { return FilePath(locations_, typed); }

Status FileCommands::PrepareFolder() const {
    if (!locations_.userFolder) return Status::Ok();
    return MakeFolder(locations_.filesFolder);
}

void FileCommands::Run(const Command& command) {
    const std::string typed = dialogs_.Prompt(command.prompt, PromptTitle);
    if (typed.empty()) return;
    const std::string path = PathFor(typed);
    // Nothing a file does may end the program: running out of memory is one
    // more failure to report.
    Status outcome = Status::Ok();
    try {
        outcome = command.work(path);
    } catch (const std::exception& error) {
        outcome = Status::Error(error.what());
    }
    if (command.redraw) drawMap_();
    if (!outcome) dialogs_.Message(path + command.failed, MessageTitle, MessageIcon::Critical);
    else if (command.succeeded) dialogs_.Message(path + command.succeeded, MessageTitle, MessageIcon::None);
}

void FileCommands::SaveMap() {
    Run({SavePrompt,
         [this](const std::string& path) {
             if (Status folder = PrepareFolder(); !folder) return folder;
             return SaveMapFile(map_, path);
         },
         true, " was succesfully saved", " was not saved properly"});
}

void FileCommands::LoadMap() {
    Run({LoadPrompt, [this](const std::string& path) { return LoadMapFile(map_, path, drawMap_); }, true,
         " was succesfully loaded", " was not found or could not be properly loaded"});
}

// Export has no message of its own on success; a failure gets a box like the
// other commands'.
void FileCommands::ExportView() {
    Run({ExportPrompt,
         [this](const std::string& path) {
             if (Status folder = PrepareFolder(); !folder) return folder;
             return canvas_().SaveBmp(path);
         },
         false, nullptr, " could not be exported"});
}

}  // namespace quelt
