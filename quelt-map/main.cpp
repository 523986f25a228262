// quelt-map: checks, renders and converts the editor's maps from the command
// line. A QCoreApplication only: it runs without any display.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "cli_files.h"
#include "command_line.h"
#include "commands.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
    quelt::OpenClosedStandardStreams();
    // The arguments as bytes, taken before Qt sees them: a file name need not
    // be valid in any text encoding.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("quelt-map");

    using namespace quelt::cli;
    int status = InputProblem;
    // Whatever a command cannot finish, running out of memory included, ends
    // in a message and status 1, never in an abort.
    try {
        Invocation invocation;
        const Command* command = ParseCommandLine(arguments, invocation, status);
        if (command) status = command->run(invocation);
    } catch (const std::bad_alloc&) {
        std::fputs("quelt-map: out of memory; nothing was written\n", stderr);
        status = InputProblem;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quelt-map: %s; nothing was written\n", failure.what());
        status = InputProblem;
    }
    // What stdout could not take is a failure too, not only what a command saw.
    if (!FlushStandardOutput() && status == Done) status = InputProblem;
    return status;
}
