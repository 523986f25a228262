#include "locations.h"

#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/program_directory.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace quelt {
namespace {

namespace fs = std::filesystem;

std::string Join(const std::string& folder, const std::string& name) { return folder + NativeSeparator() + name; }

// The path's bytes as the system takes them.
bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::path(path), error);
}

// The folder that holds `folder`: "/usr" for "/usr/bin", "" for "/bin".
std::string Parent(const std::string& folder) {
    const std::size_t separator = folder.rfind(NativeSeparator());
    return separator == std::string::npos ? std::string() : folder.substr(0, separator);
}

std::string AccountHome() {
#ifdef Q_OS_UNIX
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) return account->pw_dir;
#endif
    return {};
}

bool Absolute(const char* path) { return path && fs::path(path).is_absolute(); }

// $XDG_DATA_HOME/quelt-editor, ~/.local/share/quelt-editor; empty with no home at all.
std::string UserFolder(const char* xdgDataHome, const char* home) {
    if (Absolute(xdgDataHome)) return Join(xdgDataHome, InstalledFolderName);
    std::string base = home && *home ? std::string(home) : AccountHome();
    if (base.empty()) return {};
    return Join(Join(Join(base, ".local"), "share"), InstalledFolderName);
}

}  // namespace

Locations::Locations(std::string folder) : tilesetFolder(folder), filesFolder(std::move(folder)) {}

Locations ChooseLocations(const std::string& programDirectory, const char* xdgDataHome, const char* home) {
    // A folder with the tileset beside the program keeps everything there,
    // as does a program with no tileset anywhere: its start then names the
    // file it missed in its own folder.
    if (Exists(Join(programDirectory, TilesetFileName))) return Locations(programDirectory);
    const std::string shared = Join(Join(Parent(programDirectory), "share"), InstalledFolderName);
    if (!Exists(Join(shared, TilesetFileName))) return Locations(programDirectory);
    Locations installed;
    installed.tilesetFolder = shared;
    installed.filesFolder = UserFolder(xdgDataHome, home);
    installed.userFolder = true;
    // No home to keep files in: they are looked for beside the tileset,
    // which a user cannot write, so Save says it failed.
    if (installed.filesFolder.empty()) installed.filesFolder = shared;
    return installed;
}

Locations ProgramLocations() {
    return ChooseLocations(ProgramDirectory(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string TilesetPath(const Locations& locations) { return TilesetPathIn(locations.tilesetFolder); }

std::string StampsFolder(const Locations& locations) { return Join(locations.filesFolder, "stamps"); }

std::string FilePath(const Locations& locations, const std::string& typed) {
    return Join(locations.filesFolder, typed);
}

Status MakeFolder(const std::string& folder) {
    std::error_code error;
    const fs::path path(folder);
    if (fs::is_directory(path, error)) return Status::Ok();
    fs::create_directories(path, error);
    if (error) return Status::Error("the folder " + folder + " cannot be made: " + error.message());
    return Status::Ok();
}

}  // namespace quelt
