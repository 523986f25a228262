#include "file_system.h"

#include <QFileInfo>
#include <QSaveFile>

namespace quelt {

SaveTarget ResolveSaveTarget(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    QString target = info.filePath();
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        if (target.isEmpty()) return {Status::Error("the link leads to no file"), {}};
    }
    const QFileInfo final(target);
    if (final.exists() && !final.isFile()) {
        return {Status::Error(final.isDir() ? "it is a folder" : "it is not a regular file"), {}};
    }
    return {Status::Ok(), target.toStdString()};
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
