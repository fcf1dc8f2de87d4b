#pragma once

#include "app/command.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <span>

class ActionList;
class QAction;
class QMenu;
class TAction;
class TMenu;
class Tfrm_Main;

// A row of a menu: an item bound to an action, or an item of its own with the main
// window's handler for its click.
struct MenuItemSpec
{
    const char *name;
    std::optional<Command> command; // the bound action; none for an item of its own
    const char *caption;            // an own item's caption; "-" makes a separator
    const char *hint;
    int shortCut;
    void (Tfrm_Main::*onClick)();
};

struct MenuSpec
{
    const char *name;
    const char *caption;
    std::span<const MenuItemSpec> items;
};

// A menu entry: bound to an action it takes the action's caption, hint, shortcut and
// enabled state; otherwise it has its own and a click handler.
class TMenuItem : public QObject
{
    Q_OBJECT
public:
    TMenuItem(const MenuItemSpec &row, TAction *action, TMenu *parent);

    TAction *action = nullptr;
    std::function<void()> onClick;
    QAction *qaction = nullptr; // what the menu shows

    TMenu *parentMenu() const { return m_parent; }
    bool isSeparator() const { return m_caption == QLatin1String("-"); }
    QString caption() const;
    QString hint() const;
    int shortCut() const;
    bool enabled() const;

    void click();

private:
    QString m_caption;
    QString m_hint;
    int m_shortCut = 0;
    TMenu *m_parent;
};

// One drop-down or context menu and its items, drawn by the QMenu it belongs to.
class TMenu : public QObject
{
    Q_OBJECT
public:
    explicit TMenu(QMenu *menu);

    QMenu *qmenu;
    QList<TMenuItem *> items;

    // Brings the enabled state of every item's action up to date.
    void initiateActions();
    TMenuItem *findShortCut(int code) const;
};

// Builds a menu's items from its table: bound items take their action from `actions`, and
// items of their own run their handler on `window`.
void buildMenu(TMenu &menu, std::span<const MenuItemSpec> items, const ActionList &actions,
               Tfrm_Main &window);
