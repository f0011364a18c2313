#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <cerrno>

#include "app/shutdown_signals.h"

namespace hd::app {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// The handler's end of the socket; -1 while nobody catches.
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");
std::array<struct sigaction, kSignals.size()> g_previous{};

void OnStopSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: with the socket full a byte is waiting already, and the handler never stalls.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd.load(), &byte, 1);
    errno = savedErrno;
}

}  // namespace

ShutdownSignals::ShutdownSignals(QWidget* window, QObject* parent)
    : QObject(parent), window_(window) {
    int ends[2];
    if (g_writeEnd.load() >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        return;
    }
    g_writeEnd.store(ends[0]);
    notifier_ = new QSocketNotifier(ends[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::OnSignal);
    retry_ = new QTimer(this);
    retry_->setInterval(100);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, &ShutdownSignals::TryClose);

    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
}

ShutdownSignals::~ShutdownSignals() {
    if (!notifier_) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    const int readEnd = static_cast<int>(notifier_->socket());
    delete notifier_;
    ::close(readEnd);
    ::close(g_writeEnd.exchange(-1));
}

void ShutdownSignals::OnSignal() {
    char bytes[64];
    while (::read(static_cast<int>(notifier_->socket()), bytes, sizeof bytes) > 0) {
    }
    if (inClose_) {
        // The shutdown waits on a message box that nobody may be there to answer: a further
        // signal dismisses it, so the shutdown finishes instead of hanging.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
        return;
    }
    if (closing_) return;  // the close is under way already
    closing_ = true;
    // Not from inside the notifier: a message box of the shutdown must still see later signals.
    QTimer::singleShot(0, this, &ShutdownSignals::TryClose);
}

void ShutdownSignals::TryClose() {
    if (!window_) {
        emit windowClosed();
        return;
    }
    inClose_ = true;
    const bool closed = window_->close();
    inClose_ = false;
    if (closed) {
        emit windowClosed();
    } else {
        retry_->start();  // a statistics run finishes first
    }
}

}  // namespace hd::app
