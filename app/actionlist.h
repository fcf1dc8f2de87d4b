#pragma once

#include "app/command.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class Tfrm_Main;

// A row of the action list: one action, and the main window's handlers that run it.
struct ActionSpec
{
    Command command; // the row's own place in the list
    const char *name;
    const char *category;
    const char *caption;
    const char *hint;
    int shortCut;
    const char *secondaryShortCuts; // one shortcut text, or empty
    void (Tfrm_Main::*execute)();
    bool (Tfrm_Main::*update)() const; // decides the enabled state; none keeps it
};

// One command: its caption, hint and shortcuts, and whether it may run. Menu items bound to
// it follow its enabled state.
class TAction : public QObject
{
    Q_OBJECT
public:
    // Takes the row's name, texts and shortcuts; the handlers are bound by the window.
    TAction(const ActionSpec &row, QObject *parent);

    QString category;
    QString caption;
    QString hint;
    int shortCut = 0;
    QList<int> secondaryShortCuts;

    // Runs the command; unset means the action cannot run.
    std::function<void()> onExecute;
    // Decides the enabled state when the action updates; unset means it stays as it is.
    std::function<bool()> onUpdate;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);

    bool matches(int code) const;
    void update();
    // Updates, then runs when enabled; returns whether it ran.
    bool execute();

signals:
    void enabledChanged(bool enabled);

private:
    bool m_enabled = true;
};

// The actions, in the order of Command.
class ActionList
{
public:
    void add(TAction *action) { m_actions.append(action); }
    TAction *action(Command command) const { return m_actions.at(qsizetype(command)); }
    const QList<TAction *> &actions() const { return m_actions; }

private:
    QList<TAction *> m_actions;
};
