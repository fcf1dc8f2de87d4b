#include "platform/pngicon.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// A PNG file is added as the image it holds; a file that does not read as PNG adds nothing.
class TestPngIcon : public QObject
{
    Q_OBJECT
private slots:
    void addedWhole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("a PNG") << u":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-16.png"_s
                               << QList<QSize>{QSize(16, 10)};
        QTest::newRow("no such file") << u":/no/such.png"_s << QList<QSize>{};
        QTest::newRow("text by a PNG's name") << QString::fromUtf8(ZORBEL_TEST_DATA "/not-a-png.png")
                                              << QList<QSize>{};
    }
    void addedWhole()
    {
        QFETCH(QString, file);
        QFETCH(QList<QSize>, sizes);
        QIcon icon;
        QCOMPARE(addPngFile(icon, file), !sizes.isEmpty());
        QCOMPARE(icon.availableSizes(), sizes);
    }
};

QTEST_MAIN(TestPngIcon)
#include "test_pngicon.moc"
