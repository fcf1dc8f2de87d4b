/*
 * An application-wide event filter notices windows being shown or unblocked and queues a check
 * that may activate them. It only observes: returning false lets each event go on to its target.
 */
#include "platform/keyboardfocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
class KeyboardFocusKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::WindowUnblocked)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow() || widget->windowType() == Qt::Popup
            || widget->windowType() == Qt::ToolTip)
            return false;
        // Queued: a modal window is still being hidden when its owner is unblocked.
        QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
            // Tested when the queued call runs, since by then the window may be gone or hidden, or
            // a modal window may be open that must keep the keyboard.
            if (window && window->isVisible() && !QApplication::focusWindow()
                && !QApplication::activeModalWidget())
                window->activateWindow();
        });
        return false;
    }
};
} // namespace

void keepKeyboardFocus(QApplication &app)
{
    app.installEventFilter(new KeyboardFocusKeeper(&app));
}
