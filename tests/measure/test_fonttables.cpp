#include "measure/fonttables.h"

#include <QTest>

namespace {
// A GPOS table of one lookup with one subtable, written out in big-endian 16-bit words.
QByteArray gposWith(std::initializer_list<quint16> lookup)
{
    QList<quint16> words{1, 0, 0, 0, 10, // version 1.0, no scripts or features, lookups at 10
                         1, 4};          // one lookup, 4 bytes on
    words += lookup;
    QByteArray table;
    for (const quint16 w : words) {
        table.append(char(w >> 8));
        table.append(char(w & 0xff));
    }
    return table;
}
} // namespace

class TestFontTables : public QObject
{
    Q_OBJECT
private slots:
    void gposPlacement_data()
    {
        QTest::addColumn<QByteArray>("gpos");
        QTest::addColumn<bool>("bySize");
        // A lookup: type, flags, one subtable 8 bytes on; then the subtable.
        QTest::newRow("no GPOS") << QByteArray() << false;
        // Pair sets: a pair set of one pair, x advance and its device table, the table 8 bytes on.
        QTest::newRow("pair kerning in font units")
            << gposWith({2, 0, 1, 8, 1, 0, 0x0004, 0, 1, 12, 1, 5, 10}) << false;
        QTest::newRow("pair kerning with a device table on the advance")
            << gposWith({2, 0, 1, 8, 1, 0, 0x0044, 0, 1, 12, 1, 5, 10, 8, 12, 12, 1, 0x1000}) << true;
        QTest::newRow("pair kerning with a variation index on the advance")
            << gposWith({2, 0, 1, 8, 1, 0, 0x0044, 0, 1, 12, 1, 5, 10, 8, 0, 0, 0x8000}) << false;
        // Class pairs: one class by one, the device table after the record, 18 bytes on.
        QTest::newRow("device table on the second glyph's advance")
            << gposWith({2, 0, 1, 8, 2, 0, 0, 0x0040, 0, 0, 1, 1, 18, 12, 12, 1, 0x1000}) << true;
        QTest::newRow("variation index on the second glyph's advance")
            << gposWith({2, 0, 1, 8, 2, 0, 0, 0x0040, 0, 0, 1, 1, 18, 0, 3, 0x8000}) << false;
        QTest::newRow("device table on a placement only")
            << gposWith({2, 0, 1, 8, 1, 0, 0x0011, 0}) << false;
        QTest::newRow("single adjustment with a device table on the advance")
            << gposWith({1, 0, 1, 8, 1, 0, 0x0040, 8, 12, 12, 1, 0x1000}) << true;
        QTest::newRow("single adjustments by glyph, a variation index and a device table")
            << gposWith({1, 0, 1, 8, 2, 0, 0x0040, 2, 12, 18, 0, 0, 0x8000, 12, 12, 1, 0x1000}) << true;
        QTest::newRow("through an extension lookup")
            << gposWith({9, 0, 1, 8, 1, 2, 0, 8, 1, 0, 0x0040, 0, 1, 12, 1, 5, 6, 12, 12, 1, 0x1000}) << true;
        QTest::newRow("cursive anchor at a point in font units")
            << gposWith({3, 0, 1, 8, 1, 0, 1, 10, 0, 1, 100, 200}) << false;
        QTest::newRow("cursive anchor on an outline point")
            << gposWith({3, 0, 1, 8, 1, 0, 1, 0, 10, 2, 100, 200, 5}) << true;
        QTest::newRow("cut short") << gposWith({2, 0, 1, 8, 1}) << true;
    }
    void gposPlacement()
    {
        QFETCH(QByteArray, gpos);
        QFETCH(bool, bySize);
        QCOMPARE(gposPlacesBySize(gpos), bySize);
    }

    // INSTCTRL (8E) pops its selector first, so the last value pushed before it decides; one
    // that no push gave literally may be 3, native ClearType. Bytes a push carries are data.
    void nativeClearType_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<bool>("mayAsk");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("PUSHB 4, 3: selector 3") << QByteArray::fromHex("b1 04 03 8e") << true;
        QTest::newRow("PUSHB 0, 1: selector 1") << QByteArray::fromHex("b1 00 01 8e") << false;
        QTest::newRow("PUSHB 3, 2: the 3 is the value") << QByteArray::fromHex("b1 03 02 8e") << false;
        QTest::newRow("NPUSHB 4, 3") << QByteArray::fromHex("40 02 04 03 8e") << true;
        QTest::newRow("NPUSHB 3, 2") << QByteArray::fromHex("40 02 03 02 8e") << false;
        QTest::newRow("PUSHW 4, 3, as fonts ask for it") << QByteArray::fromHex("b9 0004 0003 8e") << true;
        QTest::newRow("PUSHW 0x0103: a low byte of 3") << QByteArray::fromHex("b8 0103 8e") << false;
        QTest::newRow("PUSHW 0x0300: a high byte of 3") << QByteArray::fromHex("b8 0300 8e") << false;
        QTest::newRow("NPUSHW 3") << QByteArray::fromHex("41 01 0003 8e") << true;
        QTest::newRow("NPUSHW 2") << QByteArray::fromHex("41 01 0002 8e") << false;
        QTest::newRow("a pushed 3, DUP") << QByteArray::fromHex("b0 03 20 8e") << true;
        QTest::newRow("nothing pushed") << QByteArray::fromHex("8e") << true;
        QTest::newRow("NPUSHB of no values") << QByteArray::fromHex("40 00 8e") << true;
        QTest::newRow("selector 1, then selector 3") << QByteArray::fromHex("b1 04 01 8e b1 04 03 8e") << true;
        QTest::newRow("8E as PUSHB's data") << QByteArray::fromHex("b2 8e 8e 8e") << false;
        QTest::newRow("8E as NPUSHB's data") << QByteArray::fromHex("40 03 01 8e 8e") << false;
        QTest::newRow("8E as PUSHW's data") << QByteArray::fromHex("b9 8e8e 8e8e") << false;
        QTest::newRow("8E as NPUSHW's data") << QByteArray::fromHex("41 01 8e8e") << false;
        QTest::newRow("8E as the count of NPUSHB") << QByteArray::fromHex("40 8e") << false;
        QTest::newRow("a push cut short by the end") << QByteArray::fromHex("40 05 03 8e") << false;
    }
    void nativeClearType()
    {
        QFETCH(QByteArray, program);
        QFETCH(bool, mayAsk);
        QCOMPARE(mayAskForNativeClearType(program), mayAsk);
    }
};

QTEST_APPLESS_MAIN(TestFontTables)
#include "test_fonttables.moc"
