#pragma once

#include <QProxyStyle>

class QMainWindow;
class QMenuBar;

// The application style, which lets a menu bar be built without its extension arrow: the
// arrow is made when it first shows. Qt's styles make that icon with QIcon::addFile, which
// loads every image-format plugin to ask each whether it reads the file: milliseconds of
// every start, for a button that shows only when the window is too narrow for the menus'
// titles. Everything else is the style the application would have without this one.
class MenuBarArrowStyle : public QProxyStyle
{
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                       const QWidget *widget) const override;

private:
    friend QMenuBar *menuBarWithLateArrow(QMainWindow &window);
    bool m_holdingArrow = false;
};

// The window's menu bar, its extension arrow made at the arrow's first show where the
// application style is a MenuBarArrowStyle and the running Qt builds its menu bars as read
// (6.4.2 and 6.8.2); elsewhere, as Qt builds it.
QMenuBar *menuBarWithLateArrow(QMainWindow &window);
