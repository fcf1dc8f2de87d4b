#include "links/appicon.h"

#include <QImage>
#include <QPixmap>

namespace {
#include "links/icons/zorbel-pixels.inc"

// The image over the pixels, which stay where they are compiled.
QPixmap pixmapOf(const quint32 *pixels, int size)
{
    const QImage image(reinterpret_cast<const uchar *>(pixels), size, size, size * 4,
                       QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}
} // namespace

// The pixels as data: decoding the PNGs would load libpng's code at every start.
QIcon applicationIcon()
{
    QIcon icon;
    icon.addPixmap(pixmapOf(kIcon16, 16));
    icon.addPixmap(pixmapOf(kIcon32, 32));
    return icon;
}
