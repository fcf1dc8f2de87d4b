/*
 * Checks how the manual is found, opened and, on failure, reported. openManual takes the program's
 * folder with a closing slash, and manualPath settles which file is meant. In these tests a
 * StubOpener with a small shell script plays the desktop's opener: its exit code drives the
 * outcome and calls() tells what it was given. Failure texts go to the info box handler that init
 * installs, which gathers them in m_boxes for the tests to compare.
 */
#include "links/manual.h"
#include "tests/support/stubopener.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The manual's opener as xdg-open behaves: exit 2 for a missing file.
static const QByteArray kRealisticOpener = "[ -e \"$1\" ] || exit 2\nexit 0";

class TestManual : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before each test function and each data row, so no box text carries over
    // from one to the next.
    void init()
    {
        m_boxes.clear();
        m_cursorAtBox = false;
        // Whether an override cursor is still set has to be noted while the box is being shown;
        // after openManual returns it can no longer be told.
        setInfoBoxHandler([this](const QString &text) {
            m_boxes << text;
            m_cursorAtBox = QGuiApplication::overrideCursor() != nullptr;
        });
    }
    // Runs after a failed test too, and drops the handler, which holds a pointer to this object.
    void cleanup() { setInfoBoxHandler({}); }

    void trimSystemMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("full stop and CR LF") << u"The file was not found.\r\n"_s << u"The file was not found"_s;
        QTest::newRow("Japanese full stop stays") << u"見つかりません。\r\n"_s << u"見つかりません。"_s;
        QTest::newRow("dots, spaces and tabs mixed") << u"abc. .\t.. \n"_s << u"abc"_s;
        QTest::newRow("inner dot stays") << u"a.b\r\n"_s << u"a.b"_s;
        // Trimming works back from the end and halts at the first character outside its set: the
        // line feed, carriage return and full stop go, the "!" stays.
        QTest::newRow("other punctuation stops") << u"ok!.\r\n"_s << u"ok!"_s;
        QTest::newRow("nothing but trimmed bytes") << u" .\r\n."_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void trimSystemMessage()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        // Without the "::" the name would mean this test function, which takes no argument.
        QCOMPARE(::trimSystemMessage(text), trimmed);
    }

    void missingManual()
    {
        StubOpener stub(kRealisticOpener);
        QTemporaryDir appDir;
        openManual(appDir.path() + u'/');
        // Compared first, because m_cursorAtBox is also false when no box came up at all.
        QCOMPARE(m_boxes, QStringList{u"取扱説明書を表示できませんでした。Code=2\r\n"
                                      u"指定されたファイルが見つかりません。"_s});
        QVERIFY(!m_cursorAtBox);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The manual is there, but nothing can open it.
    void noOpener()
    {
        StubOpener none({}, StubOpener::None);
        QTemporaryDir appDir;
        // An empty file is enough, since only its being there counts: it makes the code 31 and not
        // 2.
        QFile manual(manualPath(appDir.path() + u'/'));
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.close();
        openManual(appDir.path() + u'/');
        QCOMPARE(m_boxes, QStringList{u"取扱説明書を表示できませんでした。Code=31\r\n"
                                      u"指定されたファイルには、この操作に関連付けられたアプリケーションがありません。"_s});
    }

    // A desktop's opener (gio, kde-open, exo-open) exits 4 on every failure: a missing
    // manual is still named as missing, a manual that is there keeps the opener's failure.
    void desktopOpenerFails_data()
    {
        QTest::addColumn<bool>("manualThere");
        QTest::addColumn<QString>("box");
        QTest::newRow("manual missing") << false
            << u"取扱説明書を表示できませんでした。Code=2\r\n指定されたファイルが見つかりません。"_s;
        QTest::newRow("manual there") << true
            << u"取扱説明書を表示できませんでした。Code=27\r\nファイルの関連付けが不完全であるか、無効です。"_s;
    }
    void desktopOpenerFails()
    {
        QFETCH(bool, manualThere);
        QFETCH(QString, box);
        // Both rows get the same exit code, so the codes 2 and 27 in the box can differ only by
        // whether the file exists.
        StubOpener gio("exit 4");
        QTemporaryDir root;
        const QString appDir = root.path() + u'/';
        if (manualThere) {
            // The file is created by opening it, and closed when this object leaves the block,
            // before openManual runs.
            QFile manual(manualPath(appDir));
            QVERIFY(manual.open(QIODevice::WriteOnly));
        }
        openManual(appDir);
        QCOMPARE(gio.calls(), QList<QStringList>{{manualPath(appDir)}}); // tried first in both cases
        QCOMPARE(m_boxes, QStringList{box});
    }

    // Opened: the opener gets the absolute path, even through a folder name with spaces.
    void manualOpens()
    {
        StubOpener stub(kRealisticOpener);
        QTemporaryDir root;
        const QString appDir = root.filePath(u"my apps/ゾーベル"_s) + u'/';
        QVERIFY(QDir().mkpath(appDir));
        // The name is written out instead of asked from manualPath, so this test also pins the
        // file name itself.
        QFile manual(appDir + u"取扱説明書.txt"_s);
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.close();
        openManual(appDir);
        QCOMPARE(m_boxes, QStringList());
        // One inner list for each run of the opener: a path split at the space in "my apps" would
        // show as two arguments.
        QCOMPARE(stub.calls(), QList<QStringList>{{appDir + u"取扱説明書.txt"_s}});
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The manual beside the executable comes first; an install into a prefix has it in
    // share/zorbel/ beside bin/; found nowhere, the path is the one beside the executable.
    void manualLookup_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("found");
        const QString beside = u"prefix/bin/取扱説明書.txt"_s;
        const QString installed = u"prefix/share/zorbel/取扱説明書.txt"_s;
        QTest::newRow("portable folder") << QStringList{beside} << beside;
        QTest::newRow("installed into a prefix") << QStringList{installed} << installed;
        QTest::newRow("beside wins over the prefix") << QStringList{installed, beside} << beside;
        QTest::newRow("nowhere") << QStringList() << beside;
        // Two near misses: one share/ lies a level above the prefix, the other inside bin/. From
        // prefix/bin/ only prefix/share/zorbel/ counts.
        QTest::newRow("a share/ that is not the prefix's")
            << QStringList{u"share/zorbel/取扱説明書.txt"_s, u"prefix/bin/share/zorbel/取扱説明書.txt"_s}
            << beside;
    }
    void manualLookup()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, found);
        QTemporaryDir root;
        const QDir top(root.filePath(u"moved here"_s));
        // Made for every row, since the "nowhere" row creates no file and so no folder.
        QVERIFY(QDir().mkpath(top.filePath(u"prefix/bin"_s)));
        for (const QString &file : present) {
            // mkpath also succeeds when the folder is already there, as prefix/bin is.
            QVERIFY(QDir().mkpath(QFileInfo(top.filePath(file)).path()));
            QFile manual(top.filePath(file));
            QVERIFY(manual.open(QIODevice::WriteOnly));
        }
        // The strings must be equal, so a path by way of "bin/../share" would fail though it names
        // the same file.
        QCOMPARE(manualPath(top.filePath(u"prefix/bin"_s) + u'/'), top.filePath(found));
    }

    // From an installed program the opener gets the manual's clean absolute path.
    void installedManualOpens()
    {
        StubOpener stub(kRealisticOpener);
        QTemporaryDir root;
        const QString share = root.filePath(u"usr/share/zorbel"_s);
        QVERIFY(QDir().mkpath(share));
        QVERIFY(QDir().mkpath(root.filePath(u"usr/bin"_s)));
        QFile manual(share + u"/取扱説明書.txt"_s);
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.close();
        openManual(root.filePath(u"usr/bin"_s) + u'/');
        QCOMPARE(m_boxes, QStringList());
        QCOMPARE(stub.calls(), QList<QStringList>{{share + u"/取扱説明書.txt"_s}});
    }

    // With an empty reason the text keeps its first line and the CR LF, and ends there.
    void failureTextWithoutReason()
    {
        QCOMPARE(manualFailureText(99, QString()), u"取扱説明書を表示できませんでした。Code=99\r\n"_s);
    }

private:
    // The texts shown since init, in order; an empty list means no box came up.
    QStringList m_boxes;
    bool m_cursorAtBox = false;
};

// The override cursor belongs to QGuiApplication, so a guiless main would not do here.
QTEST_MAIN(TestManual)
#include "test_manual.moc"
