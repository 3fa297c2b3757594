/*
 * Turns SIGTERM, SIGHUP and SIGINT into a call of onSignal_ from the Qt event loop. The handler
 * writes one byte to a socket pair, and a QSocketNotifier on the other end calls received, which
 * drains the pair and runs the callback. The pair lives at file scope so the handler can reach it
 * without an object.
 */
#include "platform/qt/TerminationSignal.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace vantorel::qt {

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};
int sockets[2] = {-1, -1};  // [0] read by the loop, [1] written by the handler

void handler(int) {
    // errno is restored so the code the signal interrupted does not see the write's errno.
    const int saved = errno;
    const char byte = 1;
    // The socket is non-blocking, so a full buffer makes the write fail rather than block in the
    // handler. The bytes already queued still wake the loop.
    [[maybe_unused]] const ssize_t written = ::write(sockets[1], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignal::TerminationSignal(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0)
        return;  // the signals keep their default: the program ends without giving up its folder
    notifier_ = new QSocketNotifier(sockets[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::received);
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART restarts system calls that these signals interrupt.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

TerminationSignal::~TerminationSignal() {
    // Without a notifier, socketpair failed and no handler was installed, so there is nothing to
    // undo.
    if (!notifier_) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
    delete notifier_;
    ::close(sockets[0]);
    ::close(sockets[1]);
    sockets[0] = sockets[1] = -1;
}

void TerminationSignal::received() {
    char bytes[16];
    // Draining every byte means several signals that arrive before the loop runs lead to one
    // callback.
    while (::read(sockets[0], bytes, sizeof bytes) > 0) {
    }
    if (onSignal_) onSignal_();
}

}  // namespace vantorel::qt
