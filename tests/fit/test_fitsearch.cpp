/*
 * Checks the search for the largest font size that fits a box, using tables of invented extents
 * instead of real fonts. One form of searchFit measures each size it reaches; the other first asks
 * for bounds on the extent and measures when they cannot decide. Lambdas passed as the measuring
 * step record the sizes asked for, so the tests check both the answer and the work done to reach
 * it. The measuring form then serves as the reference for the bounded one, on fixed rows and on
 * random tables.
 */
#include "fit/fitsearch.h"

#include <QRandomGenerator>
#include <QTest>

// Extents are given per size as a table; sizes beyond it measure as a tiny line.
using Extents = QMap<int, QSize>;
// Test table cells travel through Qt's meta-type system, which is why the map types used as
// columns are declared to it.
Q_DECLARE_METATYPE(Extents)
// How far each size's bounds reach either side of its extent; -1: no bounds for that size.
using Slack = QMap<int, int>;
Q_DECLARE_METATYPE(Slack)

namespace {
std::optional<ExtentBounds> boundsAround(QSize extent, int slack)
{
    // A negative slack stands for a size without bounds, which the search can settle only by
    // measuring.
    if (slack < 0)
        return std::nullopt;
    // Slack 0 makes least and most equal to the extent, so the bounds alone decide. Slack 5 around
    // a width of 90 gives 85 to 95.
    return ExtentBounds{extent - QSize(slack, slack), extent + QSize(slack, slack)};
}
} // namespace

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
        // Doubles as the count of measurements, since sizes start at 1 and go up by one.
        QTest::addColumn<int>("lastMeasured");

        QTest::newRow("no size fails") << 300 << 300 << Extents{} << 200 << 200;
        QTest::newRow("width fails first at 7")
            << 100 << 100 << Extents{{7, QSize(94, 10)}} << 6 << 7;
        QTest::newRow("height fails first at 9")
            << 100 << 100 << Extents{{9, QSize(10, 94)}} << 8 << 9;
        QTest::newRow("size 1 fails") << 100 << 100 << Extents{{1, QSize(200, 5)}} << 0 << 1;
        // The margin of 6 leaves a limit of 0, and even the default 1x1 extent is not below that.
        QTest::newRow("box of 6 pixels: nothing fits") << 6 << 6 << Extents{} << 0 << 1;
        QTest::newRow("equality does not fit")
            << 100 << 50 << Extents{{4, QSize(10, 44)}} << 3 << 4;
        // 93 and 43 lie just under the limits of 94 and 44, so size 4 passes and the search runs
        // on to 200.
        QTest::newRow("one pixel less fits")
            << 100 << 50 << Extents{{4, QSize(93, 43)}} << 200 << 200;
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

    // Box 100x100: the limits are 94 pixels each way.
    void searchWithinBounds_data()
    {
        QTest::addColumn<Extents>("extents");
        QTest::addColumn<Slack>("slack");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QList<int>>("measured");

        const Extents failsAt5{{5, QSize(94, 10)}};
        QTest::newRow("exact bounds decide every size") << failsAt5 << Slack{} << 4 << QList<int>{};
        QTest::newRow("no bounds: every size up to the failure")
            << failsAt5 << Slack{{1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}} << 4
            << QList<int>{1, 2, 3, 4, 5};
        // The widths span 85 to 95, 88 to 98 and 91 to 101, all across 94. Measured, 90 and 93 fit
        // and 96 does not, so the answer is 4.
        QTest::newRow("only the sizes whose bounds straddle a limit, in order")
            << Extents{{3, QSize(90, 10)}, {4, QSize(93, 10)}, {5, QSize(96, 10)}}
            << Slack{{3, 5}, {4, 5}, {5, 5}} << 4 << QList<int>{3, 4, 5};
        QTest::newRow("a measured failure ends it before a later certain fit")
            << Extents{{3, QSize(94, 10)}} << Slack{{3, 2}} << 2 << QList<int>{3};
        // Size 2 spans 89 to 95 and must be measured; size 3 has exact bounds of 200 and is
        // rejected unmeasured.
        QTest::newRow("a certain failure ends it after a measured fit")
            << Extents{{2, QSize(92, 10)}, {3, QSize(200, 10)}} << Slack{{2, 3}} << 2
            << QList<int>{2};
        QTest::newRow("height reaches its limit only in its upper bound")
            << Extents{{6, QSize(10, 93)}} << Slack{{6, 1}} << 200 << QList<int>{6};
        QTest::newRow("size 1 straddling a limit is measured")
            << Extents{{1, QSize(94, 94)}} << Slack{{1, 1}} << 0 << QList<int>{1};
    }
    void searchWithinBounds()
    {
        QFETCH(Extents, extents);
        QFETCH(Slack, slack);
        QFETCH(int, expected);
        QFETCH(QList<int>, measured);
        auto extent = [&](int size) { return extents.value(size, QSize(1, 1)); };
        QList<int> sizes;
        // Sizes missing from the slack table get slack 0, so they are decided without a
        // measurement.
        const int result = searchFit(
            100, 100, [&](int size) { return boundsAround(extent(size), slack.value(size, 0)); },
            [&](int size) {
                sizes.append(size);
                return extent(size);
            });
        QCOMPARE(result, expected);
        QCOMPARE(sizes, measured);
        // The bounds may save measurements but must not change the answer.
        QCOMPARE(result, searchFit(100, 100, extent));
    }

    // Extents that jump up and down, bounds of any width that hold them: the answer is the
    // one measuring every size gives, and a size is measured only when its bounds straddle.
    void boundedSearchEqualsMeasuringEverySize()
    {
        // The fixed seed repeats the same trials on each run, so a failure can be reproduced.
        QRandomGenerator random(2026);
        for (int trial = 0; trial < 2000; ++trial) {
            // The upper end is exclusive: 0 to 399. Sides under the margin give a negative limit,
            // where nothing fits.
            const int width = random.bounded(0, 400);
            const int height = random.bounded(0, 400);
            Extents extents;
            Slack slack;
            for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
                // Each side is drawn from 0 to 2n, so extents tend to grow with size yet can
                // shrink from one size to the next.
                extents[n] = QSize(random.bounded(n * 2 + 1), random.bounded(n * 2 + 1));
                // Gives -1 to 11, mixing sizes without bounds, exact ones and wide ones.
                slack[n] = random.bounded(-1, 12);
            }
            QList<int> measured;
            const int result = searchFit(
                width, height, [&](int n) { return boundsAround(extents[n], slack[n]); },
                [&](int n) {
                    measured.append(n);
                    return extents[n];
                });
            const int expected = searchFit(width, height, [&](int n) { return extents[n]; });
            QCOMPARE(result, expected);
            for (int n : measured) {
                const std::optional<ExtentBounds> b = boundsAround(extents[n], slack[n]);
                // A measurement is justified when there are no bounds, or when the least extent
                // fits both ways while the most reaches a limit in at least one.
                QVERIFY(!b || (b->least.width() < width - kFitMargin && b->least.height() < height - kFitMargin
                               && (b->most.width() >= width - kFitMargin
                                   || b->most.height() >= height - kFitMargin)));
            }
            QVERIFY(std::is_sorted(measured.begin(), measured.end()));
        }
    }
};

// No application object is created; the tests need none, as they handle just numbers and sizes.
QTEST_APPLESS_MAIN(TestFitSearch)
#include "test_fitsearch.moc"
