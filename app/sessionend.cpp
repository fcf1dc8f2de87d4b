#include "app/sessionend.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop picks the byte up.
void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void handleSignals(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr); // the terminal or session the program ran in is gone
}
} // namespace

SessionEnd::SessionEnd(QWidget &mainWindow, std::function<bool()> save)
    : m_window(mainWindow), m_save(std::move(save))
{
    // Direct: the manager waits for the data until the handler returns.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &) { commitData(); }, Qt::DirectConnection);
    qApp->installEventFilter(this);
    watchSignals();
}

SessionEnd::~SessionEnd()
{
    handleSignals(SIG_DFL);
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void SessionEnd::watchSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        endBySignal();
    });
    handleSignals(onTerminate);
}

void SessionEnd::saveOnce()
{
    if (!m_saved)
        m_saved = m_save();
}

void SessionEnd::commitData()
{
    m_saved = m_save(); // each request of the manager is a new ending
}

void SessionEnd::endBySignal()
{
    saveOnce();
    // exit(), not quit(): quit() closes every window first, and a dialog may refuse its
    // close; exit() ends every event loop, a modal dialog's too.
    QCoreApplication::exit(exitCode());
}

int SessionEnd::exitCode() const
{
    return m_saved == false ? 1 : 0;
}

bool SessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Quit:
        // Qt's quit (the session manager's "die") closes every window first.
        if (watched == qApp) {
            m_quitting = true;
            QTimer::singleShot(0, this, [this] { m_quitting = false; });
        }
        break;
    case QEvent::Close:
        if (m_quitting && watched == &m_window) {
            saveOnce();
            return true; // closes without the person's save and its box
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        m_saved.reset();
        break;
    default:
        break;
    }
    return false;
}
