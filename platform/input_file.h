#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#include "core/status.h"

namespace quelt {

// File names are the system's bytes from end to end: the command line, the
// program's folder and names joined to them are never decoded, so a name in
// no text encoding (Latin-1 on a UTF-8 system, say) still names its file.
// Only what Qt alone does with a name (a path relative to another, text in
// JSON or a message box) goes through these two, which convert as the
// system's file names are converted.
QString FileNameText(const std::string& path);
std::string FileNameBytes(const QString& name);

// Opens an input file for reading by its name's bytes: a regular file (not a
// folder, device or FIFO, which could hang or never end) that may be read.
// A name with a NUL byte, which no file can have, is refused as such. The
// messages: "no such file", "it is a folder", "it is not a regular file",
// "it cannot be opened: <reason>".
Status OpenInputFile(const std::string& path, QFile& file);

// At most `limit` bytes from the current position of an open input file: a
// reading error is a failure, a short file is not.
Status ReadInputStart(QFile& file, qint64 limit, QByteArray& bytes);

}  // namespace quelt
