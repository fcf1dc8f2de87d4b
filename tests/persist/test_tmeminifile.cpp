#include "persist/formats/tmeminifile.h"
#include "platform/exception.h"
#include "platform/fileio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The five values a close stores, in the order it stores them.
void writeCloseValues(TMemIniFile &ini)
{
    ini.writeInteger("Form", "Top", 7);
    ini.writeInteger("Form", "Left", 8);
    ini.writeInteger("Form", "Width", 300);
    ini.writeInteger("Form", "Height", 200);
    ini.writeBool("Form", "Maxmized", true);
}

const QByteArray closeValues = "Top=7\r\nLeft=8\r\nWidth=300\r\nHeight=200\r\nMaxmized=1\r\n";
const QByteArray freshFile = "[Form]\r\n" + closeValues + "\r\n";
// The same values when the file had a Left line already: Top comes after it.
const QByteArray leftFirst = "[Form]\r\nLeft=8\r\nTop=7\r\nWidth=300\r\nHeight=200\r\nMaxmized=1\r\n\r\n";
const char nulInside[] = "[Form]\r\nLeft=5\0" "0\r\nMaxmized=1\r\n[Gone]\r\n";
} // namespace

class TestTMemIniFile : public QObject
{
    Q_OBJECT
private slots:
    void readInteger_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("100") << 100;
        QTest::newRow("0x") << QByteArray("0x64") << 100;
        QTest::newRow("0X") << QByteArray("0X64") << 100;
        QTest::newRow("$") << QByteArray("$64") << 100;
        QTest::newRow("x") << QByteArray("x64") << 100;
        QTest::newRow("X, lower-case digits") << QByteArray("Xff") << 255;
        QTest::newRow("negative") << QByteArray("-5") << -5;
        QTest::newRow("plus sign") << QByteArray("+7") << 7;
        QTest::newRow("leading zeros") << QByteArray("007") << 7;
        QTest::newRow("signed hex") << QByteArray("-$10") << -16;
        QTest::newRow("unit after digits") << QByteArray("100px") << 20;
        QTest::newRow("decimal point") << QByteArray("1.5") << 20;
        QTest::newRow("empty") << QByteArray("") << 20;
        QTest::newRow("inner blank") << QByteArray("1 0") << 20;
        QTest::newRow("blank after sign") << QByteArray("- 5") << 20;
        QTest::newRow("sign alone") << QByteArray("-") << 20;
        QTest::newRow("prefix alone") << QByteArray("$") << 20;
        QTest::newRow("0x alone") << QByteArray("0x") << 20;
        QTest::newRow("not a hex digit") << QByteArray("$6g") << 20;
        QTest::newRow("word") << QByteArray("true") << 20;
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
        QTest::newRow("above largest") << QByteArray("2147483648") << 20;
        QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
        QTest::newRow("below smallest") << QByteArray("-2147483649") << 20;
        QTest::newRow("many digits") << QByteArray("99999999999999999999") << 20;
        QTest::newRow("$FFFFFFFF") << QByteArray("$FFFFFFFF") << -1;
        QTest::newRow("$80000000") << QByteArray("$80000000") << int(-2147483647 - 1);
        QTest::newRow("sign after two's complement") << QByteArray("-$FFFFFFFF") << 1;
        QTest::newRow("negated smallest wraps") << QByteArray("-$80000000") << int(-2147483647 - 1);
        QTest::newRow("nine digits") << QByteArray("$100000000") << 20;
        QTest::newRow("zeros are not significant") << QByteArray("0x0000000064") << 100;
    }
    void readInteger()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const TMemIniFile ini("[Form]\r\nLeft=" + value + "\r\n");
        QCOMPARE(ini.readInteger("Form", "Left", 20), expected);
    }

    void leadingSpacesBeforeTheNumber()
    {
        // Loading trims values, so only a caller's own text can carry them.
        QCOMPARE(TMemIniFile::toIntegerDef("  -$10", 0), -16);
        QCOMPARE(TMemIniFile::toIntegerDef("\t5", 0), 0);
    }

    void readBool_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("1") << false << true;
        QTest::newRow("2") << QByteArray("2") << false << true;
        QTest::newRow("-1") << QByteArray("-1") << false << true;
        QTest::newRow("$10") << QByteArray("$10") << false << true;
        QTest::newRow("0") << QByteArray("0") << true << false;
        QTest::newRow("true") << QByteArray("true") << false << false;
        QTest::newRow("yes") << QByteArray("yes") << false << false;
        QTest::newRow("yes, default true") << QByteArray("yes") << true << true;
    }
    void readBool()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        const TMemIniFile ini("[Form]\r\nMaxmized=" + value + "\r\n");
        QCOMPARE(ini.readBool("Form", "Maxmized", defaultValue), expected);
    }

    // What a file reads as, and what it becomes once a close has stored its five values.
    void readThenWrite_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("empty") << QByteArray() << 20 << false << freshFile;
        QTest::newRow("lower-case header, blanks")
            << QByteArray("  [form]  \r\n  LEFT = 100  \r\n") << 100 << false
            << "[form]" + leftFirst.sliced(6);
        QTest::newRow("blanks inside the brackets")
            << QByteArray("[ Form ]\r\nLeft=3") << 3 << false << leftFirst;
        QTest::newRow("differently spelled key kept")
            << QByteArray("[Form]\r\nMaximized=1\r\n") << 20 << false
            << QByteArray("[Form]\r\nMaximized=1\r\n" + closeValues + "\r\n");
        QTest::newRow("two Form sections, the second counts")
            << QByteArray("[Form]\r\nLeft=1\r\nMaxmized=1\r\n[Other]\r\nx=y\r\n[FORM]\r\nLeft=3\r\n") << 3 << false
            << QByteArray("[Form]\r\nLeft=1\r\nMaxmized=1\r\n\r\n[Other]\r\nx=y\r\n\r\n"
                          "[FORM]\r\nLeft=8\r\nTop=7\r\nWidth=300\r\nHeight=200\r\nMaxmized=1\r\n\r\n");
        QTest::newRow("duplicate entries, the last counts")
            << QByteArray("[Form]\r\nLeft=1\r\nleft=2\r\n") << 2 << false
            << QByteArray("[Form]\r\nLeft=1\r\nLeft=8\r\nTop=7\r\nWidth=300\r\nHeight=200\r\nMaxmized=1\r\n\r\n");
        QTest::newRow("UTF-8 byte-order mark on the header")
            << QByteArray("\xEF\xBB\xBF[Form]\r\nLeft=100\r\nMaxmized=1\r\n") << 20 << false << freshFile;
        QTest::newRow("NUL ends the text")
            << QByteArray(nulInside, sizeof nulInside - 1) << 5 << false << leftFirst;
        QTest::newRow("comments, blank lines, lines before the header")
            << QByteArray("; note\r\nLeft=9\r\n\r\n[Form]\r\n ;Left=1\r\n \t \r\n# kept\r\nLeft=4\r\n\r\n") << 4 << false
            << QByteArray("[Form]\r\n# kept\r\nLeft=8\r\nTop=7\r\nWidth=300\r\nHeight=200\r\nMaxmized=1\r\n\r\n");
        QTest::newRow("Other before Form keeps its place")
            << QByteArray("[Other]\r\na = 1\r\nb\r\n[Form]\r\nTop=3\r\nMaxmized=$10\r\n") << 20 << true
            << QByteArray("[Other]\r\na=1\r\nb\r\n\r\n[Form]\r\nTop=7\r\nMaxmized=1\r\nLeft=8\r\nWidth=300\r\nHeight=200\r\n\r\n");
        QTest::newRow("no Form section")
            << QByteArray("[Other]\n\nLeft=5\n") << 20 << false
            << QByteArray("[Other]\r\nLeft=5\r\n\r\n" + freshFile);
        QTest::newRow("CR and LF line ends")
            << QByteArray("[Form]\rLeft=6\nWidth=9\r\n\r\r\n\n") << 6 << false
            << QByteArray("[Form]\r\nLeft=8\r\nWidth=300\r\nTop=7\r\nHeight=200\r\nMaxmized=1\r\n\r\n");
        QTest::newRow("lines without = never match")
            << QByteArray("[Form]\r\nLeft\r\nLeft 5\r\n") << 20 << false
            << QByteArray("[Form]\r\nLeft\r\nLeft 5\r\n" + closeValues + "\r\n");
        QTest::newRow("control bytes trimmed")
            << QByteArray("\x01[Form]\x1f\r\n\x7fLeft=1\r\nLeft\x02=\x03 12\x20\r\n") << 12 << false
            << QByteArray("[Form]\r\n\x7fLeft=1\r\nLeft=8\r\nTop=7\r\nWidth=300\r\nHeight=200\r\nMaxmized=1\r\n\r\n");
    }
    void readThenWrite()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, left);
        QFETCH(bool, maximized);
        QFETCH(QByteArray, after);
        TMemIniFile ini(before);
        QCOMPARE(ini.readInteger("Form", "Left", 20), left);
        QCOMPARE(ini.readBool("Form", "Maxmized", false), maximized);
        writeCloseValues(ini);
        QCOMPARE(ini.toBytes(), after);
    }

    void missingFileIsEmptyAndCreatedOnUpdate()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("zorbel.ini"));
        TMemIniFile ini = TMemIniFile::load(path);
        QCOMPARE(ini.readInteger("Form", "Width", 340), 340);
        writeCloseValues(ini);
        ini.updateFile();
        QCOMPARE(fileBytes(path), freshFile);
    }

    void updateRewritesTheLoadedFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("zorbel.ini"));
        putFile(path, "[Other]\nk=v\n[Form]\nLeft=1\n");
        TMemIniFile ini = TMemIniFile::load(path);
        QCOMPARE(ini.readInteger("Form", "Left", 20), 1);
        ini.writeInteger("Form", "Left", -3);
        ini.updateFile();
        QCOMPARE(fileBytes(path), QByteArray("[Other]\r\nk=v\r\n\r\n[Form]\r\nLeft=-3\r\n\r\n"));
    }

    void unreadableFileGivesTheOpenError()
    {
        // A folder where the file should be cannot be opened, even by root.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("zorbel.ini"));
        QVERIFY(QDir().mkdir(path));
        try {
            TMemIniFile::load(path);
            QFAIL("loading a folder succeeded");
        } catch (const Exception &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("\"%1\". file to open is a directoryは開けません").arg(path));
        }
    }

    void uncreatableFileGivesTheCreateError()
    {
        // The parent is a regular file, which stops root as well.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString parent = dir.filePath(QStringLiteral("plain"));
        putFile(parent, "x");
        const QString path = parent + QStringLiteral("/zorbel.ini");
        TMemIniFile ini = TMemIniFile::load(path);
        writeCloseValues(ini);
        try {
            ini.updateFile();
            QFAIL("writing under a regular file succeeded");
        } catch (const Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("\"%1\". Not a directoryを作成できません").arg(path));
        }
        QCOMPARE(fileBytes(parent), QByteArray("x"));
    }

    void failedWriteKeepsTheOldFile()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("zorbel.ini"));
        const QByteArray old = "[Form]\r\nLeft=1\r\n\r\n";
        putFile(path, old);
        TMemIniFile ini = TMemIniFile::load(path);
        ini.writeString("Form", "Pad", QByteArray(4096, 'p'));

        // A file size limit makes the write fall short, as a full disk would; it binds root too.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString message;
        try {
            ini.updateFile();
        } catch (const Exception &e) {
            message = e.message();
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(message, streamWriteErrorText());
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("zorbel.ini")});
#else
        QSKIP("needs a file size limit");
#endif
    }
};

QTEST_GUILESS_MAIN(TestTMemIniFile)
#include "test_tmeminifile.moc"
