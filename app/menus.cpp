/*
 * Holds the tables of the main menu and the context menu, and turns such a table into a QMenu's
 * entries. buildMenu() makes a TMenuItem and a QAction for each row; a triggered QAction calls
 * click(), which runs the bound action or the item's own handler. Bound items read texts and state
 * from their action, so several menus can share one. Keys do not pass through Qt's shortcuts here:
 * findShortCut() serves the router instead.
 */
#include "app/menus.h"

#include "app/actionlist.h"
#include "app/tfrm_main.h"
#include "platform/errorbox.h"
#include "platform/shortcut.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>

namespace {
constexpr MenuItemSpec bound(const char *name, Command command)
{
    // The texts stay empty because caption(), hint() and shortCut() read the action's.
    return {name, command, "", "", 0, nullptr};
}

constexpr MenuItemSpec separator(const char *name)
{
    return {name, std::nullopt, "-", "", 0, nullptr};
}

constexpr MenuItemSpec ownItem(const char *name, const char *caption, const char *hint, int shortCut,
                               void (Tfrm_Main::*onClick)())
{
    return {name, std::nullopt, caption, hint, shortCut, onClick};
}
} // namespace

std::span<const MenuSpec> Tfrm_Main::mainMenuSpec()
{
    static constexpr MenuItemSpec file[] = {
        bound("GoogleG1", Command::act_Google),
        separator("N2"),
        bound("X1", Command::FileExit1),
    };
    static constexpr MenuItemSpec edit[] = {
        bound("C2", Command::EditCopy1),
        bound("P2", Command::EditPaste1),
        bound("A3", Command::EditSelectAll1),
        bound("E2", Command::act_Clear),
    };
    static constexpr MenuItemSpec font[] = {
        bound("M1", Command::act_MaxFont),
        bound("F2", Command::FontEdit1),
    };
    static constexpr MenuItemSpec help[] = {
        ownItem("R1", "取扱説明書(&R)", "取扱説明書を表示する", VK_F1, &Tfrm_Main::R1Click),
        ownItem("A1", "バージョン情報(&A)...", "バージョン情報を表示する", 0, &Tfrm_Main::A1Click),
    };
    // The spans point into the static arrays above, so they stay valid after the function returns.
    static constexpr MenuSpec menus[] = {
        {"F1", "ファイル(&F)", file},
        {"E1", "編集(&E)", edit},
        {"O1", "フォント(&O)", font},
        {"H1", "ヘルプ(&H)", help},
    };
    return menus;
}

std::span<const MenuItemSpec> Tfrm_Main::popupMenuSpec()
{
    static constexpr MenuItemSpec items[] = {
        bound("M2", Command::act_MaxFont),
        bound("F3", Command::FontEdit1),
        separator("N1"),
        bound("C1", Command::EditCopy1),
        bound("P1", Command::EditPaste1),
        bound("A2", Command::EditSelectAll1),
        bound("E3", Command::act_Clear),
    };
    return items;
}

TMenuItem::TMenuItem(const MenuItemSpec &row, TAction *action, TMenu *parent)
    : action(action),
      m_caption(QString::fromUtf8(row.caption)),
      m_hint(QString::fromUtf8(row.hint)),
      m_shortCut(row.shortCut),
      m_parent(parent)
{
    setObjectName(QString::fromLatin1(row.name));
}

QString TMenuItem::caption() const
{
    return action ? action->caption : m_caption;
}

QString TMenuItem::hint() const
{
    return action ? action->hint : m_hint;
}

int TMenuItem::shortCut() const
{
    return action ? action->shortCut : m_shortCut;
}

bool TMenuItem::enabled() const
{
    // An item without an action has no state to ask and counts as enabled.
    return action ? action->enabled() : true;
}

void TMenuItem::click()
{
    // execute() updates the action again and may decline to run it.
    if (action)
        action->execute();
    else if (onClick)
        onClick();
}

// As a child of the QMenu it is deleted along with it.
TMenu::TMenu(QMenu *menu) : QObject(menu), qmenu(menu)
{
}

void TMenu::initiateActions()
{
    for (TMenuItem *item : items)
        if (item->action)
            item->action->update();
}

TMenuItem *TMenu::findShortCut(int code) const
{
    // The test for 0 keeps separators, whose shortcut is 0, from matching.
    for (TMenuItem *item : items)
        if (code != 0 && item->shortCut() == code)
            return item;
    return nullptr;
}

namespace {
// Greyed items can be highlighted, so that their hint shows like any other item's.
class MenuStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == QStyle::SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle *menuStyle()
{
    // The application owns the style and deletes it; the QPointer then turns null, so a later call
    // would build a new one instead of returning a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(qApp);
    }
    return style;
}

// The menu shows the shortcut at the right of the caption as text only: no Qt shortcut is
// registered, so the one key router decides what a key does.
QString menuText(const TMenuItem &item)
{
    // The tab makes QMenu draw what follows in the shortcut column; without a shortcut it is left
    // out.
    const QString shortCut = shortCutToText(item.shortCut());
    return shortCut.isEmpty() ? item.caption() : item.caption() + u'\t' + shortCut;
}
} // namespace

void buildMenu(TMenu &menu, std::span<const MenuItemSpec> items, const ActionList &actions,
               Tfrm_Main &window)
{
    menu.qmenu->setStyle(menuStyle());
    for (const MenuItemSpec &row : items) {
        TAction *action = row.command ? actions.action(*row.command) : nullptr;
        auto *item = new TMenuItem(row, action, &menu);
        // The QMenu owns the item, and m_parent is only a plain pointer to the TMenu.
        item->setParent(menu.qmenu);
        // Bound rows have an empty caption of their own, so only a "-" row goes this way.
        if (item->isSeparator()) {
            item->qaction = menu.qmenu->addSeparator();
        } else {
            item->qaction = menu.qmenu->addAction(menuText(*item));
            if (row.onClick)
                item->onClick = std::bind_front(row.onClick, &window);
            // Exceptions stop here: Qt carries none out of a signal.
            QObject::connect(item->qaction, &QAction::triggered, item,
                             [item] { runGuarded([item] { item->click(); }); });
            if (action) {
                // enabledChanged tells of changes only, so an action disabled before this point
                // would otherwise show as enabled.
                item->qaction->setEnabled(action->enabled());
                QObject::connect(action, &TAction::enabledChanged, item->qaction, &QAction::setEnabled);
            }
        }
        item->qaction->setObjectName(item->objectName());
        item->qaction->setProperty("hint", item->hint());
        // Table order is kept, and findShortCut() returns the first match in it.
        menu.items.append(item);
    }
}
