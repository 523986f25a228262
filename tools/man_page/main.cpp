// Writes quelt-map's man page, quelt-map.1, from the command table that
// parsing and --help read too, so that a command or an option added to the
// table appears in the manual without anyone writing it twice.
#include <cstdio>
#include <fstream>
#include <string>

#include "quelt-map/command_line.h"
#include "quelt-map/commands.h"

namespace {

using namespace quelt::cli;

// Text as roff prints it: a backslash and a minus are escaped (a bare '-'
// would become a hyphen, which breaks copying an option out of the page),
// and a line starting with '.' or '\'' is not taken as a request.
std::string Roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        lineStart = c == '\n';
    }
    return out;
}

// A usage as one line: the tag of a .TP entry and a synopsis line must not
// break, though --help may wrap a long usage.
std::string OneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool space = c == '\n' || c == ' ';
        if (!space) {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string OptionTag(const Option& option) {
    std::string tag = "\\fB" + Roff(std::string("--") + option.name) + "\\fR";
    if (option.valueName) tag += " \\fI" + Roff(option.valueName) + "\\fR";
    return tag;
}

std::string ManPage() {
    std::string page;
    page += ".TH QUELT-MAP 1 \"\" \"quelt-map " QUELT_VERSION "\" \"Quelt Map Editor\"\n";
    // Left-aligned and unhyphenated: the usage lines are long and full of
    // option names that must read as typed.
    page += ".ad l\n.nh\n";
    page += ".SH NAME\nquelt-map \\- check, render and convert Quelt Map Editor maps\n";

    page += ".SH SYNOPSIS\n";
    for (const Command& command : Commands)
        page += "\\fBquelt-map " + Roff(command.name) + "\\fR " + Roff(OneLine(command.usage)) + "\n.br\n";
    page += "\\fBquelt-map\\fR \\-\\-help | \\-\\-version\n";

    page += ".SH DESCRIPTION\n" + Roff(Introduction) + "\n";
    page +=
        ".PP\nThe tileset is the editor's, unless \\fB\\-\\-tiles\\fR names another: Tiles.bmp beside the "
        "quelt\\-map executable, or in share/quelt\\-editor/ beside its bin/ folder once installed (as "
        "/usr/share/quelt\\-editor/Tiles.bmp); every other file name is taken relative to the current folder. Outputs "
        "are written by "
        "the editor's own safe save, and only once the whole file is made: a refused or broken input "
        "never touches an existing output. Messages go to stderr, each naming its file and, for a "
        "cell, its column and row.\n";

    page += ".SH COMMANDS\n";
    for (const Command& command : Commands)
        page += ".TP\n\\fB" + Roff(command.name) + "\\fR " + Roff(OneLine(command.usage)) + "\n" +
                Roff(command.summary) + "\n";

    page += ".SH OPTIONS\n";
    for (const Option& option : Options) page += ".TP\n" + OptionTag(option) + "\n" + Roff(option.help) + "\n";
    page += ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nDisplays this help.\n";
    page += ".TP\n\\fB\\-v\\fR, \\fB\\-\\-version\\fR\nDisplays version information.\n";

    page += ".SH EXIT STATUS\n" + Roff(ExitStatuses) + "\n";
    page +=
        ".SH EXAMPLES\n.nf\n"
        "quelt\\-map check castle.map\n"
        "quelt\\-map render castle.map castle.png\n"
        "quelt\\-map export castle.map castle.tmx\n"
        "quelt\\-map diff old.map new.map \\-\\-png review.png\n"
        "quelt\\-map terrain fix island.map mended.map\n"
        "quelt\\-map recover \\-\\-latest castle.map\n"
        ".fi\n";
    page +=
        ".SH SEE ALSO\n\\fBquelt\\-editor\\fR(1), \\fBtiled\\fR(1), \\fBtmxrasterizer\\fR(1), "
        "\\fBgitattributes\\fR(5)\n";
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_man_page OUT.1\n", stderr);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << ManPage();
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_man_page: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
