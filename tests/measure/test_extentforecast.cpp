#include "fit/fitmaxfont.h"
#include "fit/fitsearch.h"
#include "fitcheck/everysize.h"
#include "fitcheck/hardcases.h"
#include "measure/extentforecast.h"
#include "measure/textmeasurer.h"
#include "measure/tntlabel.h"
#include "textbox/tntmemo.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The family of the installed font whose file's name matches `file`, a regular expression;
// among several, the first by path. Empty where none does.
QString familyOfFile(const QString &file)
{
    static const QMap<QString, QString> familyByPath = [] {
        QMap<QString, QString> families;
        FcPattern *any = FcPatternCreate();
        FcObjectSet *asked = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
        if (FcFontSet *fonts = FcFontList(nullptr, any, asked)) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcChar8 *path = nullptr;
                FcChar8 *family = nullptr; // the first of its names, as Qt lists it
                if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch
                    && FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                    families.insert(QFile::decodeName(reinterpret_cast<const char *>(path)),
                                    QString::fromUtf8(reinterpret_cast<const char *>(family)));
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(asked);
        FcPatternDestroy(any);
        return families;
    }();
    const QRegularExpression name(QRegularExpression::anchoredPattern(file));
    for (auto it = familyByPath.cbegin(); it != familyByPath.cend(); ++it) {
        if (name.match(QFileInfo(it.key()).fileName()).hasMatch())
            return it.value();
    }
    return {};
}

// A face of the tables: as a person types it, or, for a face setup installs
// (scripts/setup.sh), by its file. A release may rename a family (Debian 13 names Inter
// "Inter Variable"), but the file still says which face it is.
struct Face
{
    const char *typed = nullptr;
    const char *file = nullptr;

    QString family() const { return typed ? QString::fromUtf8(typed) : familyOfFile(QString::fromUtf8(file)); }
    // The family, or where none is installed the file, to name a row by.
    QString name() const
    {
        const QString f = family();
        return f.isEmpty() ? QString::fromUtf8(file) : f;
    }
};

constexpr Face typedAs(const char *family)
{
    return {family, nullptr};
}

constexpr Face byFile(const char *file)
{
    return {nullptr, file};
}

const Face kBoxFace = typedAs("ＭＳ Ｐ明朝"); // the text box's own face, by its Windows name
const Face kBoxGothic = typedAs("ＭＳ Ｐゴシック");
const Face kFixture = typedAs("Zorbel Marks"); // tests/data/fonts, added at the start
const Face kGothic = byFile(R"(ipagp\.ttf)");  // IPAPGothic
const Face kMincho = byFile(R"(ipamp\.ttf)");  // IPAPMincho
const Face kMonoMincho = byFile(R"(ipam\.ttf)"); // IPAMincho
const Face kSans = byFile(R"(DejaVuSans\.ttf)"); // with kerning, and marks on marks placed by GPOS
const Face kSerif = byFile(R"(DejaVuSerif\.ttf)");
const Face kType1 = byFile(R"(NimbusRoman-Regular\.t1)");
const Face kType1Serif = byFile(R"(P052-Roman\.t1)");
const Face kScript = byFile(R"(Z003-MediumItalic\.t1)");
// Debian 12 has Inter.var.ttf, Debian 13 InterVariable.ttf: TrueType without instructions.
const Face kVariable = byFile(R"(Inter(\.var|Variable)\.ttf)");
const Face kBitmap = byFile(R"(terminus-normal\.otb)");
const Face kColour = byFile(R"(NotoColorEmoji\.ttf)");
const Face kThai = byFile(R"(Garuda\.ttf)");

// Faces chosen for what the forecast must get right: the text box's own face as typed, sans
// and serif with kerning, CJK, a real italic, a script face, a variable face whose kerning
// varies, Type 1 faces, a bitmap and a colour face that must fall back to measuring every
// size, and a fixture of one regular style (Qt emboldens and slants it itself) with a mark of
// zero advance whose ink lies past its origin, and a whitespace character whose box passes
// its ink.
const Face kFaces[] = {
    kBoxFace, kGothic, kMonoMincho, kSans, kSerif, kType1,
    kType1Serif, kScript, kVariable, kBitmap, kColour, kFixture,
};

