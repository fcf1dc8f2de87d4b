/*
 * Checks how a window's bounds and maximised state are read from and written to the [Form] section
 * of an ini file. Reading tests write a file by hand and look at the widget; writing tests set up
 * a widget and compare the whole file byte for byte, so key order, line ends and blank lines count
 * too. The tests share one path in a temporary directory, cleared before each run. The last ones
 * cover platforms that do not tell a window's position, where the position read earlier has to be
 * carried over to the write.
 */
#include "persist/placement.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
// Opened without text mode, so the \r\n line ends reach the comparison. A file that cannot be
// opened gives a marker, which no expected content equals.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each row of a table, so a row that writes no file really finds
    // none.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("zorbel.ini"));
        QFile::remove(m_path);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("no file") << QByteArray() << QRect(20, 20, 340, 200) << false;
        QTest::newRow("all values")
            << QByteArray("[Form]\r\nTop=40\r\nLeft=30\r\nWidth=400\r\nHeight=300\r\nMaxmized=0\r\n")
            << QRect(30, 40, 400, 300) << false;
        QTest::newRow("maximised")
            << QByteArray("[Form]\r\nLeft=30\r\nTop=40\r\nWidth=400\r\nHeight=300\r\nMaxmized=1\r\n")
            << QRect(30, 40, 400, 300) << true;
        // Top and Width are missing and take 20 and 340, while -5000 and 3000 are kept as they
        // stand, even off any screen.
        QTest::newRow("not clamped, missing ones default")
            << QByteArray("[Form]\r\nLeft=-5000\r\nHeight=3000\r\n") << QRect(-5000, 20, 340, 3000) << false;
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QRect, bounds);
        QFETCH(bool, maximized);
        if (!file.isEmpty()) {
            // The file must go out of scope before readPlacement runs: closing it is what flushes
            // the bytes to disk.
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        QWidget window;
        readPlacement(window, m_path);
        QCOMPARE(window.geometry(), bounds);
        QCOMPARE(bool(window.windowState() & Qt::WindowMaximized), maximized);
    }

    void maximisedOnReadShowsWithTheReadBoundsRestored()
    {
        {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Any value but 0 counts as maximised, here -1.
            f.write("[Form]\r\nLeft=30\r\nTop=40\r\nWidth=400\r\nHeight=300\r\nMaxmized=-1\r\n");
        }
        QWidget window;
        readPlacement(window, m_path);
        window.showMaximized(); // as start-up shows a window read as maximised
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.isMaximized());
        // Without this the next check would prove little: the window must really have left the
        // read bounds for normalGeometry to be the one that remembers them.
        QVERIFY(window.geometry() != QRect(30, 40, 400, 300));
        QCOMPARE(window.normalGeometry(), QRect(30, 40, 400, 300));
    }

    void writeMaximisedStoresRestoredBounds()
    {
        QWidget window;
        window.setGeometry(30, 40, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showMaximized();
        // Maximising may take effect only after some events, so this waits for the bounds to
        // change. Written earlier, the file would hold the right bounds even if writePlacement
        // took the current geometry.
        QTRY_VERIFY(window.geometry() != QRect(30, 40, 400, 300));
        writePlacement(window, m_path);
        QCOMPARE(fileBytes(m_path),
                 QByteArray("[Form]\r\nTop=40\r\nLeft=30\r\nWidth=400\r\nHeight=300\r\nMaxmized=1\r\n\r\n"));
    }

    void writeKeepsTheRestOfTheFile()
    {
        {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Bare \n line ends, lower-case names and a foreign section, to see what a write
            // keeps.
            f.write("[Other]\nk=v\n[form]\nmaxmized=1\nExtra=2\n");
        }
        QWidget window;
        window.setGeometry(5, 6, 300, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        writePlacement(window, m_path);
        // Names match in any case: [form] keeps its spelling, while maxmized is replaced in its
        // place by the key as written here. Extra stays, and the four missing keys follow at the
        // section's end.
        QCOMPARE(fileBytes(m_path),
                 QByteArray("[Other]\r\nk=v\r\n\r\n[form]\r\nMaxmized=0\r\nExtra=2\r\n"
                            "Top=6\r\nLeft=5\r\nWidth=300\r\nHeight=150\r\n\r\n"));
    }

    void roundTripOfAWindowNeverShown()
    {
        // Neither window is shown, so bounds and state must come through without any help from a
        // window manager.
        QWidget first;
        first.setGeometry(11, 12, 313, 214);
        first.setWindowState(Qt::WindowMaximized);
        writePlacement(first, m_path);

        QWidget second;
        readPlacement(second, m_path);
        QCOMPARE(second.geometry(), QRect(11, 12, 313, 214));
        QVERIFY(second.windowState() & Qt::WindowMaximized);
    }

    void platformTellsPosition_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("tells");
        QTest::newRow("X11") << "xcb" << true;
        QTest::newRow("offscreen") << "offscreen" << true;
        QTest::newRow("Wayland") << "wayland" << false;
        QTest::newRow("Wayland with EGL") << "wayland-egl" << false;
    }
    void platformTellsPosition()
    {
        // The name is passed in, so the Wayland rows need no Wayland session.
        QFETCH(QString, platform);
        QFETCH(bool, tells);
        QCOMPARE(platformTellsWindowPosition(platform), tells);
    }

    // Where the platform cannot tell the position, the one read is written, also into
    // another file than the one read (a person's first save after a seed); size and state
    // are the window's.
    void unknownPositionKeepsTheOneRead()
    {
        {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Form]\r\nTop=40\r\nLeft=30\r\nWidth=400\r\nHeight=300\r\nMaxmized=0\r\n");
        }
        QWidget window;
        const QPoint read = readPlacement(window, m_path);
        QCOMPARE(read, QPoint(30, 40));
        window.setGeometry(0, 0, 500, 260); // what a Wayland client reports
        window.setWindowState(Qt::WindowMaximized);
        const QString other = m_dir.filePath(QStringLiteral("other.ini"));
        // The false says that the platform does not tell the position, so 30, 40 is written in
        // place of the window's 0, 0.
        writePlacement(window, other, false, read);
        QCOMPARE(fileBytes(other),
                 QByteArray("[Form]\r\nTop=40\r\nLeft=30\r\nWidth=500\r\nHeight=260\r\nMaxmized=1\r\n\r\n"));
        QFile::remove(other);
    }

    // Nothing read (the file could not be opened at start): Left and Top stay as the file
    // holds them.
    void unknownPositionWithNothingReadLeavesTheFile()
    {
        {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Form]\r\nTop=7\r\nLeft=8\r\nWidth=1\r\nHeight=2\r\n");
        }
        QWidget window;
        window.setGeometry(0, 0, 320, 240);
        // With no position to put in, Top=7 and Left=8 survive and 0, 0 is not written; Width and
        // Height are replaced, and the missing Maxmized is added.
        writePlacement(window, m_path, false, std::nullopt);
        QCOMPARE(fileBytes(m_path),
                 QByteArray("[Form]\r\nTop=7\r\nLeft=8\r\nWidth=320\r\nHeight=240\r\nMaxmized=0\r\n\r\n"));
    }

private:
    // Lives as long as the test object and removes the directory with it.
    QTemporaryDir m_dir;
    QString m_path;
};

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"
