#include "app/sessionend.h"
#include "app/tfrm_main.h"
#include "platform/errorbox.h"
#include "platform/exception.h"
#include "textbox/tntmemo.h"

#include <QApplication>
#include <QTest>

// The desktop's logout: the session manager's commit request, then Qt's quit, which closes
// every window. Driven here by hand, as no session manager runs.
class TestSessionEnd : public QObject
{
    Q_OBJECT
private:
    int saves = 0;
    bool saveFails = false;
    QStringList boxes;

    StateSteps steps()
    {
        return {{}, {}, [this](QWidget &, TTntMemo &) {
                    ++saves;
                    if (saveFails)
                        throw Exception(QStringLiteral("cannot save"));
                }, {}};
    }

    static void quitAsTheSessionManagerDoes()
    {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    }

private slots:
    void init()
    {
        saves = 0;
        saveFails = false;
        boxes.clear();
        setErrorBoxHandler([this](const QString &text) { boxes.append(text); });
    }
    void cleanup() { setErrorBoxHandler({}); }

    void logoutSavesOnce_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("commitRequest");
        QTest::newRow("commit request, then quit") << false << true;
        QTest::newRow("commit request fails, then quit") << true << true;
        QTest::newRow("quit alone") << false << false;
        QTest::newRow("quit alone fails") << true << false;
    }
    void logoutSavesOnce()
    {
        QFETCH(bool, fails);
        QFETCH(bool, commitRequest);
        saveFails = fails;
        Tfrm_Main w(steps());
        SessionEnd end(w, [&w] { return w.saveAtSessionEnd(); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (commitRequest)
            end.commitData();
        quitAsTheSessionManagerDoes();
        QVERIFY(!w.isVisible());
        QCOMPARE(saves, 1);
        QCOMPARE(boxes, QStringList());
        QCOMPARE(end.exitCode(), fails ? 1 : 0);
    }

    // Qt posts a quit once the last window has closed; the person's close saved already.
    void quitAfterThePersonsCloseSavesNothing()
    {
        Tfrm_Main w(steps());
        SessionEnd end(w, [&w] { return w.saveAtSessionEnd(); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.close());
        QCOMPARE(saves, 1);
        quitAsTheSessionManagerDoes();
        QCOMPARE(saves, 1);
        QCOMPARE(end.exitCode(), 0);
    }

    // A logout the person cancels gives the window back: their next close is theirs, with
    // its save and its box, and it does not end the program when that save fails.
    void cancelledLogoutLeavesThePersonsClose()
    {
        saveFails = true;
        Tfrm_Main w(steps());
        SessionEnd end(w, [&w] { return w.saveAtSessionEnd(); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        end.commitData();
        QCOMPARE(end.exitCode(), 1);
        QTest::keyClick(w.findChild<TTntMemo *>(QStringLiteral("mem_Text")), Qt::Key_A); // the person is back
        QTest::qWait(1); // the end of a quit is a queued reset; no quit came
        QVERIFY(!w.close());
        QCOMPARE(saves, 2);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(w.isVisible());
        QCOMPARE(end.exitCode(), 0);

        saveFails = false;
        QVERIFY(w.close());
        QCOMPARE(saves, 3);
    }
};

QTEST_MAIN(TestSessionEnd)
#include "test_sessionend.moc"
