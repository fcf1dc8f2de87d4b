#include "app/menubararrow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolButton>
#include <QVersionNumber>

namespace {
// In Qt 6.4.2 and 6.8.2 (qmenubar.cpp) a menu bar's constructor makes its extension, a
// QToolButton named qt_menubar_ext_button, whose constructor sets its icon from
// standardIcon(SP_ToolBarHorizontalExtensionButton, nullptr, the bar); nothing sets it
// again. The button's size hint is the style's extension extent, whatever its icon, and
// the bar shows the button only after sizing it. So an icon set as the button shows is
// the icon Qt would have set, in place before the button is first drawn.
bool buildsMenuBarsAsRead()
{
    const QVersionNumber running = QLibraryInfo::version();
    return running == QVersionNumber(6, 4, 2) || running == QVersionNumber(6, 8, 2);
}

constexpr auto kArrow = QStyle::SP_ToolBarHorizontalExtensionButton;

// Gives the arrow its icon when it first shows, and goes.
class ArrowOnShow : public QObject
{
public:
    explicit ArrowOnShow(QToolButton *arrow)
        : QObject(arrow)
    {
        arrow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *arrow = static_cast<QToolButton *>(watched);
            arrow->setIcon(arrow->style()->standardIcon(kArrow, nullptr, arrow->parentWidget()));
            arrow->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};
} // namespace

QIcon MenuBarArrowStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    if (m_holdingArrow && standardIcon == kArrow && qobject_cast<const QMenuBar *>(widget))
        return {};
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

QMenuBar *menuBarWithLateArrow(QMainWindow &window)
{
    auto *style = qobject_cast<MenuBarArrowStyle *>(QApplication::style());
    if (!style || !buildsMenuBarsAsRead())
        return window.menuBar();
    style->m_holdingArrow = true;
    QMenuBar *bar = window.menuBar();
    style->m_holdingArrow = false;
    if (auto *arrow = bar->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"),
                                                    Qt::FindDirectChildrenOnly))
        new ArrowOnShow(arrow);
    return bar;
}
