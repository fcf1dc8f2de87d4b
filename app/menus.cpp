#include "app/menus.h"

#include "app/actionlist.h"
#include "platform/errorbox.h"
#include "platform/shortcut.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>

namespace {
constexpr MenuItemSpec kFileItems[] = {
    {"GoogleG1", "act_Google", nullptr, nullptr, 0},
    {"N2", nullptr, "-", nullptr, 0},
    {"X1", "FileExit1", nullptr, nullptr, 0},
};
constexpr MenuItemSpec kEditItems[] = {
    {"C2", "EditCopy1", nullptr, nullptr, 0},
    {"P2", "EditPaste1", nullptr, nullptr, 0},
    {"A3", "EditSelectAll1", nullptr, nullptr, 0},
    {"E2", "act_Clear", nullptr, nullptr, 0},
};
constexpr MenuItemSpec kFontItems[] = {
    {"M1", "act_MaxFont", nullptr, nullptr, 0},
    {"F2", "FontEdit1", nullptr, nullptr, 0},
};
constexpr MenuItemSpec kHelpItems[] = {
    {"R1", nullptr, "取扱説明書(&R)", "取扱説明書を表示する", VK_F1},
    {"A1", nullptr, "バージョン情報(&A)...", "バージョン情報を表示する", 0},
};
constexpr MenuSpec kMainMenu[] = {
    {"F1", "ファイル(&F)", kFileItems},
    {"E1", "編集(&E)", kEditItems},
    {"O1", "フォント(&O)", kFontItems},
    {"H1", "ヘルプ(&H)", kHelpItems},
};
constexpr MenuItemSpec kPopupItems[] = {
    {"M2", "act_MaxFont", nullptr, nullptr, 0},
    {"F3", "FontEdit1", nullptr, nullptr, 0},
    {"N1", nullptr, "-", nullptr, 0},
    {"C1", "EditCopy1", nullptr, nullptr, 0},
    {"P1", "EditPaste1", nullptr, nullptr, 0},
    {"A2", "EditSelectAll1", nullptr, nullptr, 0},
    {"E3", "act_Clear", nullptr, nullptr, 0},
};
} // namespace

const std::span<const MenuSpec> kMainMenuSpec = kMainMenu;
const std::span<const MenuItemSpec> kPopupMenuSpec = kPopupItems;

TMenuItem::TMenuItem(const MenuItemSpec &row, TAction *action, TMenu *parent)
    : action(action),
      m_caption(QString::fromUtf8(row.caption ? row.caption : "")),
      m_hint(QString::fromUtf8(row.hint ? row.hint : "")),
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
    return action ? action->enabled() : true;
}

void TMenuItem::click()
{
    if (action)
        action->execute();
    else if (onClick)
        onClick();
}

void TMenu::initiateActions()
{
    for (TMenuItem *item : items)
        if (item->action)
            item->action->update();
}

TMenuItem *TMenu::findShortCut(int code) const
{
    for (TMenuItem *item : items)
        if (code != 0 && item->shortCut() == code)
            return item;
    return nullptr;
}

TMenuItem *TMenu::find(const QString &itemName) const
{
    for (TMenuItem *item : items)
        if (item->objectName() == itemName)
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
    const QString shortCut = shortCutToText(item.shortCut());
    return shortCut.isEmpty() ? item.caption() : item.caption() + u'\t' + shortCut;
}
} // namespace

void buildMenu(TMenu &menu, std::span<const MenuItemSpec> items, const ActionList &actions,
               const std::function<std::function<void()>(const QString &)> &handlers)
{
    menu.qmenu->setStyle(menuStyle());
    for (const MenuItemSpec &row : items) {
        TAction *action = row.action ? actions.find(QString::fromLatin1(row.action)) : nullptr;
        auto *item = new TMenuItem(row, action, &menu);
        item->setParent(menu.qmenu);
        if (item->isSeparator()) {
            item->qaction = menu.qmenu->addSeparator();
        } else {
            item->qaction = menu.qmenu->addAction(menuText(*item));
            if (!action)
                item->onClick = handlers(item->objectName());
            // Exceptions stop here: Qt carries none out of a signal.
            QObject::connect(item->qaction, &QAction::triggered, item,
                             [item] { runGuarded([item] { item->click(); }); });
            if (action) {
                item->qaction->setEnabled(action->enabled());
                QObject::connect(action, &TAction::enabledChanged, item->qaction, &QAction::setEnabled);
            }
        }
        item->qaction->setObjectName(item->objectName());
        item->qaction->setProperty("hint", item->hint());
        menu.items.append(item);
    }
}
