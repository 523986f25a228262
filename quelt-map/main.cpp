// quelt-map: checks, renders and converts the editor's maps from the command
// line. A QCoreApplication only: it runs without any display.
#include <cstdio>
#include <exception>
#include <new>

#include <QCoreApplication>

#include "command_line.h"
#include "commands.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("quelt-map");
    QCoreApplication::setApplicationVersion(QUELT_VERSION);

    using namespace quelt::cli;
    // Whatever a command cannot finish, running out of memory included, ends
    // in a message and status 1, never in an abort.
    try {
        Invocation invocation;
        if (!ParseCommandLine(QCoreApplication::arguments(), invocation)) return UsageError;
        if (invocation.command == "check") return RunCheck(invocation);
        if (invocation.command == "render") return RunRender(invocation);
        if (invocation.command == "export") return RunExport(invocation);
        if (invocation.command == "recover") return RunRecover(invocation);
        return RunImport(invocation);
    } catch (const std::bad_alloc&) {
        std::fputs("quelt-map: out of memory; nothing was written\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quelt-map: %s; nothing was written\n", failure.what());
    }
    return InputProblem;
}
