#include "file_commands.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "persistence/map_file.h"
#include "platform/file_system.h"
#include "platform/program_directory.h"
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

namespace {

std::filesystem::path NativePath(const std::string& utf8) { return std::filesystem::u8path(utf8); }

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);  // follows links
}

}  // namespace

Status SaveMapFile(const Map& map, const std::string& path) {
    const SaveTarget target = ResolveSaveTarget(path);
    if (!target.status) return target.status;

    // Start from the old file's bytes so that the map replaces only its first
    // 36,270 bytes, exactly as a write in place would.
    std::string old;
    if (IsRegularFile(NativePath(target.path))) {
        std::ifstream in(NativePath(target.path), std::ios::binary);
        if (!in) return Status::Error("the existing file could not be read");
        old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return Status::Error("the existing file could not be read");
    }
    std::stringstream content(old, std::ios::in | std::ios::out | std::ios::binary);
    const Status written = WriteMap(map, content);
    if (!written) return written;
    const std::string bytes = content.str();
    return WriteFileAtomically(target.path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

Status LoadMapFile(Map& map, const std::string& path, const std::function<void()>& afterClear) {
    const std::filesystem::path file = NativePath(path);
    // A folder, a FIFO or a device would empty the map (or hang) for nothing:
    // only a regular file gets as far as the map.
    if (!IsRegularFile(file)) return Status::Error("no such file");
    if (!std::ifstream(file)) return Status::Error("the file cannot be opened");

    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Error("the file cannot be opened");
    map.Clear();
    if (afterClear) afterClear();
    return ReadMap(map, in);
}

FileCommands::FileCommands(Map& map, Dialogs& dialogs, std::string programDirectory, std::function<void()> drawMap,
                           std::function<Surface()> canvas)
    : map_(map),
      dialogs_(dialogs),
      programDirectory_(std::move(programDirectory)),
      drawMap_(std::move(drawMap)),
      canvas_(std::move(canvas)) {}

std::string FileCommands::PathFor(const std::string& typed) const {
    return programDirectory_ + NativeSeparator() + typed;
}

void FileCommands::SaveMap() {
    const std::string typed = dialogs_.Prompt(SavePrompt, PromptTitle);
    if (typed.empty()) return;
    const std::string path = PathFor(typed);
    const Status saved = SaveMapFile(map_, path);
    drawMap_();
    if (saved) dialogs_.Message(path + " was succesfully saved", MessageTitle, MessageIcon::None);
    else dialogs_.Message(path + " was not saved properly", MessageTitle, MessageIcon::Critical);
}

void FileCommands::LoadMap() {
    const std::string typed = dialogs_.Prompt(LoadPrompt, PromptTitle);
    if (typed.empty()) return;
    const std::string path = PathFor(typed);
    const Status loaded = LoadMapFile(map_, path, drawMap_);
    drawMap_();
    if (loaded) dialogs_.Message(path + " was succesfully loaded", MessageTitle, MessageIcon::None);
    else dialogs_.Message(path + " was not found or could not be properly loaded", MessageTitle, MessageIcon::Critical);
}

void FileCommands::ExportView() {
    const std::string typed = dialogs_.Prompt(ExportPrompt, PromptTitle);
    if (typed.empty()) return;
    const std::string path = PathFor(typed);
    if (!canvas_().SaveBmp(path))
        dialogs_.Message(path + " could not be exported", MessageTitle, MessageIcon::Critical);
}

}  // namespace quelt
