// The command table, `quelt-map --help` and the built man page tell the same
// story: every command with its usage and summary, every option with its
// value and help, and nothing more. The help is printed by the program and
// the page is the file that `cmake --install` installs, so a build step that
// stopped writing either, or a table row one of them leaves out, shows here.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "quelt-map/commands.h"
#include "quelt_map_support.h"

namespace quelt::cli {
namespace {

// What a document says about the commands and options, whitespace folded.
struct Entries {
    std::map<std::string, std::string> commands;  // name -> usage and summary
    std::map<std::string, std::string> options;   // "--name VALUE" -> help
};

std::string Folded(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The command named at the start of `text`: the longest name of the table
// followed by a space or the end ("terrain fix" is one name), else the first
// word, so that a name the table lacks still shows as a command too many.
std::string NameAtStart(const std::string& text) {
    std::string name = text.substr(0, text.find(' '));
    for (const Command& command : Commands) {
        const std::string known = command.name;
        const bool ends = text.size() == known.size() || (text.size() > known.size() && text[known.size()] == ' ');
        if (known.size() > name.size() && StartsWith(text, known) && ends) name = known;
    }
    return name;
}

// --help: an introduction, then paragraphs apart by blank lines: the usage
// lines ("  quelt-map NAME USAGE", a long one going on indented), the
// commands' blocks ("NAME  SUMMARY" with indented lines going on), and
// "Options:" with one line per option.
Entries FromHelp(const std::string& help) {
    Entries entries;
    std::map<std::string, std::string> usages, summaries;
    enum Part { Introduction, Usages, Summaries, OptionLines, Rest } part = Introduction;
    std::string current;  // the command whose usage or summary goes on
    for (const std::string& line : Lines(help)) {
        if (line.empty()) {
            if (part != Rest) part = static_cast<Part>(part + 1);
            current.clear();
        } else if (part == Usages && StartsWith(line, "  quelt-map ")) {
            const std::string rest = line.substr(12);
            current = NameAtStart(rest);
            usages[current] = rest.substr(current.size());
        } else if (part == Summaries && line[0] != ' ') {
            current = NameAtStart(line);
            summaries[current] = line.substr(current.size());
        } else if ((part == Usages || part == Summaries) && line[0] == ' ' && !current.empty()) {
            (part == Usages ? usages : summaries)[current] += " " + line;
        } else if (part == OptionLines && StartsWith(line, "  -")) {
            const std::size_t gap = line.find("  ", 2);
            entries.options[line.substr(2, gap - 2)] = Folded(gap == std::string::npos ? "" : line.substr(gap));
        } else if (part != Introduction && part != Rest && line != "Options:") {
            ADD_FAILURE() << "--help has a line out of place: " << line;
        }
    }
    for (const auto& [name, summary] : summaries) entries.commands[name] = Folded(usages[name] + " | " + summary);
    return entries;
}

// Roff text as a reader sees it: font changes, the zero-width \& and the
// escaped minus and backslash. Any other escape is kept, so that it shows.
std::string Unroffed(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
        } else if (text[i + 1] == 'f' && i + 2 < text.size()) {
            i += 2;
        } else if (text[i + 1] == '&') {
            ++i;
        } else if (text[i + 1] == '-') {
            out += '-';
            ++i;
        } else if (text[i + 1] == 'e') {
            out += '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The man page: in COMMANDS and OPTIONS, each ".TP" is followed by its tag
// line (for a command its name and usage) and the lines of its text.
Entries FromManPage(const std::string& page) {
    Entries entries;
    std::string section, tag, body;
    bool inTag = false;
    const auto finish = [&] {
        if (tag.empty()) return;
        if (section == "COMMANDS") {
            const std::string name = NameAtStart(tag);
            entries.commands[name] = Folded(tag.substr(name.size()) + " | " + body);
        } else if (section == "OPTIONS") {
            entries.options[tag] = Folded(body);
        }
        tag.clear();
        body.clear();
    };
    for (const std::string& line : Lines(page)) {
        if (StartsWith(line, ".")) {
            finish();
            if (StartsWith(line, ".SH ")) section = line.substr(4);
            inTag = line == ".TP";
        } else if (inTag) {
            tag = Unroffed(line);
            inTag = false;
        } else if (!tag.empty()) {
            body += " " + Unroffed(line);
        }
    }
    finish();
    return entries;
}

// What the table says, in the same folded form.
Entries FromTable() {
    Entries entries;
    for (const Command& command : Commands)
        entries.commands[command.name] = Folded(std::string(command.usage) + " | " + command.summary);
    for (const Option& option : Options) {
        std::string tag = std::string("--") + option.name;
        if (option.valueName) tag += std::string(" ") + option.valueName;
        entries.options[tag] = Folded(option.help);
    }
    entries.options["-h, --help"] = "Displays this help.";
    entries.options["-v, --version"] = "Displays version information.";
    return entries;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ManPageTest, HelpAndManPageSayWhatTheCommandTableSays) {
    const testing::cli::Outcome help = testing::cli::RunProgram({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    const std::string page = ReadFile(QUELT_MAN_PAGE);
    ASSERT_FALSE(page.empty()) << QUELT_MAN_PAGE << " is missing or empty";
    const Entries table = FromTable();
    const struct {
        const char* name;
        Entries entries;
    } documents[] = {
        {"quelt-map --help", FromHelp(help.out)},
        {QUELT_MAN_PAGE, FromManPage(page)},
    };
    for (const auto& document : documents) {
        // Compared entry by entry, so that a failure names the one that differs.
        for (const auto& [name, text] : table.commands) {
            const auto found = document.entries.commands.find(name);
            ASSERT_NE(found, document.entries.commands.end()) << document.name << " has no command " << name;
            EXPECT_EQ(found->second, text) << document.name << ": command " << name;
        }
        for (const auto& [tag, text] : table.options) {
            const auto found = document.entries.options.find(tag);
            ASSERT_NE(found, document.entries.options.end()) << document.name << " has no option " << tag;
            EXPECT_EQ(found->second, text) << document.name << ": option " << tag;
        }
        EXPECT_EQ(document.entries.commands.size(), table.commands.size()) << document.name << ": a command too many";
        EXPECT_EQ(document.entries.options.size(), table.options.size()) << document.name << ": an option too many";
    }
}

}  // namespace
}  // namespace quelt::cli
