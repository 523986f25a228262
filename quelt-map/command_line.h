#pragma once

#include <string>
#include <vector>

#include <QStringList>

namespace quelt::cli {

// The program's exit statuses.
enum ExitStatus { Done = 0, InputProblem = 1, UsageError = 2 };

// One run of the program as the command line asks for it.
struct Invocation {
    std::string command;             // check, render, export or import
    std::vector<std::string> files;  // the command's MAP / IN / OUT arguments
    std::string tiles;               // --tiles, empty for the default tileset
    bool lossy = false;
    std::string latest;              // recover --latest OUT.map, empty to list
};

// Parses the arguments (help and version end the program here, as
// QCommandLineParser does). A usage error prints its reason and returns
// false; `invocation` then holds nothing of use.
bool ParseCommandLine(const QStringList& arguments, Invocation& invocation);

// Prints "quelt-map: <message>" and the hint to --help to stderr: a usage error.
int Usage(const std::string& message);

}  // namespace quelt::cli
