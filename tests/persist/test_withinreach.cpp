#include "persist/withinreach.h"

#include <QTest>

namespace {
// A 1280 x 1024 screen with a 30-pixel panel at its top, and a second one to its right.
const QRect first(0, 30, 1280, 994);
const QRect second(1280, 0, 1920, 1080);
} // namespace

class TestWithinReach : public QObject
{
    Q_OBJECT
private slots:
    void bounds_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("shown");
        const QList<QRect> one{first};
        const QList<QRect> two{first, second};

        // Within reach: as read, even where part of the window is off the screen.
        QTest::newRow("defaults") << one << QRect(20, 60, 340, 200) << QRect(20, 60, 340, 200);
        QTest::newRow("right part off the screen")
            << one << QRect(1200, 300, 400, 300) << QRect(1200, 300, 400, 300);
        QTest::newRow("left part off, grip left on the screen")
            << one << QRect(-300, 300, 400, 300) << QRect(-300, 300, 400, 300);
        QTest::newRow("bottom part off the screen")
            << one << QRect(100, 900, 400, 300) << QRect(100, 900, 400, 300);
        QTest::newRow("on the second screen") << two << QRect(1500, 200, 600, 400) << QRect(1500, 200, 600, 400);
        QTest::newRow("across both screens") << two << QRect(1000, 200, 600, 400) << QRect(1000, 200, 600, 400);

        // Out of reach: onto the nearest screen, moved as little as it can.
        QTest::newRow("far right and below") << one << QRect(5000, 4000, 340, 200) << QRect(940, 824, 340, 200);
        QTest::newRow("far left and above") << one << QRect(-3000, -2000, 340, 200) << QRect(0, 54, 340, 200);
        QTest::newRow("second screen gone") << one << QRect(1500, 200, 600, 400) << QRect(680, 200, 600, 400);
        QTest::newRow("title bar under the panel") << one << QRect(100, 35, 340, 200) << QRect(100, 54, 340, 200);
        QTest::newRow("only a sliver of the grip on the screen")
            << one << QRect(1250, 300, 400, 300) << QRect(880, 300, 400, 300);
        QTest::newRow("nearest of two") << two << QRect(4000, 500, 600, 400) << QRect(2600, 500, 600, 400);

        // Larger than the screen it opens on: shrunk to it and put inside it.
        QTest::newRow("larger than the screen")
            << one << QRect(20, 60, 9000, 7000) << QRect(0, 54, 1280, 970);
        QTest::newRow("wider only") << one << QRect(20, 60, 2000, 300) << QRect(0, 60, 1280, 300);
        QTest::newRow("larger than the first fits the second")
            << two << QRect(1400, 100, 1600, 1000) << QRect(1400, 100, 1600, 1000);
        QTest::newRow("taller than the second, on the second")
            << two << QRect(1400, 100, 1600, 1100) << QRect(1400, 24, 1600, 1056);
        QTest::newRow("off every screen and larger")
            << one << QRect(5000, 4000, 9000, 7000) << QRect(0, 54, 1280, 970);

        QTest::newRow("no screen at all") << QList<QRect>{} << QRect(5000, 4000, 340, 200) << QRect(5000, 4000, 340, 200);
    }
    void bounds()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, stored);
        QFETCH(QRect, shown);
        QCOMPARE(withinReach(stored, screens), shown);
    }
};

QTEST_APPLESS_MAIN(TestWithinReach)
#include "test_withinreach.moc"
