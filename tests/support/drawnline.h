#pragma once

// The line drawn whole at once, the reference the measure with ink is checked against.

#include "measure/textmeasurer.h"

#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QSize>
#include <QTextLayout>
#include <cmath>

// The line's box and how far its ink passes it on each side.
struct DrawnLine
{
    QSize box;
    QMargins overhang;

    QSize extent() const { return box.grownBy(overhang); }
};

// The line laid out as the text box lays it out and drawn whole into one image with room all
// around, its origin on a whole pixel: no glyph lies near the image's edge.
inline DrawnLine drawnWhole(const QFont &font, const QString &line)
{
    QTextLayout layout(line, font);
    const QTextLine laidOut = TextMeasurer::layOutLine(layout);
    const QSize box(int(std::ceil(laidOut.naturalTextWidth())), int(std::ceil(laidOut.height())));
    const int room = 2 * box.height();
    QImage image(box.width() + 2 * room, box.height() + 2 * room, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    TextMeasurer::settleFaces(laidOut);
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
    if (top < 0)
        return {box, {}};
    const QRect ink = QRect(QPoint(left, top), QPoint(right, bottom)).translated(-room, -room);
    return {box, QMargins(qMax(0, -ink.left()), qMax(0, -ink.top()), qMax(0, ink.right() + 1 - box.width()),
                          qMax(0, ink.bottom() + 1 - box.height()))};
}
