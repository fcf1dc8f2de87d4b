#include "measure/fonttables.h"
#include "measure/rendersettings.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>
#include <QTest>
#include <fontconfig/fontconfig.h>

namespace {
// A file fontconfig lists for the family and style, to load the face from it directly.
QString fileOf(const QString &family, const char *style)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(style));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern *font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    QString file;
    FcChar8 *name = nullptr;
    if (font && FcPatternGetString(font, FC_FILE, 0, &name) == FcResultMatch)
        file = QFile::decodeName(reinterpret_cast<const char *>(name));
    if (font)
        FcPatternDestroy(font);
    return file;
}
} // namespace

class TestRenderSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(ZORBEL_TEST_DATA "/fonts/zorbel-marks.ttf")) >= 0);
    }

    // The settings are asked of the file the face is drawn from, whichever way it is found.
    void faceIsTheFileDrawnFrom_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("name"); // its PostScript name, empty where it has none
        QTest::newRow("outline face") << fileOf(QStringLiteral("DejaVu Sans"), "Book") << QByteArray("DejaVuSans");
        QTest::newRow("outline face, bold italic")
            << fileOf(QStringLiteral("DejaVu Serif"), "Bold Italic") << QByteArray("DejaVuSerif-BoldItalic");
        QTest::newRow("the text box's face") << fileOf(QStringLiteral("IPAPMincho"), "Regular") << QByteArray("IPAPMincho");
        QTest::newRow("colour strike") << fileOf(QStringLiteral("Noto Color Emoji"), "Regular") << QByteArray("NotoColorEmoji");
        // Its roman and italic files both list a face of this name: found by matching instead.
        QTest::newRow("variable font, its name listed twice") << fileOf(QStringLiteral("Inter"), "Regular") << QByteArray("Inter");
        QTest::newRow("application font without a name of its own")
            << QStringLiteral(ZORBEL_TEST_DATA "/fonts/zorbel-marks.ttf") << QByteArray();
    }
    void faceIsTheFileDrawnFrom()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, name);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file + QStringLiteral(" is not installed (scripts/setup.sh)")));
        const QRawFont font(file, 20);
        QVERIFY(font.isValid());
        QCOMPARE(QFileInfo(RenderSettings(font).fontFile()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
        QCOMPARE(postScriptName(font).value_or(QByteArray()), name);
    }
};

QTEST_MAIN(TestRenderSettings)
#include "test_rendersettings.moc"
