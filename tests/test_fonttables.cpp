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
};

QTEST_APPLESS_MAIN(TestFontTables)
#include "test_fonttables.moc"
