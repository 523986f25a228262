/*
 * Opens input files by name and reads a bounded part of them, reporting each failure as a Status
 * with its reason. On Unix the name's bytes go undecoded to the system calls, and the caller's
 * QFile receives the resulting descriptor rather than a name; elsewhere the name is decoded and Qt
 * opens it. Reading needs a QFile that is already open.
 */
#include "input_file.h"

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace quelt {

QString FileNameText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string FileNameBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

Status OpenInputFile(const std::string& path, QFile& file) {
    if (path.find('\0') != std::string::npos)
        return Status::Error("its name holds a NUL byte, which no file name can hold");
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Copied at once, since building the message may change errno.
        const int error = errno;
        // ENOTDIR means a file stands where the path needs a folder, as in "a.bmp/b" when a.bmp is
        // a file.
        if (error == ENOENT || error == ENOTDIR) return Status::Error("no such file");
        return Status::Error(std::string("it cannot be opened: ") + std::strerror(error));
    }
    if (S_ISDIR(info.st_mode)) return Status::Error("it is a folder");
    if (!S_ISREG(info.st_mode)) return Status::Error("it is not a regular file");
    // Non-blocking: a FIFO put in the file's place since the check above
    // cannot make the open wait.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) return Status::Error(std::string("it cannot be opened: ") + std::strerror(errno));
    struct stat opened {};
    // Asks the descriptor, not the path, so the answer holds for what was really opened.
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        return Status::Error("it is not a regular file");
    }
    // Once this succeeds, closing `file` closes the descriptor; on failure it is closed by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return Status::Error("it cannot be opened: " + file.errorString().toStdString());
    }
    return Status::Ok();
#else
    const QFileInfo info(FileNameText(path));
    if (!info.exists()) return Status::Error("no such file");
    if (info.isDir()) return Status::Error("it is a folder");
    if (!info.isFile()) return Status::Error("it is not a regular file");
    file.setFileName(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return Status::Error("it cannot be opened: " + file.errorString().toStdString());
    return Status::Ok();
#endif
}

Status ReadInputStart(QFile& file, qint64 limit, QByteArray& bytes) {
    // An empty result can mean the end or an error, so error() decides. With `limit` 100, a
    // 10-byte file gives 10 bytes and Ok.
    bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError)
        return Status::Error("it cannot be read: " + file.errorString().toStdString());
    return Status::Ok();
}

}  // namespace quelt
