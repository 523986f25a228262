/*
 * Turns process signals into calls on the event loop. The constructor opens a socket pair,
 * WriteSignal sends one byte into it per signal, and Read takes the bytes out and reports the
 * first. The pair is shared by the whole file, since a signal handler is given no object to work
 * on.
 */
#include "exit_signals.h"

#include <QSocketNotifier>

#ifndef _WIN32
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quelt {

#ifndef _WIN32
namespace {

constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};

// The socket pair: the handler writes to [1], the notifier reads [0].
int pipeEnds[2] = {-1, -1};

extern "C" void WriteSignal(int signal) {
    const int saved = errno;  // write() may change it under the interrupted code
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void SetHandler(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

ExitSignals::ExitSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0) return;  // then signals act as they always do
    for (const int end : pipeEnds) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);  // a full pipe drops, never blocks
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    // Set last, so that a signal reaches WriteSignal only once the pair is open and watched.
    for (const int signal : Handled) SetHandler(signal, WriteSignal, SA_RESTART | SA_RESETHAND);
}

ExitSignals::~ExitSignals() {
    if (!notifier_) return;
    // Before the ends close, so that WriteSignal no longer runs on a closed descriptor.
    for (const int signal : Handled) SetHandler(signal, SIG_DFL, 0);
    delete notifier_;
    for (int& end : pipeEnds) {
        ::close(end);
        end = -1;
    }
}

void ExitSignals::Read() {
    unsigned char byte = 0;
    // Drains the socket until the non-blocking read finds nothing. SIGTERM followed by SIGINT
    // gives one call, with 15; the 2 is read and dropped.
    while (::read(pipeEnds[0], &byte, 1) == 1) {
        if (received_ != 0) continue;
        received_ = byte;
        if (onSignal_) onSignal_(byte);
    }
}

void ExitSignals::EndBy(int signal) {
    // Without this, a signal still handled by WriteSignal would only be queued.
    SetHandler(signal, SIG_DFL, 0);
    ::raise(signal);
}

#else

ExitSignals::ExitSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {}
ExitSignals::~ExitSignals() = default;
void ExitSignals::Read() {}
void ExitSignals::EndBy(int) {}

#endif

}  // namespace quelt
