/*
 * Tests how the program picks, reads and creates the place for its state file. The work runs in
 * steps: the personal folder is derived from the environment, the program's own folder is
 * classified, and from both come one path to read and one to write. These three steps take folder
 * contents and write access as arguments, so their tests use made-up paths and touch no disk.
 * Creating folders is the exception and runs inside a temporary directory, where permissions and
 * the error text are checked for real.
 */
#include "persist/statefolder.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// Qt's metatype system carries the values from addColumn to QFETCH, so the enum has to be known to
// it.
Q_DECLARE_METATYPE(ProgramFolder)

class TestStateFolder : public QObject
{
    Q_OBJECT
private slots:
    void personalFolder_data()
    {
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("set") << "/x/conf" << "/x/conf/zorbel";
        // The slash must not be doubled: "/x/conf/" gives "/x/conf/zorbel", the same as without
        // it.
        QTest::newRow("trailing slash") << "/x/conf/" << "/x/conf/zorbel";
        QTest::newRow("unset") << "" << "/users/p/.config/zorbel";
        // The XDG base directory rules accept absolute paths only; "conf" would otherwise depend
        // on the current directory, so the fallback under the home folder is used.
        QTest::newRow("relative is ignored") << "conf" << "/users/p/.config/zorbel";
    }
    void personalFolder()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, folder);
        QCOMPARE(personalStateFolder(xdgConfigHome, QStringLiteral("/users/p")), folder);
    }

    void folderKind_data()
    {
        QTest::addColumn<QString>("appDir");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<ProgramFolder>("kind");
        const QStringList usrShare{QStringLiteral("/usr/share/zorbel")};
        const QStringList optShare{QStringLiteral("/opt/z/share/zorbel")};
        // This row and the next differ only in write access and agree in the result: once
        // share/zorbel is found, being able to write beside the executable (as root can) must not
        // turn a package into a portable copy.
        QTest::newRow("package, run by root") << "/usr/bin" << usrShare << true << ProgramFolder::Installed;
        QTest::newRow("package, run by a person") << "/usr/bin" << usrShare << false << ProgramFolder::Installed;
        QTest::newRow("prefix, trailing slash") << "/opt/z/bin/" << optShare << true << ProgramFolder::Installed;
        // The share folder must belong to the executable's own prefix. Here /users/p/share/zorbel
        // would count; /usr/share/zorbel does not, so write access decides between the two
        // portable kinds.
        QTest::newRow("bin/ without share/zorbel/") << "/users/p/bin" << usrShare << true << ProgramFolder::Portable;
        QTest::newRow("share/zorbel/ of another prefix") << "/opt/z/bin" << usrShare << false << ProgramFolder::PortableReadOnly;
        QTest::newRow("portable folder") << "/users/p/Zorbel" << QStringList{} << true << ProgramFolder::Portable;
        QTest::newRow("read-only folder") << "/opt/zorbel" << QStringList{} << false << ProgramFolder::PortableReadOnly;
        // The sibling share folder counts only when the executable's folder is called bin.
        // /opt/z/share/zorbel exists here, yet /opt/z/app stays portable.
        QTest::newRow("folder named share/zorbel beside, not bin") << "/opt/z/app" << optShare << true << ProgramFolder::Portable;
    }
    void folderKind()
    {
        QFETCH(QString, appDir);
        QFETCH(QStringList, folders);
        QFETCH(bool, writable);
        QFETCH(ProgramFolder, kind);
        // The set stands in for the disk and compares whole strings, so the code under test has to
        // ask for a tidy path: "/opt/z/share/zorbel" is found, "/opt/z/bin/../share/zorbel" would
        // not be.
        const QSet<QString> dirs(folders.begin(), folders.end());
        QCOMPARE(programFolder(appDir, [&](const QString &p) { return dirs.contains(p); }, writable),
                 kind);
    }

    void paths_data()
    {
        QTest::addColumn<ProgramFolder>("folder");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("readPath");
        QTest::addColumn<QString>("writePath");
        const QString beside = QStringLiteral("/opt/z/zorbel.ini");
        const QString own = QStringLiteral("/users/p/.config/zorbel/zorbel.ini");
        // A personal file exists in this row and is still passed over: a portable copy reads and
        // writes beside itself.
        QTest::newRow("portable") << ProgramFolder::Portable << QStringList{own} << beside << beside;
        QTest::newRow("read-only, nothing yet") << ProgramFolder::PortableReadOnly << QStringList{} << beside << own;
        // The file beside the program serves as a starting point: it is read once no personal file
        // exists, while writing already goes to the personal folder. In the next row the personal
        // file exists and wins for reading too.
        QTest::newRow("read-only, seed beside") << ProgramFolder::PortableReadOnly << QStringList{beside} << beside << own;
        QTest::newRow("read-only, own file") << ProgramFolder::PortableReadOnly << QStringList{beside, own} << own << own;
        // Files someone left in bin/ (root's, before) are nobody's seed.
        QTest::newRow("installed, file beside") << ProgramFolder::Installed << QStringList{beside} << own << own;
        QTest::newRow("installed, nothing yet") << ProgramFolder::Installed << QStringList{} << own << own;
    }
    void paths()
    {
        QFETCH(ProgramFolder, folder);
        QFETCH(QStringList, existing);
        QFETCH(QString, readPath);
        QFETCH(QString, writePath);
        const QSet<QString> files(existing.begin(), existing.end());
        const StateFilePaths p =
            stateFilePaths(QStringLiteral("/opt/z/zorbel.ini"), folder,
                           QStringLiteral("/users/p/.config/zorbel"),
                           [&](const QString &path) { return files.contains(path); });
        QCOMPARE(p.readPath, readPath);
        QCOMPARE(p.writePath, writePath);
    }

    // The name follows the executable's, as beside it.
    void nameFollowsTheExecutable()
    {
        // Only the file name is carried over from the path beside the executable, whatever its
        // extension; the folder comes from the third argument.
        const StateFilePaths p = stateFilePaths(
            QStringLiteral("/usr/bin/other.dfo"), ProgramFolder::Installed, QStringLiteral("/c/zorbel"),
            [](const QString &) { return false; });
        QCOMPARE(p.writePath, QStringLiteral("/c/zorbel/other.dfo"));
    }

    void makesMissingFoldersForThePersonAlone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Two levels are missing, conf and conf/zorbel, so the call has to create the parent as
        // well as the last folder.
        const QString file = dir.filePath(QStringLiteral("conf/zorbel/zorbel.ini"));
        makeFolderFor(file);
        makeFolderFor(file); // already there: nothing to do
        for (const QString &folder : {dir.filePath(QStringLiteral("conf")),
                                      dir.filePath(QStringLiteral("conf/zorbel"))}) {
            struct stat st = {};
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
            // The mask 077 picks the permission bits of group and others. Mode 0700 leaves 0,
            // while 0755 would leave 055 and fail. The parent is checked as well, because it was
            // created by the same call.
            QCOMPARE(st.st_mode & 077, 0u);
        }
    }

    void aFolderThatCannotBeMadeIsNamed()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString blocker = dir.filePath(QStringLiteral("conf"));
        // A regular file in the path makes creation fail for every user, root included, which
        // taking away write permission would not do.
        QFile f(blocker); // a file where the folder should be
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        try {
            makeFolderFor(blocker + QStringLiteral("/zorbel/zorbel.ini"));
            QFAIL("no error");
        } catch (const std::exception &e) {
            const QString message = QString::fromUtf8(e.what());
            // The message must quote the folder that could not be made, not the state file inside
            // it, hence the closing quote straight after /zorbel.
            QVERIFY2(message.startsWith(u'"' + blocker + QStringLiteral("/zorbel\"")),
                     qPrintable(message));
            QVERIFY2(message.endsWith(QStringLiteral("を作成できません")), qPrintable(message));
        }
    }
};

// This main sets up a core application without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestStateFolder)
#include "test_statefolder.moc"
