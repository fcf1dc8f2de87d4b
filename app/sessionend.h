#pragma once

#include <QObject>
#include <functional>
#include <optional>

class QWidget;

// The end of the desktop session: the session manager's commit request at logout, SIGTERM
// as sent at logout and shutdown, or SIGHUP when the session the program ran in hangs up.
// The program then saves once, as a close does but without asking anything, and ends.
// When that save fails the reason goes to standard error and the program ends all the
// same, with exit code 1: nobody is there to answer a box, and a modal dialog left open
// must not keep the session waiting.
class SessionEnd : public QObject
{
public:
    // `save` saves both files, writes a failure to standard error and returns whether it
    // saved. Watches the signals and the application's events from now on.
    SessionEnd(QWidget &mainWindow, std::function<bool()> save);
    ~SessionEnd() override;

    // The session manager asks for the data before it ends the session. Qt's own close of
    // every window that follows (its quit at the session manager's "die") does not save
    // again, nor ask anything.
    void commitData();

    // SIGTERM or SIGHUP: saves once, unless this ending saved already, and ends the event
    // loops, a modal dialog's among them, with the exit code.
    void endBySignal();

    // 1 while the last save for the end of the session failed, else 0.
    int exitCode() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void saveOnce();
    void watchSignals();

    QWidget &m_window;
    std::function<bool()> m_save;
    // The result of this ending's save; the person's next key or click means the logout
    // was cancelled, and the next ending saves anew.
    std::optional<bool> m_saved;
    bool m_quitting = false;
};
