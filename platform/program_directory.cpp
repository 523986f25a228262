#include "program_directory.h"

#include <QCoreApplication>
#include <QDir>

namespace quelt {

std::string ProgramDirectory() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
}

char NativeSeparator() { return QDir::separator().toLatin1(); }

std::string TilesetPathIn(const std::string& programDirectory) {
    return programDirectory + NativeSeparator() + TilesetFileName;
}

}  // namespace quelt
