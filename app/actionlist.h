#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// One command: its caption, hint and shortcuts, and whether it may run. Menu items bound to
// it follow its enabled state.
class TAction : public QObject
{
    Q_OBJECT
public:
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

// What a standard edit action asks of its target; also what each command does.
enum class ActionKind { Handler, FontEdit, FileExit, EditCopy, EditPaste, EditSelectAll };

struct ActionSpec
{
    const char *name;
    ActionKind kind;
    const char *category;
    const char *caption;
    const char *hint;
    int shortCut;
    const char *secondaryShortCuts; // one shortcut text, or empty
};

// The actions in the order shortcuts are matched.
extern const ActionSpec kActionSpecs[8];

class ActionList
{
public:
    void add(TAction *action) { m_actions.append(action); }
    TAction *find(const QString &name) const;
    const QList<TAction *> &actions() const { return m_actions; }

private:
    QList<TAction *> m_actions;
};
