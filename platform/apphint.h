#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// The application's one current hint: the status tip of the highlighted menu item while a
// menu is open (menu items carry the long half of their hint as their status tip), else,
// at idle time, the long half of the hint of the widget under the mouse pointer or its
// nearest parent with one, in any window of the program. Widgets carry their hint as the
// dynamic property "hint".
class ApplicationHint : public QObject
{
    Q_OBJECT
public:
    static ApplicationHint &instance();

    QString text() const { return m_text; }
    void setText(const QString &longHalf);

    // The long half of the widget's hint, or of its nearest parent's that has one.
    static QString hintOf(const QWidget *widget);

signals:
    void changed(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ApplicationHint();
    void scheduleIdleUpdate();
    void idleUpdate();

    QString m_text;
    bool m_idlePending = false;
};
