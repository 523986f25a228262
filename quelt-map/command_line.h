#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quelt::cli {

// The program's exit statuses.
enum ExitStatus { Done = 0, InputProblem = 1, UsageError = 2 };

// One run of the program as the command line asks for it. File names and
// option values are the bytes the command line gave, in the local 8-bit
// encoding of file names, so that any name the system can hold reaches the
// files unchanged.
struct Invocation {
    std::string command;
    std::vector<std::string> files;  // the command's MAP / IN / OUT arguments
    // Every option given, by name without the dashes, with its values in the
    // order given (a flag has none).
    std::map<std::string, std::vector<std::string>> options;
    std::string tiles;  // --tiles, empty for the default tileset
    bool lossy = false;

    bool Has(const std::string& option) const { return options.count(option) != 0; }
    // The option's last value, or "" when it was not given.
    std::string Value(const std::string& option) const;
};

// One option of the command line (the table is in commands.h). Which
// commands take it, their rows in the command table say.
struct Option {
    const char* name;       // without the dashes
    const char* valueName;  // "TILESET" for one that takes a value, nullptr for a flag
    bool repeatable;        // may be given more than once
    const char* help;
};

// One command: its row in the command table.
constexpr int AnyNumber = -1;
struct Command {
    const char* name;
    int minFiles, maxFiles;            // how many file arguments; maxFiles may be AnyNumber
    std::vector<std::string> options;  // names of the options it takes
    const char* usage;                 // its arguments as --help shows them, after the name
    const char* summary;               // what it does, for --help
    int (*run)(const Invocation&);
};

// The program's one-line summary and its exit statuses, which --help
// and the man page both give.
extern const char* const Introduction;
extern const char* const ExitStatuses;

// The help text: every command's usage and summary, then the options.
std::string HelpText();

// Parses the arguments after the program's name against the command table.
// Returns the command to run; --help and --version (handled here, printing
// to stdout) and usage errors (printing their reason) return nullptr with
// `status` set to the exit status.
const Command* ParseCommandLine(const std::vector<std::string>& arguments, Invocation& invocation, int& status);

// Prints "quelt-map: <message>" and the hint to --help to stderr: a usage error.
int Usage(const std::string& message);

// A whole number as every numeric option and value is read: decimal, with
// spaces around it and a leading plus sign taken. Nothing for anything else.
std::optional<long long> WholeNumber(const std::string& text);

}  // namespace quelt::cli
