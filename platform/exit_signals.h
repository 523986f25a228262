#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace quelt {

// SIGTERM, SIGHUP and SIGINT as ordinary events: the signal handler only
// writes the signal's number into a socket pair, and a QSocketNotifier reads
// it on the event loop, where `onSignal` runs with the number. So nothing
// that is unsafe in a signal handler (files, memory, Qt) runs in one. The
// handlers are set with SA_RESETHAND: a second signal of a kind, should the
// program not get round to the first, ends it as if there were none.
//
// One object at a time; it puts the default handlers back when it goes.
// Where the system has no POSIX signals it does nothing.
class ExitSignals : public QObject {
public:
    explicit ExitSignals(std::function<void(int)> onSignal);
    ~ExitSignals() override;

    // The first signal that arrived, or 0.
    int Received() const { return received_; }

    // Ends the process by `signal` with its default action, so that whoever
    // sent it sees the program end by that signal.
    static void EndBy(int signal);

private:
    void Read();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

}  // namespace quelt
