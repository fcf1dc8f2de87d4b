#include "measure/textmeasurer.h"
#include "platform/fontrecord.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <cmath>

Q_DECLARE_METATYPE(FontRecord)

namespace {
FontRecord styled(const char *face, int size, int style)
{
    FontRecord font = FontRecord::make(QString::fromUtf8(face), -80, SHIFTJIS_CHARSET, clWindowText);
    font.setSize(size);
    font.style = style;
    return font;
}

// The line's box and how far its ink passes it on each side, found by drawing the whole
// line at once into one image with room all around, its origin on a whole pixel.
struct DrawnLine
{
    QSize box;
    QMargins overhang;
};

DrawnLine drawnWhole(const QFont &font, const QString &line)
{
    QTextLayout layout(line, font);
    const QTextLine laidOut = TextMeasurer::layOutLine(layout);
    const QSize box(int(std::ceil(laidOut.naturalTextWidth())), int(std::ceil(laidOut.height())));
    const int room = 2 * box.height();
    QImage image(box.width() + 2 * room, box.height() + 2 * room, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(room, room));
    painter.end();
    int left = image.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != qRgb(255, 255, 255)) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    const QRect ink = top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom)).translated(-room, -room);
    if (ink.isNull())
        return {box, {}};
    return {box, QMargins(qMax(0, -ink.left()), qMax(0, -ink.top()), qMax(0, ink.right() + 1 - box.width()),
                          qMax(0, ink.bottom() + 1 - box.height()))};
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
    }
    void overhangAsDrawnWhole()
    {
        QFETCH(FontRecord, font);
        QFETCH(QString, line);
        const QFont qfont = font.toQFont();
        const DrawnLine drawn = drawnWhole(qfont, line);
        QCOMPARE(TextMeasurer::inkOverhang(qfont, line), drawn.overhang);
        QCOMPARE(TextMeasurer::measure(qfont, line), drawn.box.grownBy(drawn.overhang));
    }

};

QTEST_MAIN(TestTextMeasurer)
#include "test_textmeasurer.moc"
