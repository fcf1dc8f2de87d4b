#include "platform/shellopen.h"
#include "tests/support/stubopener.h"

#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
// While it lives, whatever this process and its children write to standard output and
// standard error goes to a file of its own.
class CapturedOutput
{
public:
    CapturedOutput()
    {
        m_file.open();
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd : {1, 2}) {
            m_saved[fd - 1] = ::dup(fd);
            ::dup2(m_file.handle(), fd);
        }
    }
    ~CapturedOutput() { restore(); }
    // Ends the capture and returns what was written.
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd : {1, 2}) {
            if (m_saved[fd - 1] >= 0) {
                ::dup2(m_saved[fd - 1], fd);
                ::close(m_saved[fd - 1]);
                m_saved[fd - 1] = -1;
            }
        }
    }
    QTemporaryFile m_file;
    int m_saved[2] = {-1, -1};
};
} // namespace

class TestShellOpen : public QObject
{
    Q_OBJECT
private slots:
    // How the opener's exit is reported: opened, or the number and the system's text.
    void outcome_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        const QString notFound = u"指定されたファイルが見つかりません。\r\n"_s;
        const QString noAssoc =
            u"指定されたファイルには、この操作に関連付けられたアプリケーションがありません。\r\n"_s;
        const QString incomplete = u"ファイルの関連付けが不完全であるか、無効です。\r\n"_s;
        QTest::newRow("exit 0") << "exit 0"_ba << true << 0 << QString();
        QTest::newRow("exit 2: file missing") << "exit 2"_ba << false << 2 << notFound;
        QTest::newRow("exit 3: no tool") << "exit 3"_ba << false << 31 << noAssoc;
        QTest::newRow("exit 4: action failed") << "exit 4"_ba << false << 27 << incomplete;
        QTest::newRow("exit 1: bad arguments") << "exit 1"_ba << false << 27 << incomplete;
        QTest::newRow("killed") << "kill -9 $$"_ba << false << 27 << incomplete;
    }
    void outcome()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, opened);
        QFETCH(int, code);
        QFETCH(QString, reason);
        StubOpener stub(body);
        const ShellOpenResult r = shellOpen(u"/tmp/any file.txt"_s, OpenerWait::Bounded);
        QCOMPARE(r.opened, opened);
        QCOMPARE(r.code, code);
        QCOMPARE(r.reason, reason);
        QCOMPARE(stub.calls(), QList<QStringList>{{u"/tmp/any file.txt"_s}});
    }

    // A local file: whenever the open fails and the file is not there afterwards, it is
    // reported missing; otherwise the opener's status decides as above. The opener always
    // runs first, and only what it leaves behind counts.
    void fileOutcome_data()
    {
        QTest::addColumn<bool>("onPath");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<int>("code");
        QTest::newRow("desktop opener fails, file missing") << true << "exit 4"_ba << false << 2;
        QTest::newRow("desktop opener fails, file there") << true << "exit 4"_ba << true << 27;
        QTest::newRow("opener removes the file, then fails") << true << "rm -f \"$1\"; exit 4"_ba << true << 2;
        QTest::newRow("opener creates the file, then fails") << true << ": >\"$1\"; exit 4"_ba << false << 27;
        QTest::newRow("xdg-open's own missing file") << true << "exit 2"_ba << false << 2;
        QTest::newRow("exit 2 kept while the file is there") << true << "exit 2"_ba << true << 2;
        QTest::newRow("no tool, file there") << true << "exit 3"_ba << true << 31;
        QTest::newRow("no tool, file missing") << true << "exit 3"_ba << false << 2;
        QTest::newRow("killed, file there") << true << "kill -9 $$"_ba << true << 27;
        QTest::newRow("an opener that reports success is believed") << true << "exit 0"_ba << false << 0;
        QTest::newRow("no opener at all, file there") << false << QByteArray() << true << 31;
        QTest::newRow("no opener at all, file missing") << false << QByteArray() << false << 2;
    }
    void fileOutcome()
    {
        QFETCH(bool, onPath);
        QFETCH(QByteArray, body);
        QFETCH(bool, fileThere);
        QFETCH(int, code);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"取扱 説明書.txt"_s);
        if (fileThere) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        StubOpener stub(body, onPath ? StubOpener::Stub : StubOpener::None);
        const ShellOpenResult r = shellOpenFile(path);
        QCOMPARE(r.code, code);
        QCOMPARE(r.opened, code == 0);
        QCOMPARE(r.reason, shellErrorText(code));
        QCOMPARE(stub.calls(), onPath ? QList<QStringList>{{path}} : QList<QStringList>{});
    }

    void noOpenerOnPath_data()
    {
        QTest::addColumn<OpenerWait>("wait");
        QTest::newRow("bounded") << OpenerWait::Bounded;
        QTest::newRow("detached") << OpenerWait::Detached;
    }
    void noOpenerOnPath()
    {
        QFETCH(OpenerWait, wait);
        StubOpener none({}, StubOpener::None);
        const ShellOpenResult r = shellOpen(u"/tmp/x.txt"_s, wait);
        QVERIFY(!r.opened);
        QCOMPARE(r.code, 31);
        QVERIFY(r.reason.startsWith(u"指定されたファイルには"_s));
    }

    // The opener's own words never reach the terminal, and Qt has nothing to warn about;
    // the reason still comes back to be shown.
    void quietOnTheTerminal_data() { noOpenerOnPath_data(); }
    void quietOnTheTerminal()
    {
        QFETCH(OpenerWait, wait);
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        StubOpener stub("echo 'xdg-open: file not found'; echo 'gio: no such file' >&2;"
                        " echo finished >> \"$log\"; exit 2");
        CapturedOutput output;
        const ShellOpenResult r = shellOpen(u"/tmp/none.txt"_s, wait);
        const bool finished = QTest::qWaitFor([&] { return stub.logLines().value(2) == u"finished"_s; });
        const QByteArray printed = output.text();
        QVERIFY(finished);
        QCOMPARE(printed, QByteArray());
        if (wait == OpenerWait::Bounded) {
            QCOMPARE(r.code, 2);
            QCOMPARE(r.reason, shellErrorText(2));
        }
    }

    // An opener still running when the bound ends counts as opened, and is left running:
    // its later exit status no longer matters.
    void stillRunningAfterBound()
    {
        StubOpener stub("waitgo; exit 4");
        const ShellOpenResult r = shellOpen(u"/tmp/m.txt"_s, OpenerWait::Bounded, 200ms);
        QVERIFY(r.opened);
        QCOMPARE(r.code, 0);
        QTRY_COMPARE(stub.calls(), QList<QStringList>{{u"/tmp/m.txt"_s}});
        QCOMPARE(stub.logLines().size(), 2); // not ended by the call
        stub.release();
        QTRY_COMPARE(stub.logLines().value(2), u"released"_s);
    }

    // Not waited on: the call returns while the opener still runs.
    void detachedIsNotWaitedOn()
    {
        StubOpener stub("waitgo");
        const ShellOpenResult r = shellOpen(u"https://example.org/?q=a&b"_s, OpenerWait::Detached);
        QVERIFY(r.opened);
        stub.release();
        QTRY_COMPARE(stub.logLines().value(2), u"released"_s);
        QCOMPARE(stub.calls(), QList<QStringList>{{u"https://example.org/?q=a&b"_s}});
    }

    // The target reaches the opener as one argument; no shell ever reads it.
    void targetIsOneUninterpretedArgument()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath(u"touched"_s);
        const QString target = u"a b;touch '"_s + marker + u"' $(touch "_s + marker + u") \"q\" `x` *"_s;
        StubOpener stub;
        QVERIFY(shellOpen(target, OpenerWait::Bounded).opened);
        QCOMPARE(stub.calls(), QList<QStringList>{{target}});
        QVERIFY(!QFile::exists(marker));
    }
};

QTEST_GUILESS_MAIN(TestShellOpen)
#include "test_shellopen.moc"