// Lines of every kind (fitcheck/hardcases.cpp), fitted in every face of kFaces.
const char *const kLines[] = {
    "latin", "kerning-pairs", "cjk", "mixed", "fallback-face", "emoji-in-text", "emoji-face-thumb-flag",
    "blanks-trailing", "single", "long-mixed", "long-kerned-pairs", "ends-in-inked-space", "ends-in-mark",
    "ends-in-mark-past-origin",
};

// Lines whose ink passes their advances or their line height, each in a face that draws it so,
// fitted in every style.
const struct
{
    Face face;
    const char *line;
} kInkLines[] = {
    {kBoxFace, "descenders"}, // left of the start
    {kScript, "script-ink"},
    {kSans, "marks-precomposed"},
    {kThai, "thai"},
    {kSans, "marks-combining"},
    // No GPOS: HarfBuzz stacks the marks from hinted, whole-pixel glyph extents.
    {kBoxFace, "marks-latin"},
    {kBoxGothic, "marks-latin"},
    {kSerif, "line-separator-kerned"},
    {kBoxFace, "paragraph-separator-cjk"},
    {kScript, "line-separator-slanted"},
};

// With ZORBEL_FORECAST_PAIRS set (the sanitizer build, which looks for memory faults and not
// for wrong sizes) only the rows where face + style + line is a multiple of the number of
// styles: every face still meets every line and every style, and every style every line. The
// whole table runs in the normal build.
bool inPart(int face, int style, int line)
{
    static const bool pairs = qEnvironmentVariableIsSet("ZORBEL_FORECAST_PAIRS");
    return !pairs || (face + style + line) % int(fitStyles().size()) == 0;
}

// With ZORBEL_FORECAST_SHARD=k/n, the k-th of n shares of the rows, dealt out in turn, so that
// CTest runs the table on every core (tests/measure/CMakeLists.txt): the shares together are the table.
class Shard
{
public:
    Shard()
    {
        const QStringList kn = qEnvironmentVariable("ZORBEL_FORECAST_SHARD").split(u'/');
        if (kn.size() == 2 && kn[1].toInt() > 0) {
            m_count = kn[1].toInt();
            m_index = kn[0].toInt();
        }
    }
    bool takesNext() { return m_row++ % m_count == m_index; }

private:
    int m_count = 1;
    int m_index = 0;
    int m_row = 0;
};

FontRecord faceRecord(const QString &face, int style = 0)
{
    FontRecord font = FontRecord::make(face, -80, SHIFTJIS_CHARSET, clWindowText);
    font.style = style;
    return font;
}

int fitByMeasuringEverySize(QSize box, const Extents &extents)
{
    return searchFit(box.width(), box.height(), [&](int n) { return extents[n]; });
}

struct Box
{
    const char *name;
    QSize size;
};

// A box where the height decides, one where the width does, one where nothing fits and
// one where every size does; the first two end near size 100.
QList<Box> boxesFor(const Extents &extents)
{
    QSize largest;
    for (const QSize e : extents)
        largest = largest.expandedTo(e);
    const QSize room = largest + QSize(kFitMargin + 1, kFitMargin + 1);
    const QSize at100 = extents[100] + QSize(kFitMargin + 1, kFitMargin + 1);
    return {{"height decides", QSize(room.width(), at100.height())},
            {"width decides", QSize(at100.width(), room.height())},
            {"nothing fits", QSize(room.width(), kFitMargin)},
            {"every size fits", room}};
}

QStringList familiesDrawing(const QFont &font, const QString &line)
{
    QTextLayout layout(line, font);
    QStringList families;
    for (const QGlyphRun &run : TextMeasurer::layOutLine(layout).glyphRuns())
        families.append(run.rawFont().familyName());
    return families;
}

