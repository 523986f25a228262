// Quelt Map Editor: paints a 93 x 65 tile map with the tiles of Tiles.bmp,
// which lies beside the executable (or in share/quelt-editor/ when installed).
#include <QApplication>

#include <cstdlib>

#include "platform/exit_signals.h"
#include "platform/locations.h"
#include "platform/qt_dialogs.h"
#include "platform/standard_streams.h"
#include "windows/platform_choice.h"
#include "windows/program.h"

namespace {

// Qt ends the process with exit() from inside the event loop when the
// display goes away (the X server ends with a logout, say): the map's
// snapshot is then written from exit()'s handlers, while the program lives.
quelt::Program* running = nullptr;
void SnapshotAtExit() {
    if (running) running->SnapshotNow();
}

}  // namespace

int main(int argc, char* argv[]) {
    quelt::OpenClosedStandardStreams();
    quelt::PreferX11UnderWayland();
    QApplication application(argc, argv);

    quelt::QtDialogs dialogs;
    bool ended = false;
    int status = 0;
    quelt::Program program(dialogs, quelt::ProgramLocations(), [&](int code) {
        ended = true;
        status = code;
        QCoreApplication::exit(code);
    });
    dialogs.SetParent(&program.Main());
    // A kill, a logout or Ctrl+C in the terminal ends the program as Exit does,
    // recovery snapshot included, and then as the signal would have.
    quelt::ExitSignals exitSignals([&](int signal) { program.EndOnSignal(signal); });
    if (!program.Start() || ended) return status;
    running = &program;
    std::atexit(SnapshotAtExit);
    struct Forget {  // once main returns the program is gone
        ~Forget() { running = nullptr; }
    } forget;
    status = application.exec();
    if (const int signal = exitSignals.Received()) quelt::ExitSignals::EndBy(signal);
    return status;
}
