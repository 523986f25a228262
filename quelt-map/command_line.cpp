#include "command_line.h"

#include <cstdio>

#include <QCommandLineParser>

#include "platform/program_directory.h"

namespace quelt::cli {
namespace {

const char* Description =
    "Checks, renders and converts Quelt Map Editor maps (93 x 65 cells of 32 x 32 tiles).\n"
    "\n"
    "  quelt-map check  MAP                 [--tiles TILESET]\n"
    "  quelt-map render MAP OUT.png|OUT.bmp [--tiles TILESET]\n"
    "  quelt-map export MAP OUT.tmx|OUT.tmj [--tiles TILESET] [--lossy]\n"
    "  quelt-map import IN.tmx|IN.tmj OUT.map\n"
    "  quelt-map recover [--latest OUT.map]\n"
    "\n"
    "check   lists the cells that are neither empty nor a whole tile of the tileset\n"
    "        and prints how many cells and distinct tiles the map uses.\n"
    "render  draws the whole map, 2976 x 2080 pixels; empty cells are transparent in PNG\n"
    "        and the canvas grey in BMP.\n"
    "export  writes the map for Tiled (TMX or TMJ), with the tileset image referenced\n"
    "        relative to the output's folder.\n"
    "import  reads a map written by Tiled into a map file.\n"
    "recover lists the editor's recovery snapshots, newest first, or copies the newest out.\n"
    "\n"
    "Exit status: 0 done, 1 the input has a problem or a file could not be read or\n"
    "written, 2 usage error.";

struct Arity {
    const char* command;
    int files;
    bool takesTiles;
    bool takesLossy;
};
constexpr Arity Commands[] = {
    {"check", 1, true, false},
    {"render", 2, true, false},
    {"export", 2, true, true},
    {"import", 2, false, false},
    {"recover", 0, false, false},
};

}  // namespace

int Usage(const std::string& message) {
    std::fprintf(stderr, "quelt-map: %s\nTry 'quelt-map --help' for more information.\n", message.c_str());
    return UsageError;
}

bool ParseCommandLine(const QStringList& arguments, Invocation& invocation) {
    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption tiles(
        "tiles", QString("The tileset image (default: %1 beside quelt-map).").arg(TilesetFileName), "TILESET");
    const QCommandLineOption lossy("lossy",
                                   "export: write cells that Tiled cannot hold as empty cells or as their tile.");
    const QCommandLineOption latest("latest", "recover: copy the newest recovery snapshot to OUT.map.", "OUT.map");
    parser.addOption(tiles);
    parser.addOption(lossy);
    parser.addOption(latest);
    parser.addPositionalArgument("command", "check, render, export, import or recover");
    parser.addPositionalArgument("files", "The command's input and output files.", "FILE...");

    if (!parser.parse(arguments)) return Usage(parser.errorText().toStdString()), false;
    if (parser.isSet(help)) parser.showHelp(Done);
    if (parser.isSet(version)) parser.showVersion();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return Usage("no command given"), false;
    invocation.command = positional.front().toStdString();
    for (qsizetype i = 1; i < positional.size(); ++i) invocation.files.push_back(positional[i].toStdString());
    invocation.tiles = parser.value(tiles).toStdString();
    invocation.lossy = parser.isSet(lossy);
    invocation.latest = parser.value(latest).toStdString();

    for (const Arity& arity : Commands) {
        if (invocation.command != arity.command) continue;
        if (static_cast<int>(invocation.files.size()) != arity.files)
            return Usage(invocation.command + " takes " +
                             (arity.files == 0 ? "no file" : arity.files == 1 ? "one file" : "two files") + ", not " +
                         std::to_string(invocation.files.size())),
                   false;
        if (parser.isSet(tiles) && !arity.takesTiles) return Usage(invocation.command + " takes no --tiles"), false;
        if (invocation.lossy && !arity.takesLossy) return Usage(invocation.command + " takes no --lossy"), false;
        if (parser.isSet(tiles) && invocation.tiles.empty()) return Usage("--tiles needs a file name"), false;
        if (parser.isSet(latest) && invocation.command != "recover")
            return Usage(invocation.command + " takes no --latest"), false;
        if (parser.isSet(latest) && invocation.latest.empty()) return Usage("--latest needs a file name"), false;
        return true;
    }
    return Usage("unknown command '" + invocation.command + "'"), false;
}

}  // namespace quelt::cli