// Run in a child process under a fontconfig of its own: "none" when no forecast is made,
// "holds" when it holds every measurement, else what it missed.
int reportForecast(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const FontRecord face = faceRecord(QString::fromUtf8(argv[2]), std::atoi(argv[4]));
    const QString line = QString::fromUtf8(argv[3]);
    const std::optional<ExtentForecast> forecast = ExtentForecast::make(face, line);
    if (!forecast)
        std::printf("none\n");
    else if (const std::optional<ForecastMiss> miss = forecastMiss(face, *forecast, measureEverySize(face, line)))
        std::printf("%s\n", qPrintable(describeMiss(face, line, *miss)));
    else
        std::printf("holds\n");
    return 0;
}
} // namespace

class TestExtentForecast : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(ZORBEL_TEST_DATA "/fonts/zorbel-marks.ttf")) >= 0);
    }

    // A face missing from the tables would be replaced by another without a word. Qt names a
    // family found under several foundries with the foundry: "Z003 [UKWN]". The box's faces
    // by their Windows names are substituted.
    void tableFacesAreInstalled()
    {
        const QStringList installed = QFontDatabase::families();
        QList<Face> faces(std::begin(kFaces), std::end(kFaces));
        for (const auto &line : kInkLines)
            faces.append(line.face);
        for (const Face &face : faces) {
            const QString family = face.family();
            const QString drawnBy = QFontInfo(QFont(family)).family();
            const bool named = !family.isEmpty()
                && (!QFont::substitutes(family).isEmpty() || drawnBy.section(QStringLiteral(" ["), 0, 0) == family);
            QVERIFY2(named && installed.contains(drawnBy),
                     qPrintable(face.name() + QStringLiteral(" is not installed (scripts/setup.sh)")));
        }
    }

    // A fixed table of faces in every style, over lines of every kind and four boxes: the fit
    // that measures only what its bounds leave open gives what measuring every size gives.
    // (bench_fit does the same over every installed family.)
    void fitsAsMeasuringEverySize_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        Shard shard;
        const auto styles = fitStyles();
        for (int f = 0; f < int(std::size(kFaces)); ++f) {
            for (int s = 0; s < int(styles.size()); ++s) {
                for (int l = 0; l < int(std::size(kLines)); ++l) {
                    if (inPart(f, s, l) && shard.takesNext())
                        QTest::addRow("%s %s, %s", qPrintable(kFaces[f].name()), styles[s].name, kLines[l])
                            << kFaces[f].family() << styles[s].bits << hardLine(kLines[l]);
                }
            }
        }
        for (const auto &line : kInkLines) {
            for (const FitStyle &style : styles) {
                if (shard.takesNext())
                    QTest::addRow("%s %s, %s", qPrintable(line.face.name()), style.name, line.line)
                        << line.face.family() << style.bits << hardLine(line.line);
            }
        }
    }
    void fitsAsMeasuringEverySize()
    {
        QFETCH(QString, face);
        QFETCH(int, style);
        QFETCH(QString, text);
        TTntMemo memo;
        memo.setText(text);
        const QString line = memo.lineAsLaidOut(0); // the separators held as objects
        const FontRecord font = faceRecord(face, style);
        const Extents extents = measureEverySize(font, line);
        if (const std::optional<ExtentForecast> forecast = ExtentForecast::make(font, line)) {
            const std::optional<ForecastMiss> miss = forecastMiss(font, *forecast, extents);
            QVERIFY2(!miss, qPrintable(miss ? describeMiss(font, line, *miss) : QString()));
        }

        TTntLabel label; // nothing measured yet: the first fit in this face
        QLabel panel;
        for (const Box &box : boxesFor(extents)) {
            memo.resize(box.size);
            QCOMPARE(memo.size(), box.size);
            memo.setFontRecord(font);
            FitMaxFont(memo, label, panel);
            QVERIFY2(memo.fontRecord().size() == fitByMeasuringEverySize(box.size, extents),
                     qPrintable(QStringLiteral("%1: fitted %2, measuring every size %3")
                                    .arg(box.name)
                                    .arg(memo.fontRecord().size())
                                    .arg(fitByMeasuringEverySize(box.size, extents))));
            if (qstrcmp(box.name, "nothing fits") == 0)
                QCOMPARE(memo.fontRecord().size(), 0);
            if (qstrcmp(box.name, "every size fits") == 0)
                QCOMPARE(memo.fontRecord().size(), kLargestFitSize);
        }
    }

    // Where the bounds cannot be trusted no forecast is made, and every size is measured.
    void forecastOnlyWhereItHolds_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("drawnBy"); // a family the line must be drawn with
        QTest::addColumn<bool>("forecast");

        const QString gothic = kGothic.family();
        const QString colour = kColour.family();
        QTest::newRow("outline face") << gothic << "Zorbel" << gothic << true;
        QTest::newRow("tab: stops at whole pixels") << gothic << "a\tb" << gothic << false;
        QTest::newRow("inline object") << gothic << "a\uFFFCb" << gothic << false;
        // One colour strike, which Qt scales to every size.
        QTest::newRow("colour bitmap fallback for a missing glyph")
            << gothic << "A🦊B" << colour << true;
        QTest::newRow("emoji given the colour face") << kSans.family() << "a😀b" << colour << true;
        QTest::newRow("bitmap face") << kBitmap.family() << "Zorbel" << kBitmap.family() << false;
        QTest::newRow("Type 1 face: no SFNT tables, as Qt's box engine")
            << kType1.family() << "Zorbel" << kType1.family() << false;
        QTest::newRow("variable face, kerning by variation indices")
            << kVariable.family() << "AV To Wa" << kVariable.family() << true;
    }
    void forecastOnlyWhereItHolds()
    {
        QFETCH(QString, face);
        QFETCH(QString, line);
        QFETCH(QString, drawnBy);
        QFETCH(bool, forecast);
        const FontRecord font = faceRecord(face);
        QVERIFY2(familiesDrawing(font.toQFont(), line).contains(drawnBy),
                 qPrintable(drawnBy + QStringLiteral(" is not installed (scripts/setup.sh)")));
        QCOMPARE(ExtentForecast::make(font, line).has_value(), forecast);
    }

    // A tab advances to the next stop, a multiple of 80 pixels whatever the font's size: a
    // line's width then does not grow in a straight line with the size, and no forecast is made.
    void tabStopsDoNotGrowWithTheFont()
    {
        const QString line = QStringLiteral("a\tb");
        FontRecord font = faceRecord(kGothic.family());
        font.setSize(1);
        const int smallest = TextMeasurer::measure(font.toQFont(), line).width();
        font.setSize(4);
        const int larger = TextMeasurer::measure(font.toQFont(), line).width();
        QVERIFY2(smallest >= 80, qPrintable(QString::number(smallest)));
        QVERIFY2(larger < 2 * smallest, qPrintable(QString::number(larger))); // four times the size
        QVERIFY(!ExtentForecast::make(font, line));
    }

    // Fontconfig settles hinting and antialiasing per engine, so per size: sizes drawn otherwise
    // than the reference size are measured, and where a forecast is made it holds.
    void fontconfigSettings_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("style");

        const QString mixed = QStringLiteral("Wolf fjord AV To 見出し");
        const QString serif = kSerif.family(), mincho = kMincho.family(), gothic = kGothic.family();
        QTest::newRow("system settings") << "system.conf" << serif << mixed << "holds" << 0;
        // Hinted advances, rounded to whole pixels by FreeType's TrueType interpreter.
        QTest::newRow("full hinting") << "full-hinting.conf" << serif << mixed << "holds" << 0;
        // A TrueType face without instructions is hinted by FreeType's autohinter, which may move
        // an advance further than rounding it: Inter's "m" is near two pixels narrower at 8 px.
        // Measuring every size or bounds that hold are both right; a miss is not.
        QTest::newRow("full hinting, a face without instructions")
            << "full-hinting.conf" << kVariable.family() << QStringLiteral("m").repeated(32) << "holds or none" << 0;
        // Without sub-pixel positions Qt rounds each advance once more after kerning: a kerned
        // glyph strays a whole pixel, which only many pairs show.
        const QString kerned = QStringLiteral("AV").repeated(10);
        QTest::newRow("full hinting, kerned pairs") << "full-hinting.conf" << kSans.family() << kerned << "holds" << 0;
        QTest::newRow("medium hinting, kerned pairs, serif")
            << "medium-hinting.conf" << kSerif.family() << kerned << "holds" << 0;
        QTest::newRow("full hinting, the box's face") << "full-hinting.conf" << mincho << mixed << "holds" << 0;
        QTest::newRow("full hinting, the box's gothic face")
            << "full-hinting.conf" << gothic << mixed << "holds" << 0;
        QTest::newRow("medium hinting, the box's face") << "medium-hinting.conf" << mincho << mixed << "holds" << 0;
        QTest::newRow("medium hinting, the box's gothic face")
            << "medium-hinting.conf" << gothic << mixed << "holds" << 0;
        // Below 64 pixels Qt emboldens the box's face for bold, and its hinted advances grow.
        QTest::newRow("full hinting, the box's face in bold")
            << "full-hinting.conf" << mincho << mixed << "holds" << int(fsBold);
        QTest::newRow("full hinting, the box's face in bold italic")
            << "full-hinting.conf" << gothic << mixed << "holds" << int(fsBold | fsItalic);
        // Sizes drawn otherwise than the reference size are measured, and the rest bounded.
        QTest::newRow("full hinting below 12 pixels")
            << "full-hinting-below-12px.conf" << serif << mixed << "holds" << 0;
        QTest::newRow("full hinting from 10 to 20 pixels")
            << "full-hinting-10-to-20px.conf" << serif << mixed << "holds" << 0;
        QTest::newRow("full hinting from 10 to 20 pixels, the box's face")
            << "full-hinting-10-to-20px.conf" << mincho << "Zorbel" << "holds" << 0;
        QTest::newRow("full hinting above 100 pixels")
            << "full-hinting-above-100px.conf" << serif << mixed << "holds" << 0;
        QTest::newRow("full hinting from 10 to 20 pixels, by the request's rules")
            << "full-hinting-request-10-to-20px.conf" << serif << mixed << "holds" << 0;
        QTest::newRow("no hinting") << "no-hinting.conf" << mincho << mixed << "holds" << 0;
        QTest::newRow("no antialiasing: outlines hinted fully")
            << "no-antialiasing.conf" << serif << mixed << "holds" << 0;
        // One narrow letter: the tiny sizes, where full hinting moves it most, decide.
        QTest::newRow("no antialiasing, one letter") << "no-antialiasing.conf" << kSans.family() << "z" << "holds" << 0;
        QTest::newRow("a family with bitmap and outline fonts")
            << "bitmap-named-as-outline.conf" << serif << "Zorbel" << "none" << 0;
    }
    void fontconfigSettings()
    {
        QFETCH(QString, config);
        QFETCH(QString, face);
        QFETCH(QString, line);
        QFETCH(QString, outcome);
        QFETCH(int, style);
        QTemporaryDir cache; // for a configuration that needs its own font cache
        QVERIFY(cache.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"),
                   QStringLiteral(ZORBEL_TEST_DATA "/fontconfig/") + config);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--forecast"), face, line, QString::number(style)});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitCode(), 0);
        const QString reported = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        QVERIFY2(outcome.split(QStringLiteral(" or ")).contains(reported), qPrintable(reported));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 5 && std::strcmp(argv[1], "--forecast") == 0)
        return reportForecast(argc, argv);
    QApplication app(argc, argv);
    installFaceSubstitutions(); // the box's own face by its Windows name
    TestExtentForecast test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_extentforecast.moc"
