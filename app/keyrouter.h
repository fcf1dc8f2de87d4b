#pragma once

#include <QList>
#include <QString>

class ActionList;
class TMenu;

// Where a key pressed in the text box went: a menu item, an action, or on to the box.
struct RouteResult
{
    enum Taker { None, PopupMenu, MainMenu, Actions };
    Taker taker = None;
    QString name;      // the item or action that matched
    bool ran = false;  // whether it was enabled and ran
    bool consumed = false;
};

// The one route for shortcuts: the context menu, then the main menu's drop-downs, then the
// action list. A matching menu item consumes the key even when disabled; an action
// consumes it only if it ran; nothing further is tried after a match.
RouteResult routeShortCut(int code, TMenu *popupMenu, const QList<TMenu *> &mainMenus,
                          const ActionList &actions);
