/*
 * Runs searchFit over a table of boxes and checks both the size it returns and how many sizes it
 * measured on the way. A row sets the extent of at most one size, and the callback logs every size
 * it is asked for. The log then shows that the search climbs from 1 and stops at the first failure
 * or at 200.
 */
#include "fit/fitsearch.h"

#include <QTest>

// Extents are given per size as a table; sizes beyond it measure as a tiny line.
using Extents = QMap<int, QSize>;
Q_DECLARE_METATYPE(Extents)

class TestFitSearch : public QObject
{
    Q_OBJECT
private slots:
    void search_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<Extents>("extents");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("lastMeasured");

        QTest::newRow("no size fails") << 300 << 300 << Extents{} << 200 << 200;
        QTest::newRow("width fails first at 7")
            << 100 << 100 << Extents{{7, QSize(94, 10)}} << 6 << 7;
        QTest::newRow("height fails first at 9")
            << 100 << 100 << Extents{{9, QSize(10, 94)}} << 8 << 9;
        QTest::newRow("size 1 fails") << 100 << 100 << Extents{{1, QSize(200, 5)}} << 0 << 1;
        QTest::newRow("box of 6 pixels: nothing fits") << 6 << 6 << Extents{} << 0 << 1;
        // Text fits only while its extent plus 6 stays below the box: 44 + 6 = 50 is refused here,
        // while in the next row 93 + 6 = 99 and 43 + 6 = 49 pass.
        QTest::newRow("equality does not fit")
            << 100 << 50 << Extents{{4, QSize(10, 44)}} << 3 << 4;
        QTest::newRow("one pixel less fits")
            << 100 << 50 << Extents{{4, QSize(93, 43)}} << 200 << 200;
        // Size 6 would measure 1 by 1 and fit, but the failure at 5 has already ended the search.
        QTest::newRow("a later size that fits again is never tried")
            << 100 << 100 << Extents{{5, QSize(500, 500)}} << 4 << 5;
    }
    void search()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(Extents, extents);
        QFETCH(int, expected);
        QFETCH(int, lastMeasured);
        QList<int> measured;
        const int result = searchFit(width, height, [&](int size) {
            measured.append(size);
            return extents.value(size, QSize(1, 1));
        });
        QCOMPARE(result, expected);
        // Sizes are tried upwards from 1, each once, and none after the first failure.
        QCOMPARE(measured.size(), lastMeasured);
        for (int i = 0; i < measured.size(); ++i)
            QCOMPARE(measured[i], i + 1);
    }
};

QTEST_APPLESS_MAIN(TestFitSearch)
#include "test_fitsearch.moc"
