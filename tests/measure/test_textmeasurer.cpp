#include "fitcheck/drawnline.h"
#include "measure/textmeasurer.h"
#include "platform/fontrecord.h"

#include <QApplication>
#include <QTest>

Q_DECLARE_METATYPE(FontRecord)

namespace {
FontRecord styled(const char *face, int size, int style)
{
    FontRecord font = FontRecord::make(QString::fromUtf8(face), -80, SHIFTJIS_CHARSET, clWindowText);
    font.setSize(size);
    font.style = style;
    return font;
}
} // namespace

class TestTextMeasurer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installFaceSubstitutions(); }

    // The measure finds on every side the ink the line draws when drawn whole at once.
    void overhangAsDrawnWhole_data()
    {
        QTest::addColumn<FontRecord>("font");
        QTest::addColumn<QString>("line");
        const int italic = fsItalic, boldItalic = fsBold | fsItalic;
        // Past the line's end a slanted glyph draws ink right of its upright box; from about
        // 160 pt on, that box ends left of the line's box.
        QTest::newRow("slanted past the end, italic") << styled("ＭＳ Ｐ明朝", 163, italic) << "AWjgy日本W";
        QTest::newRow("slanted past the end, bold italic") << styled("ＭＳ Ｐ明朝", 163, boldItalic) << "AWjgy日本W";
        QTest::newRow("slanted past the end, 184 pt") << styled("ＭＳ Ｐ明朝", 184, italic) << "AWjgy日W";
        QTest::newRow("slanted before the start") << styled("ＭＳ Ｐ明朝", 60, italic) << "jpg日本";
        // Far along a line wider than one strip of the drawing.
        QTest::newRow("mark far along a long line") << styled("DejaVu Sans", 165, 0) << "xxxxxxxxxx\u1EB6";
        // Above and below, drawn from the glyph cache and as outlines.
        QTest::newRow("marks above and below, cached") << styled("DejaVu Sans", 40, 0) << "q\u0323\u0324x\u0301";
        QTest::newRow("marks above and below, outlines") << styled("DejaVu Sans", 180, fsBold) << "q\u0323\u0324x\u0301";
        QTest::newRow("marks below a slanted start") << styled("DejaVu Sans", 60, italic) << "j\u0323\u0323\u0323\u0323x";
        QTest::newRow("colour emoji between letters") << styled("ＭＳ Ｐ明朝", 200, 0) << "A🦊B";
    }
    void overhangAsDrawnWhole()
    {
        QFETCH(FontRecord, font);
        QFETCH(QString, line);
        const QFont qfont = font.toQFont();
        const DrawnLine drawn = drawnWhole(qfont, line);
        QCOMPARE(TextMeasurer::inkOverhang(qfont, line), drawn.overhang);
        QCOMPARE(TextMeasurer::inkBeforeAndAbove(qfont, line), QPoint(drawn.overhang.left(), drawn.overhang.top()));
        QCOMPARE(TextMeasurer::measure(qfont, line), drawn.extent());
    }

};

QTEST_MAIN(TestTextMeasurer)
#include "test_textmeasurer.moc"
