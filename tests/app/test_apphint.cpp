#include "app/tfrm_main.h"
#include "links/aboutbox.h"
#include "platform/apphint.h"
#include "textbox/tntmemo.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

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
        hover(main.findChild<TTntMemo *>(QStringLiteral("mem_Text"))); // nothing in the main window has a hint
        QTRY_COMPARE(main.hintPanelText(), QString());
    }

    // A menu item's status tip becomes the hint whenever the highlight reaches the item, here
    // by an access letter: one that several items share moves the highlight among them; one
    // of a single item highlights and chooses it, and the menu closes, emptying the hint.
    void accessLettersMoveTheHint()
    {
        QMenu menu;
        menu.addAction(u"&Copy"_s)->setStatusTip(u"copy tip"_s);
        menu.addAction(u"&Cut"_s)->setStatusTip(u"cut tip"_s);
        QAction *paste = menu.addAction(u"&Paste"_s);
        paste->setStatusTip(u"paste tip"_s);
        QSignalSpy chosen(paste, &QAction::triggered);
        menu.popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        ApplicationHint &hint = ApplicationHint::instance();
        QSignalSpy changes(&hint, &ApplicationHint::changed);

        QTest::keyClick(&menu, Qt::Key_C);
        QCOMPARE(hint.text(), u"copy tip"_s);
        QTest::keyClick(&menu, Qt::Key_C);
        QCOMPARE(hint.text(), u"cut tip"_s);
        QTest::keyClick(&menu, Qt::Key_C);
        QCOMPARE(hint.text(), u"copy tip"_s);
        QTest::keyClick(&menu, Qt::Key_P);
        QCOMPARE(chosen.size(), 1);
        QVERIFY(!menu.isVisible());
        QStringList seen;
        for (const QList<QVariant> &change : changes)
            seen << change.at(0).toString();
        QCOMPARE(seen, (QStringList{u"copy tip"_s, u"cut tip"_s, u"copy tip"_s, u"paste tip"_s, QString()}));
    }
};

QTEST_MAIN(TestAppHint)
#include "test_apphint.moc"
