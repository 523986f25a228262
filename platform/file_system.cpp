/*
 * Follows a symbolic link to its final file and turns away a target that exists but is not a
 * regular file.
 */
#include "file_system.h"

#include <filesystem>

namespace quelt {

SaveTarget ResolveSaveTarget(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file = fs::u8path(path);
    std::error_code error;
    fs::path target = file;
    if (fs::is_symlink(fs::symlink_status(file, error))) {
        target = fs::canonical(file, error);
        if (error) return {Status::Error("the link leads to no file"), {}};
    }
    // A missing file passes: its status makes `exists` false, so a save can create it.
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return {Status::Error(fs::is_directory(status) ? "it is a folder" : "it is not a regular file"), {}};
    return {Status::Ok(), target.u8string()};
}

}  // namespace quelt
