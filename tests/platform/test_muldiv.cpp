/*
 * Checks a multiply-then-divide that rounds, and the conversion between font size and pixel
 * height. Each data slot fills the table that the slot of the same name then reads row by row. The
 * last slot compares two font records after a copy.
 */
#include "platform/fontrecord.h"
#include "platform/muldiv.h"

#include <QTest>

class TestMulDiv : public QObject
{
    Q_OBJECT
private slots:
    void mulDiv_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 60 << 96 << 72 << 80;
        QTest::newRow("half up") << 3 << 1 << 2 << 2;
        QTest::newRow("half away from zero, negative") << -3 << 1 << 2 << -2;
        QTest::newRow("below half") << 4 << 1 << 3 << 1;
        QTest::newRow("negative divisor") << 7 << 1 << -2 << -4;
        // The product, 6000000000, passes the int range though the quotient fits, so it must be
        // held in a wider type.
        QTest::newRow("no 32-bit overflow") << 2000000000 << 3 << 4 << 1500000000;
        QTest::newRow("division by zero") << 5 << 5 << 0 << -1;
    }
    void mulDiv()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(MulDiv(a, b, c), expected);
    }

    void sizeAndHeight_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("height");
        // At 96 ppi a size n gives -(n * 96 / 72), rounded: 2 gives -2.67, so -3.
        const int heights[] = {-1, -3, -4, -5, -7, -8};
        for (int s = 1; s <= 6; ++s)
            QTest::addRow("size %d", s) << s << heights[s - 1];
        QTest::newRow("size 60") << 60 << -80;
        // -266.67 rounds to -267, which reads back as 200.25 and so as 200 again.
        QTest::newRow("size 200") << 200 << -267;
        QTest::newRow("size 0") << 0 << 0;
    }
    void sizeAndHeight()
    {
        QFETCH(int, size);
        QFETCH(int, height);
        FontRecord f;
        f.pixelsPerInch = 96;
        f.setSize(size);
        QCOMPARE(f.height, height);
        QCOMPARE(f.size(), size); // reads back at 96 ppi
    }

    void assignCopiesAllSixFields()
    {
        FontRecord a = FontRecord::make(QStringLiteral("ＭＳ Ｐ明朝"), -133, 163, 0x00030201);
        a.pitch = FontPitch::Fixed;
        a.style = fsBold | fsStrikeOut;
        FontRecord b;
        // Set before the copy, since setting it afterwards would hide an overwritten density.
        b.pixelsPerInch = 120;
        b.assign(a);
        QVERIFY(b.sameAs(a));
        QCOMPARE(b.pixelsPerInch, 120); // the record keeps its own density
    }
};

QTEST_MAIN(TestMulDiv)
#include "test_muldiv.moc"
