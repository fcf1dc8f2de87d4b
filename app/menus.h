#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <span>

class ActionList;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TAction;
class TMenu;

struct MenuItemSpec
{
    const char *name;
    const char *action;  // bound action, or null for an item of its own
    const char *caption; // own caption; "-" makes a separator
    const char *hint;
    int shortCut;
};

struct MenuSpec
{
    const char *name;
    const char *caption;
    std::span<const MenuItemSpec> items;
};

extern const std::span<const MenuSpec> kMainMenuSpec;
extern const std::span<const MenuItemSpec> kPopupMenuSpec;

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

// One drop-down or context menu and its items, drawn by a QMenu.
class TMenu
{
public:
    TMenu(const QString &name, QMenu *menu) : name(name), qmenu(menu) {}

    QString name;
    QMenu *qmenu;
    QList<TMenuItem *> items;

    // Brings the enabled state of every item's action up to date.
    void initiateActions();
    TMenuItem *findShortCut(int code) const;
    TMenuItem *find(const QString &itemName) const;
};

// Builds a menu's items from its table. `handlers` gives the click handlers of items
// that have no action.
void buildMenu(TMenu &menu, std::span<const MenuItemSpec> items, const ActionList &actions,
               const std::function<std::function<void()>(const QString &)> &handlers);
