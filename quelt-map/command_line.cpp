/*
 * Turns the arguments after the program's name into a row of the command table and a filled
 * Invocation, and builds the help text from the same tables. ParseCommandLine sorts the arguments
 * into options and positional words, matches the leading words to a row, fills the Invocation and
 * has FitsRow check it against that row. Errors leave through Usage, which prints the reason to
 * stderr, and the parser then returns nullptr. Invocation::Value and WholeNumber are for reading
 * the options afterwards.
 */
#include "command_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include <QString>

#include "commands.h"

namespace quelt::cli {

const char* const Introduction = "Checks, renders and converts Quelt Map Editor maps (93 x 65 cells of 32 x 32 tiles).";
const char* const ExitStatuses =
    "Exit status: 0 done, 1 the input has a problem or a file could not be read or\n"
    "written, 2 usage error (diff: 0 same, 1 different, 2 trouble).";

namespace {

const Option* FindOption(const std::string& name) {
    for (const Option& option : Options)
        if (name == option.name) return &option;
    return nullptr;
}

// The words of a command's name ("terrain fix" is two).
std::vector<std::string> NameWords(const std::string& name) {
    std::vector<std::string> words;
    std::size_t start = 0;
    // The bound is inclusive so that the end of the name closes the last word. For "terrain fix"
    // (11 characters) the space is at 7, then start is 8, then 12, which ends the loop. Without
    // the min, npos + 1 would wrap to 0 and the loop would start over.
    while (start <= name.size()) {
        const std::size_t space = std::min(name.find(' ', start), name.size());
        words.push_back(name.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// The row whose name's words begin the positional arguments, and how many
// words it took; a command of more than one word needs all of them.
const Command* FindCommand(const std::vector<std::string>& positional, std::size_t& words) {
    for (const Command& command : Commands) {
        const std::vector<std::string> name = NameWords(command.name);
        // This must come before std::equal, which reads as many positional words as the name has
        // and does not check that they exist.
        if (name.size() > positional.size()) continue;
        if (std::equal(name.begin(), name.end(), positional.begin())) {
            words = name.size();
            return &command;
        }
    }
    return nullptr;
}

// "fix" for "terrain": the second words that the first one takes, for the
// message when none of them follows it.
std::string SecondWords(const std::string& first) {
    std::string listed;
    for (const Command& command : Commands) {
        const std::vector<std::string> name = NameWords(command.name);
        // An empty result means that no command of several words starts with `first`;
        // ParseCommandLine then calls the command unknown.
        if (name.size() < 2 || name.front() != first) continue;
        listed += (listed.empty() ? "'" : ", '") + name[1] + "'";
    }
    return listed;
}

std::string FileCount(int count) {
    return count == 0 ? "no file" : count == 1 ? "one file" : count == 2 ? "two files" : std::to_string(count) + " files";
}

// Whether the file count and the options fit the command's row; a usage
// error otherwise.
bool FitsRow(const Command& command, const Invocation& invocation) {
    const int files = static_cast<int>(invocation.files.size());
    const std::string name = command.name;
    // AnyNumber is negative, so a row with an open maximum never lands here: replace without files
    // gets "takes at least one file, not 0".
    if (command.maxFiles == command.minFiles && files != command.minFiles)
        return Usage(name + " takes " + FileCount(command.minFiles) + ", not " + std::to_string(files)), false;
    if (files < command.minFiles)
        return Usage(name + " takes at least " + FileCount(command.minFiles) + ", not " + std::to_string(files)), false;
    if (command.maxFiles != AnyNumber && files > command.maxFiles)
        return Usage(name + " takes at most " + FileCount(command.maxFiles) + ", not " + std::to_string(files)), false;
    for (const auto& [option, values] : invocation.options) {
        if (std::find(command.options.begin(), command.options.end(), option) == command.options.end())
            return Usage(name + " takes no --" + option), false;
        // Never null here: ParseCommandLine stores an option only after FindOption has found it.
        const Option* known = FindOption(option);
        // A flag stores no values, so a flag given twice passes.
        if (!known->repeatable && values.size() > 1) return Usage("--" + option + " is given more than once"), false;
        // Catches "--tiles=", which the parser stores as an empty value.
        for (const std::string& value : values)
            if (known->valueName && value.empty()) return Usage("--" + option + " needs " + known->valueName), false;
    }
    return true;
}

// Indents every line after the first of `text` by `indent` spaces.
std::string Indented(const std::string& text, std::size_t indent) {
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '\n') out.append(indent, ' ');
    }
    return out;
}

}  // namespace

std::string Invocation::Value(const std::string& option) const {
    const auto found = options.find(option);
    // A flag that was given also yields "", so only Has tells it from one that was not.
    return found == options.end() || found->second.empty() ? std::string() : found->second.back();
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "quelt-map: %s\nTry 'quelt-map --help' for more information.\n", message.c_str());
    return UsageError;
}

std::string HelpText() {
    std::string text = "Usage: quelt-map COMMAND FILE... [options]\n" + std::string(Introduction) + "\n\n";
    for (const Command& command : Commands) text += "  quelt-map " + std::string(command.name) + " " + command.usage + "\n";
    text += "  quelt-map --help | --version\n\n";
    for (const Command& command : Commands) {
        std::string name = command.name;
        // Summaries start at column 9, and a longer name still gets one space: "check" is padded
        // to 9 characters, "terrain fix" to 12.
        name.resize(std::max<std::size_t>(name.size() + 1, 9), ' ');
        text += name + Indented(command.summary, 9) + "\n";
    }
    text += "\nOptions:\n";
    for (const Option& option : Options) {
        std::string left = std::string("  --") + option.name + (option.valueName ? std::string(" ") + option.valueName : "");
        // Pads to 20 characters with at least two spaces before the help: "  --tiles TILESET"
        // grows from 17 to 20, "  --background COLOUR" from 21 to 23.
        left.resize(std::max<std::size_t>(left.size() + 2, 20), ' ');
        text += left + option.help + "\n";
    }
    text += "  -h, --help        Displays this help.\n";
    text += "  -v, --version     Displays version information.\n\n";
    return text + ExitStatuses + "\n";
}

const Command* ParseCommandLine(const std::vector<std::string>& arguments, Invocation& invocation, int& status) {
    // Set first, so that error returns need not touch it. It also keeps this value when a command
    // is returned, so the pointer has to be tested before the status.
    status = UsageError;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument and a lone "-" count as positional; the length test also makes
        // argument[1] below valid.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Acts as soon as it is reached: an error earlier on the line wins, and later arguments
        // are not looked at.
        if (argument == "-h" || argument == "--help" || argument == "-?") {
            std::fputs(HelpText().c_str(), stdout);
            status = Done;
            return nullptr;
        }
        if (argument == "-v" || argument == "--version") {
            std::printf("quelt-map %s\n", QUELT_VERSION);
            status = Done;
            return nullptr;
        }
        // --name, --name=value or --name value; no other short options.
        const bool isLong = argument[1] == '-';
        const std::string body = argument.substr(isLong ? 2 : 1);
        // Splits at the first equals sign only, so "--tile=1,2=3,4" gives the name "tile" and the
        // value "1,2=3,4".
        const std::size_t equals = body.find('=');
        const std::string name = body.substr(0, equals);
        const Option* option = isLong ? FindOption(name) : nullptr;
        if (!option) return Usage("Unknown option '" + name + "'."), nullptr;
        // The lookup creates the entry even for a flag, and that entry is what Has looks for.
        std::vector<std::string>& values = invocation.options[name];
        if (!option->valueName) {
            if (equals != std::string::npos) return Usage("--" + name + " takes no value"), nullptr;
        } else if (equals != std::string::npos) {
            values.push_back(body.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, even with a leading dash, and the
            // loop skips it.
            values.push_back(arguments[++i]);
        } else {
            return Usage("Missing value after '--" + name + "'."), nullptr;
        }
    }
    if (positional.empty()) return Usage("no command given"), nullptr;
    std::size_t words = 0;
    const Command* command = FindCommand(positional, words);
    if (!command) {
        const std::string seconds = SecondWords(positional.front());
        if (seconds.empty()) return Usage("unknown command '" + positional.front() + "'"), nullptr;
        // "terrain foo" reports "terrain takes 'fix', not 'foo'"; "terrain" alone leaves out the
        // last part.
        const std::string given = positional.size() > 1 ? ", not '" + positional[1] + "'" : "";
        return Usage(positional.front() + " takes " + seconds + given), nullptr;
    }
    invocation.command = command->name;
    // Drops the command's own words: "terrain fix a b" leaves a and b. Options were taken out
    // before, so they may stand anywhere, even ahead of the command.
    invocation.files.assign(positional.begin() + static_cast<std::ptrdiff_t>(words), positional.end());
    invocation.tiles = invocation.Value("tiles");
    invocation.lossy = invocation.Has("lossy");

    if (!FitsRow(*command, invocation)) return nullptr;
    return command;
}

std::optional<long long> WholeNumber(const std::string& text) {
    bool ok = false;
    // A number outside the range of long long fails as text does, rather than being clamped, and
    // so does an empty string.
    const long long number = QString::fromStdString(text).toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return number;
}

}  // namespace quelt::cli
