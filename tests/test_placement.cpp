/*
 * Checks how a window's bounds and maximised state pass through the [Form] section of an ini file,
 * using readPlacement and writePlacement on real widgets. The read tests write a file by hand and
 * inspect the window; the write tests compare the whole file byte for byte, so key order, line
 * endings and blank lines count too. The last test joins both directions.
 */
#include "persist/placement.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // The marker makes a file that was never written differ from an empty one in a failed
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so a file left by one row
    // cannot supply values to the next, though all share one directory.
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
        // Left and Height are taken as they stand, even off screen; Top and Width fall back to 20
        // and 340.
        QTest::newRow("not clamped, missing ones default")
            << QByteArray("[Form]\r\nLeft=-5000\r\nHeight=3000\r\n") << QRect(-5000, 20, 340, 3000) << false;
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QRect, bounds);
        QFETCH(bool, maximized);
        if (!file.isEmpty()) {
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
            // The inner block destroys the file object, which flushes and closes it before
            // readPlacement opens the same path.
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Form]\r\nLeft=30\r\nTop=40\r\nWidth=400\r\nHeight=300\r\nMaxmized=-1\r\n");
        }
        QWidget window;
        readPlacement(window, m_path);
        window.showMaximized(); // as start-up shows a window read as maximised
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.isMaximized());
        // The maximised bounds must differ from the stored ones, or the next check could not tell
        // normalGeometry from geometry.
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
        // Maximising may take effect later. Writing before the geometry changes would store the
        // right bounds even if they came from the current geometry.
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
            f.write("[Other]\nk=v\n[form]\nmaxmized=1\nExtra=2\n");
        }
        QWidget window;
        window.setGeometry(5, 6, 300, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        writePlacement(window, m_path);
        // Section and key names match whatever their case: [form] keeps its spelling, maxmized is
        // rewritten in place as Maxmized=0, and the keys not found follow Extra. Line endings
        // become CRLF throughout.
        QCOMPARE(fileBytes(m_path),
                 QByteArray("[Other]\r\nk=v\r\n\r\n[form]\r\nMaxmized=0\r\nExtra=2\r\n"
                            "Top=6\r\nLeft=5\r\nWidth=300\r\nHeight=150\r\n\r\n"));
    }

    // Without a show the maximised state is only a flag, so the bounds given to setGeometry must
    // still reach the file.
    void roundTripOfAWindowNeverShown()
    {
        QWidget first;
        first.setGeometry(11, 12, 313, 214);
        first.setWindowState(Qt::WindowMaximized);
        writePlacement(first, m_path);

        QWidget second;
        readPlacement(second, m_path);
        QCOMPARE(second.geometry(), QRect(11, 12, 313, 214));
        QVERIFY(second.windowState() & Qt::WindowMaximized);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"
