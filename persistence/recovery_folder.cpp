/*
 * Works out the primary and fallback places for snapshots, and checks or makes such a folder on
 * disk. Building a path creates nothing: PrepareFolder is the step that makes a folder, while
 * IsRealFolder only looks. Paths travel as UTF-8 strings and become filesystem paths inside each
 * function.
 */
#include "recovery_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quelt::recovery {
namespace {

namespace fs = std::filesystem;

Status NotAFolder(const fs::file_status& status) {
    if (fs::is_symlink(status)) return Status::Error("it is a symbolic link, not a folder");
    return Status::Error("it is not a folder");
}

}  // namespace

std::string PrimaryFolder(const std::string& filesFolder) {
    return (fs::u8path(filesFolder) / FolderName).u8string();
}

std::string FallbackFolder(const char* xdgStateHome, const char* home) {
    fs::path base;
    // An empty value gives an empty path, which is not absolute, so it falls through to `home` as
    // a relative one does.
    if (xdgStateHome && fs::u8path(xdgStateHome).is_absolute()) base = fs::u8path(xdgStateHome);
    else if (home && *home) base = fs::u8path(home) / ".local" / "state";
    else return {};
    return (base / "quelt-map-editor" / FolderName).u8string();
}

std::string FallbackFolder() { return FallbackFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

std::vector<std::string> SnapshotFolders(const std::string& filesFolder) {
    std::vector<std::string> folders{PrimaryFolder(filesFolder)};
    std::string fallback = FallbackFolder();
    if (fallback.empty() || fallback == folders.front()) return folders;
    std::error_code error;  // either missing: they are not one folder
    // Without this test a fallback that leads to the primary would have its snapshots listed
    // twice.
    if (fs::equivalent(fs::u8path(fallback), fs::u8path(folders.front()), error)) return folders;
    folders.push_back(std::move(fallback));
    return folders;
}

bool IsRealFolder(const std::string& folder) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(fs::u8path(folder), error));
}

Status PrepareFolder(const std::string& folder, bool makeParents) {
    const fs::path path = fs::u8path(folder);
    std::error_code error;
    // The link itself is examined, so a dangling link counts as a link and is refused, not as a
    // missing folder to be made.
    fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        error.clear();
        if (makeParents) fs::create_directories(path, error);
        else fs::create_directory(path, error);
        if (error) return Status::Error("the folder cannot be made: " + error.message());
        // The status is read again because the old one still says not_found.
        status = fs::symlink_status(path, error);
    }
    if (error) return Status::Error(error.message());
    if (!fs::is_directory(status)) return NotAFolder(status);
    return Status::Ok();
}

}  // namespace quelt::recovery
