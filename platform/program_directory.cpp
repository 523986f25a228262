#include "program_directory.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/input_file.h"

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace quelt {
namespace {

#ifdef Q_OS_LINUX
// The executable's path as the system's bytes. Qt decodes it into a QString
// first, which loses a folder name that is no UTF-8.
std::string ExecutablePath() {
    std::string path(4096, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length <= 0) return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}
#endif

}  // namespace

std::string ProgramDirectory() {
#ifdef Q_OS_LINUX
    const std::string executable = ExecutablePath();
    const std::size_t slash = executable.rfind('/');
    if (!executable.empty() && executable.front() == '/' && slash != std::string::npos)
        return slash == 0 ? std::string("/") : executable.substr(0, slash);
#endif
    return FileNameBytes(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

char NativeSeparator() { return QDir::separator().toLatin1(); }

std::string TilesetPathIn(const std::string& folder) { return folder + NativeSeparator() + TilesetFileName; }

}  // namespace quelt
