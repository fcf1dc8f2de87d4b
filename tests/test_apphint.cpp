#include "app/tfrm_main.h"
#include "links/aboutbox.h"
#include "platform/apphint.h"
#include "platform/tntmemo.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// At idle time the status line shows the hint of the widget under the pointer, in any
// window of the program.
class TestAppHint : public QObject
{
    Q_OBJECT
private slots:
    void hintOfWidgetOrNearestParent()
    {
        QWidget parent;
        parent.setProperty("hint", QStringLiteral("short|long half"));
        auto *child = new QLabel(&parent);
        auto *own = new QLabel(&parent);
        own->setProperty("hint", QStringLiteral("both halves"));
        QCOMPARE(ApplicationHint::hintOf(child), QStringLiteral("long half"));
        QCOMPARE(ApplicationHint::hintOf(own), QStringLiteral("both halves"));
        QCOMPARE(ApplicationHint::hintOf(nullptr), QString());
    }

    void aboutBoxHintsReachTheMainWindow()
    {
        Tfrm_Main main{StateSteps{}};
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        Tfrm_AboutBox box(&main);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        const auto hover = [](QWidget *w) {
            QCursor::setPos(w->mapToGlobal(w->rect().center()));
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(w, &enter);
        };
        hover(box.ProductName);
        QTRY_COMPARE(main.hintPanelText(), QStringLiteral("ソフト名です"));
        hover(box.lbl_Mail);
        QTRY_COMPARE(main.hintPanelText(), QStringLiteral("作者にメールを送りつけます"));
        hover(box.OKButton); // no hint of its own, nor has its window
        QTRY_COMPARE(main.hintPanelText(), QString());
        hover(main.mem_Text); // nothing in the main window has a hint
        QTRY_COMPARE(main.hintPanelText(), QString());
    }
};

QTEST_MAIN(TestAppHint)
#include "test_apphint.moc"
