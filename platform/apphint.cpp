#include "platform/apphint.h"

#include "platform/hint.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWidget>

ApplicationHint &ApplicationHint::instance()
{
    static ApplicationHint *hint = new ApplicationHint;
    return *hint;
}

ApplicationHint::ApplicationHint()
{
    qApp->installEventFilter(this);
}

void ApplicationHint::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed(m_text);
}

QString ApplicationHint::hintOf(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QString hint = widget->property("hint").toString();
        if (!hint.isEmpty())
            return longHint(hint);
    }
    return QString();
}

bool ApplicationHint::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        // Menus send one whenever their highlight moves, by mouse or by key, and an empty
        // one when it leaves the items or the menu closes. Taken here, so that no status
        // bar also shows it as a message.
        setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseMove:
        scheduleIdleUpdate();
        break;
    default:
        break;
    }
    return false;
}

// The pointer's widget is looked at once the event queue is empty, as an idle handler would.
void ApplicationHint::scheduleIdleUpdate()
{
    if (m_idlePending)
        return;
    m_idlePending = true;
    QTimer::singleShot(0, this, [this] { idleUpdate(); });
}

void ApplicationHint::idleUpdate()
{
    m_idlePending = false;
    if (QApplication::activePopupWidget())
        return; // a menu's highlighted item keeps the line while it is open
    setText(hintOf(QApplication::widgetAt(QCursor::pos())));
}
