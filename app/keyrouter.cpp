/*
 * Offers a shortcut code to the menus and then the action list, stopping at the first match and
 * reporting what became of it.
 */
#include "app/keyrouter.h"

#include "app/actionlist.h"
#include "app/menus.h"

namespace {
RouteResult chooseMenuItem(TMenuItem *item, RouteResult::Taker taker)
{
    // The menu may not be open, so its actions are updated before enabled() is read.
    item->parentMenu()->initiateActions();
    RouteResult result{taker, item->objectName(), item->enabled(), true};
    if (result.ran)
        item->click();
    return result;
}
} // namespace

RouteResult routeShortCut(int code, TMenu *popupMenu, const QList<TMenu *> &mainMenus,
                          const ActionList &actions)
{
    if (code == 0)
        return {};
    if (popupMenu)
        if (TMenuItem *item = popupMenu->findShortCut(code))
            return chooseMenuItem(item, RouteResult::PopupMenu);
    for (TMenu *menu : mainMenus)
        if (TMenuItem *item = menu->findShortCut(code))
            return chooseMenuItem(item, RouteResult::MainMenu);
    // Menus compare main shortcuts only, so a secondary one such as act_MaxFont's Enter can match
    // only here.
    for (TAction *action : actions.actions()) {
        if (action->matches(code)) {
            const bool ran = action->execute();
            return {RouteResult::Actions, action->objectName(), ran, ran};
        }
    }
    return {};
}
