#include "persist/unreadablecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/messageof.h"

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}
} // namespace

class TestUnreadableCopy : public QObject
{
    Q_OBJECT
private slots:
    // What the file and its copy hold after the save's preparation, for each way start-up
    // went. "<none>" is no file.
    void keptOnlyWhenNotReadWhole_data()
    {
        QTest::addColumn<bool>("atStart");     // a file is there when start-up begins
        QTest::addColumn<bool>("readWhole");   // the read took it whole
        QTest::addColumn<bool>("readElsewhere"); // it is read from where the saves do not write
        QTest::addColumn<QByteArray>("atSave"); // what the name holds at the save
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("copy");

        const QByteArray none("<none>");
        QTest::newRow("read whole: replaced as it is") << true << true << false << QByteArray("ours") << QByteArray("ours") << QByteArray("older copy");
        QTest::newRow("not read whole: moved, the older copy replaced")
            << true << false << false << QByteArray("damaged") << none << QByteArray("damaged");
        QTest::newRow("no file at start, one from elsewhere at the save: not touched")
            << false << false << false << QByteArray("another instance's") << QByteArray("another instance's") << QByteArray("older copy");
        QTest::newRow("read from beside the program, saved elsewhere: not touched")
            << true << false << true << QByteArray("damaged") << QByteArray("damaged") << QByteArray("older copy");
        QTest::newRow("gone before the save: nothing to keep")
            << true << false << false << none << none << QByteArray("older copy");
    }
    void keptOnlyWhenNotReadWhole()
    {
        QFETCH(bool, atStart);
        QFETCH(bool, readWhole);
        QFETCH(bool, readElsewhere);
        QFETCH(QByteArray, atSave);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, copy);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zorbel.dfo"));
        const QString copyPath = dir.filePath(QStringLiteral("zorbel.dfo.unreadable"));
        QCOMPARE(unreadableCopyPath(path), copyPath);
        writeFile(copyPath, "older copy");
        if (atStart)
            writeFile(path, "at start");
        const QString readPath = readElsewhere ? dir.filePath(QStringLiteral("seed.dfo")) : path;
        StateFileGuard guard({readPath, path});
        if (readWhole)
            guard.readWhole();

        QFile::remove(path);
        if (atSave != "<none>")
            writeFile(path, atSave);
        QCOMPARE(messageOf([&] { guard.beforeSave(); }), QString());
        QCOMPARE(contents(path), file);
        QCOMPARE(contents(copyPath), copy);

        // Only once: what the next save finds is the file the first one wrote.
        writeFile(path, "saved");
        QCOMPARE(messageOf([&] { guard.beforeSave(); }), QString());
        QCOMPARE(contents(path), QByteArray("saved"));
        QCOMPARE(contents(copyPath), copy);
    }

    // Whatever the name holds moves whole: a directory with its files, a file nobody may read.
    void anythingMovesWhole()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zorbel.ini"));
        QVERIFY(QDir().mkpath(ini + QStringLiteral("/inside")));
        writeFile(ini + QStringLiteral("/inside/note.txt"), "note");
        const QString dfo = dir.filePath(QStringLiteral("zorbel.dfo"));
        writeFile(dfo, "locked");
        QVERIFY(QFile::setPermissions(dfo, {}));

        StateFileGuard iniGuard({ini, ini});
        StateFileGuard dfoGuard({dfo, dfo});
        QCOMPARE(messageOf([&] { iniGuard.beforeSave(); }), QString());
        QCOMPARE(messageOf([&] { dfoGuard.beforeSave(); }), QString());
        QVERIFY(!QFileInfo::exists(ini));
        QVERIFY(!QFileInfo::exists(dfo));
        QCOMPARE(contents(ini + QStringLiteral(".unreadable/inside/note.txt")), QByteArray("note"));
        // The mode as stored; the user's own bits say what this user, root perhaps, may do.
        const auto stored = QFileDevice::Permissions(0x7077);
        QCOMPARE(QFileInfo(dfo + QStringLiteral(".unreadable")).permissions() & stored,
                 QFileDevice::Permissions{});
        QCOMPARE(QFileInfo(dfo + QStringLiteral(".unreadable")).size(), 6);
    }

    // A copy that cannot be made keeps the file where it is, says why, and is tried again.
    void copyThatCannotBeMadeStopsTheSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zorbel.dfo"));
        const QString copyPath = unreadableCopyPath(path);
        writeFile(path, "damaged");
        QVERIFY(QDir().mkpath(copyPath + QStringLiteral("/full")));

        StateFileGuard guard({path, path});
        const QString message = messageOf([&] { guard.beforeSave(); });
        QVERIFY2(message.startsWith(u'"' + copyPath + QStringLiteral("\". "))
                     && message.endsWith(QStringLiteral("を作成できません")),
                 qPrintable(message));
        QCOMPARE(contents(path), QByteArray("damaged"));

        QVERIFY(QDir(copyPath).removeRecursively());
        QCOMPARE(messageOf([&] { guard.beforeSave(); }), QString());
        QCOMPARE(contents(copyPath), QByteArray("damaged"));
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_APPLESS_MAIN(TestUnreadableCopy)
#include "test_unreadablecopy.moc"
