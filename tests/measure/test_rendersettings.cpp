#include "measure/fonttables.h"
#include "measure/rendersettings.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>
#include <QTest>
#include <fontconfig/fontconfig.h>

namespace {
// The file fontconfig lists a face of this PostScript name in, to load the face from it
// directly; empty where it lists none.
QString fileOf(const char *postScriptName)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8 *>(postScriptName));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    FcChar8 *name = nullptr;
    const QString file = fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &name) == FcResultMatch
        ? QFile::decodeName(reinterpret_cast<const char *>(name))
        : QString();
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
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
        // Outline faces, the text box's face, a colour strike.
        for (const char *name : {"DejaVuSans", "DejaVuSerif-Bold", "IPAPMincho", "NotoColorEmoji"})
            QTest::newRow(name) << fileOf(name) << QByteArray(name);
        QTest::newRow("application font without a name of its own")
            << QStringLiteral(ZORBEL_TEST_DATA "/fonts/zorbel-marks.ttf") << QByteArray();
    }
    void faceIsTheFileDrawnFrom()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, name);
        QVERIFY2(QFileInfo::exists(file), "a face of the table is not installed (scripts/setup.sh)");
        const QRawFont font(file, 20);
        QVERIFY(font.isValid());
        QCOMPARE(QFileInfo(RenderSettings(font).fontFile()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
        QCOMPARE(postScriptName(font).value_or(QByteArray()), name);
    }
};

QTEST_MAIN(TestRenderSettings)
#include "test_rendersettings.moc"
