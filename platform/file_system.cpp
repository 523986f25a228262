#include "file_system.h"

#include <filesystem>

#include <QTemporaryFile>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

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
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return {Status::Error(fs::is_directory(status) ? "it is a folder" : "it is not a regular file"), {}};
    return {Status::Ok(), target.u8string()};
}

namespace {

// Flushes a file's data to the disk, so that the rename below never puts a
// file in place whose content is still only in memory.
bool SyncToDisk(int descriptor) {
#ifdef _WIN32
    return _commit(descriptor) == 0;
#else
    return ::fsync(descriptor) == 0;
#endif
}

// The permissions a file created now gets: what the process's umask leaves
// of read and write for everyone.
std::filesystem::perms NewFilePermissions() {
    using std::filesystem::perms;
#ifdef _WIN32
    return perms::owner_read | perms::owner_write;
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<perms>(0666 & ~mask);
#endif
}

}  // namespace

Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    namespace fs = std::filesystem;
    const SaveTarget target = ResolveSaveTarget(path);
    if (!target.status) return target.status;
    const fs::path final = fs::u8path(target.path);
    const fs::path folder = final.has_parent_path() ? final.parent_path() : fs::path(".");

    // A short temporary name of our own, not the target's name plus a suffix,
    // so that a name of the longest length the file system allows still saves.
    QTemporaryFile temporary(QString::fromStdString((folder / ".quelt-save-XXXXXX").u8string()));
    temporary.setAutoRemove(true);  // gone on every failure path
    if (!temporary.open()) return Status::Error(temporary.errorString().toStdString());
    const auto size = static_cast<qint64>(bytes.size());
    if (temporary.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !temporary.flush() ||
        !SyncToDisk(temporary.handle()))
        return Status::Error("the file could not be written: " + temporary.errorString().toStdString());

    std::error_code error;
    const fs::file_status old = fs::status(final, error);
    fs::permissions(temporary.fileName().toStdString(),
                    fs::exists(old) ? old.permissions() & fs::perms::all : NewFilePermissions(), error);
    if (error) return Status::Error("the file's permissions could not be set: " + error.message());
    temporary.close();
    fs::rename(fs::u8path(temporary.fileName().toStdString()), final, error);
    if (error) return Status::Error("the file could not be put in place: " + error.message());
    return Status::Ok();
}

}  // namespace quelt
