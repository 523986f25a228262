// quelt-map: checks, renders and converts the editor's maps from the command
// line. A QCoreApplication only: it runs without any display.
#include <QCoreApplication>

#include "command_line.h"
#include "commands.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("quelt-map");
    QCoreApplication::setApplicationVersion(QUELT_VERSION);

    using namespace quelt::cli;
    Invocation invocation;
    if (!ParseCommandLine(QCoreApplication::arguments(), invocation)) return UsageError;
    if (invocation.command == "check") return RunCheck(invocation);
    if (invocation.command == "render") return RunRender(invocation);
    if (invocation.command == "export") return RunExport(invocation);
    return RunImport(invocation);
}
