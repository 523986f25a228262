#include "file_system.h"

#include <filesystem>

#include <QSaveFile>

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

Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    const SaveTarget target = ResolveSaveTarget(path);
    if (!target.status) return target.status;
    QSaveFile file(QString::fromStdString(target.path));
    if (!file.open(QIODevice::WriteOnly)) return Status::Error(file.errorString().toStdString());
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        const std::string error = file.errorString().toStdString();
        file.cancelWriting();
        return Status::Error(error);
    }
    if (!file.commit()) return Status::Error(file.errorString().toStdString());
    return Status::Ok();
}

}  // namespace quelt
