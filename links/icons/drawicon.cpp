// Draws the application icon at every size the program and the desktop use:
//   drawicon OUTDIR  writes OUTDIR/zorbel-16.png ... OUTDIR/zorbel-256.png
// The picture: a white text box on a blue tile, filled by one large "Z", with arrows at
// its corners on the larger sizes: a line of text grown to the size of its box.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

// The letter on a unit square, as one outline; t is the bars' thickness.
QPolygonF letterIn(const QRectF &r, qreal t)
{
    const QPointF unit[] = {
        {0, 0}, {1, 0}, {1, t}, {0.38, 1 - t}, {1, 1 - t},
        {1, 1}, {0, 1}, {0, 1 - t}, {0.62, t}, {0, t},
    };
    QPolygonF poly;
    for (const QPointF &p : unit)
        poly << QPointF(r.left() + p.x() * r.width(), r.top() + p.y() * r.height());
    return poly;
}

// A small arrow head pointing out of the box's corner (dx, dy are ±1).
QPolygonF cornerArrow(const QPointF &corner, int dx, int dy, qreal len)
{
    return QPolygonF({corner, corner - QPointF(dx * len, 0), corner - QPointF(0, dy * len)});
}

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    const qreal s = size;
    const bool small = size < 32;

    // The tile.
    QLinearGradient tile(0, 0, 0, s);
    tile.setColorAt(0, QColor(0x3A, 0x7B, 0xE0));
    tile.setColorAt(1, QColor(0x1A, 0x47, 0x9C));
    p.setBrush(tile);
    const qreal radius = s * 0.18;
    p.drawRoundedRect(QRectF(0, 0, s, s).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // The text box.
    const qreal inset = small ? s * 0.125 : s * 0.16;
    const QRectF box = QRectF(0, 0, s, s).adjusted(inset, inset, -inset, -inset);
    p.setBrush(QColor(0xFA, 0xFA, 0xF6));
    p.drawRoundedRect(box, s * 0.04, s * 0.04);

    // The letter, as large as the box allows with a small margin. At 16 pixels the bars
    // fall on whole pixels, so they stay sharp.
    const qreal margin = small ? s * 0.125 : s * 0.09;
    p.setBrush(QColor(0x1E, 0x24, 0x30));
    p.drawPolygon(letterIn(box.adjusted(margin, margin, -margin, -margin), small ? 0.25 : 0.22));

    if (size >= 48) {
        p.setBrush(QColor(0xF2, 0x8C, 0x28));
        const qreal len = s * 0.11;
        const qreal out = s * 0.035;
        p.drawPolygon(cornerArrow(box.topLeft() - QPointF(out, out), -1, -1, len));
        p.drawPolygon(cornerArrow(box.topRight() + QPointF(out, -out), 1, -1, len));
        p.drawPolygon(cornerArrow(box.bottomLeft() + QPointF(-out, out), -1, 1, len));
        p.drawPolygon(cornerArrow(box.bottomRight() + QPointF(out, out), 1, 1, len));
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: drawicon OUTDIR\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (const int size : kSizes) {
        const QString path = dir.filePath(QStringLiteral("zorbel-%1.png").arg(size));
        if (!drawIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "drawicon: cannot write \"%s\"\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
