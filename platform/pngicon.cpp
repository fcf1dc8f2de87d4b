/*
 * Decodes the file with the PNG reader alone, whatever its suffix, and touches the icon only once
 * an image exists.
 */
#include "platform/pngicon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

bool addPngFile(QIcon &icon, const QString &fileName)
{
    QImageReader reader(fileName, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    icon.addPixmap(QPixmap::fromImage(image));
    return true;
}
