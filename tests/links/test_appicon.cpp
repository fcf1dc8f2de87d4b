/*
 * Loads the PNG of each size from the ZORBEL_ICONS folder at run time and compares it, pixel by
 * pixel, with what applicationIcon() yields at that size.
 */
#include "links/appicon.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The window icon, compiled in as pixels, is the drawing the PNGs hold, at both sizes.
class TestAppIcon : public QObject
{
    Q_OBJECT
private slots:
    void pixelsAreThePngs_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16;
        QTest::newRow("32") << 32;
    }
    void pixelsAreThePngs()
    {
        QFETCH(int, size);
        const QIcon icon = applicationIcon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        const QImage png(QString::fromUtf8(ZORBEL_ICONS "/zorbel-%1.png").arg(size));
        // A PNG that fails to load is a null image, so it stops here.
        QCOMPARE(png.size(), QSize(size, size));
        // QImage counts images of different formats as unequal, so both sides are first brought to
        // one.
        QCOMPARE(icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
};

QTEST_MAIN(TestAppIcon)
#include "test_appicon.moc"
