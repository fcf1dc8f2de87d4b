#include "fitcheck/drawnline.h"

#include "measure/textmeasurer.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

namespace {
// The bounds of everything not white in the image; null when it is all white.
QRect inkOf(const QImage &image)
{
    QRect ink;
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = 0, last = image.width() - 1;
        while (first <= last && row[first] == white)
            ++first;
        while (last > first && row[last] == white)
            --last;
        if (first <= last)
            ink |= QRect(QPoint(first, y), QPoint(last, y));
    }
    return ink;
}
} // namespace

std::optional<DrawnLine> drawnWholeWithin(const QFont &font, const QString &line, qint64 largestImage)
{
    QTextLayout layout(line, font);
    const QTextLine laidOut = TextMeasurer::layOutLine(layout);
    const QRect box(0, 0, int(std::ceil(laidOut.naturalTextWidth())), int(std::ceil(laidOut.height())));
    // Room for every glyph's box, and as far again as it is tall either side for a slant: a
    // glyph wholly outside the image leaves no ink at its edge to ask for more.
    QRectF reach(box);
    for (const QGlyphRun &run : laidOut.glyphRuns()) {
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
            const QRectF glyph = run.rawFont().boundingRect(run.glyphIndexes()[i]).translated(run.positions()[i]);
            reach |= glyph.adjusted(-glyph.height(), 0, glyph.height(), 0);
        }
    }
    const QMarginsF beyond(box.left() - reach.left(), box.top() - reach.top(), reach.right() - box.right(),
                           reach.bottom() - box.bottom());
    const qreal most = qMax(qMax(beyond.left(), beyond.right()), qMax(beyond.top(), beyond.bottom()));
    for (int room = qMax(qMax(16, 2 * box.height()), int(std::ceil(most)) + 8);; room *= 2) {
        const QSize canvas = box.size() + QSize(2 * room, 2 * room);
        if (qint64(canvas.width()) * canvas.height() > largestImage)
            return std::nullopt;
        QImage image(canvas, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            TextMeasurer::settleFaces(laidOut); // what was drawn before leaves no offset
            layout.draw(&painter, QPointF(room, room));
        }
        const QRect ink = inkOf(image);
        if (ink.isNull())
            return DrawnLine{box.size(), {}};
        // Ink at the image's edge may go on past it: draw again with more room.
        if (!QRect(QPoint(), canvas).adjusted(1, 1, -1, -1).contains(ink))
            continue;
        const QRect placed = ink.translated(-room, -room);
        return DrawnLine{box.size(),
                         QMargins(qMax(0, -placed.left()), qMax(0, -placed.top()),
                                  qMax(0, placed.right() + 1 - box.width()), qMax(0, placed.bottom() + 1 - box.height()))};
    }
}
