#include "fit/fitmaxfont.h"
#include "fit/fitsearch.h"
#include "measure/extentforecast.h"
#include "measure/textmeasurer.h"
#include "measure/tntlabel.h"
#include "textbox/tntmemo.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "everysize.h"

namespace {
const struct
{
    const char *name;
    int bits;
} kStyles[] = {{"regular", 0}, {"bold", fsBold}, {"italic", fsItalic}, {"bold italic", fsBold | fsItalic}};

// Faces setup installs (scripts/setup.sh), chosen for what the forecast must get right: the
// text box's own face as typed, sans and serif with kerning, CJK, a real italic, a script
// face, a variable face whose kerning varies, Type 1 faces, a bitmap and a colour face that
// must fall back to measuring every size, and a fixture of one regular style (Qt emboldens
// and slants it itself) with a mark of zero advance whose ink lies past its origin.
const char *const kFaces[] = {
    "ＭＳ Ｐ明朝", "IPAPGothic", "IPAMincho", "DejaVu Sans", "DejaVu Serif", "Nimbus Roman",
    "P052", "Z003", "Inter", "Terminus", "Noto Color Emoji", "Zorbel Marks",
};

const struct
{
    const char *name;
    const char *text;
} kLines[] = {
    {"Latin", "Zorbel"},
    {"kerning pairs", "AV To Wa"},
    {"CJK", "見出しの文字"},
    {"mixed", "見出し 2026 Zorbel"},
    {"falls back to another face", "A☃ʘB"},
    {"falls back to colour emoji", "A🦊B"},
    {"emoji: a face, a thumb and a flag, in colour", "😀👍🇯🇵"},
    {"trailing blanks", "ab  "},
    {"single character", "f"},
    {"long line", "The quick brown fox jumps over the lazy dog; 0123456789 AVAWAY ffi fl 見出し"},
    // Rounding of each kerned pair adds up only over many of them.
    {"long kerned line", "AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV"},
    // Qt adds no overhang after a trailing whitespace character, even one with ink.
    {"ends in a whitespace with ink", "abc\u1680"},
    // A mark of zero advance, drawn by another face than its base.
    {"ends in a mark of its own", "見出し字\u0336"},
    {"ends in a mark past its origin", "見出し字\u0315"},
};

// Lines whose ink passes their advances or their line height, each in a face that draws it so,
// fitted in every style.
const struct
{
    const char *name;
    const char *face;
    const char *text;
} kInkLines[] = {
    {"descenders left of the start", "ＭＳ Ｐ明朝", "jpg日本"},
    {"script face", "Z003", "jfffy"},
    {"stacked marks", "DejaVu Sans", "ẶǺỞỆ"},
    {"Thai marks", "Garuda", "ปู่ที่นี่ฟ้า"},
    {"combining marks", "DejaVu Sans", "q\u0323\u0324x\u0301\u0302\u0303"},
    // No GPOS: HarfBuzz stacks the marks from hinted, whole-pixel glyph extents.
    {"marks stacked by HarfBuzz's fallback", "ＭＳ Ｐ明朝", "a\u0301\u0302\u0303\u0304\u0308"},
    {"marks stacked by HarfBuzz's fallback", "ＭＳ Ｐゴシック", "a\u0301\u0302\u0303\u0304\u0308"},
    // The first line ends at a line or paragraph separator; what follows is not drawn.
    {"line separator", "DejaVu Serif", "Wolf fjord\u2028AVAVAVAVAVAVAVAV"},
    {"paragraph separator", "ＭＳ Ｐ明朝", "見出しjg\u2029見出し見出し見出し"},
    {"line separator after a slanted letter", "Z003", "fjf\u2028x"},
};

// With ZORBEL_FORECAST_PAIRS set (the sanitizer build, which looks for memory faults and not
// for wrong sizes) only the rows where face + style + line is a multiple of the number of
// styles: every face still meets every line and every style, and every style every line. The
// whole table runs in the normal build.
bool inPart(int face, int style, int line)
{
    static const bool pairs = qEnvironmentVariableIsSet("ZORBEL_FORECAST_PAIRS");
    return !pairs || (face + style + line) % int(std::size(kStyles)) == 0;
}

// With ZORBEL_FORECAST_SHARD=k/n, the k-th of n shares of the rows, dealt out in turn, so that
// CTest runs the table on every core (tests/measure.cmake): the shares together are the table.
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
    else if (const std::optional<QString> miss =
                 forecastMiss(face, line, *forecast, measureEverySize(face, line)))
        std::printf("%s\n", qPrintable(*miss));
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

    // A face missing from the table would be replaced by another without a word. Qt names a
    // family found under several foundries with the foundry: "Z003 [UKWN]".
    void tableFacesAreInstalled()
    {
        const QStringList installed = QFontDatabase::families();
        for (const char *face : kFaces) {
            const QString family = QFontInfo(QFont(QString::fromUtf8(face))).family();
            const bool named = face == kFaces[0] || family.section(QStringLiteral(" ["), 0, 0) == QString::fromUtf8(face);
            QVERIFY2(named && installed.contains(family),
                     qPrintable(QString::fromUtf8(face) + QStringLiteral(" is not installed (scripts/setup.sh)")));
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
        for (int f = 0; f < int(std::size(kFaces)); ++f) {
            for (int s = 0; s < int(std::size(kStyles)); ++s) {
                for (int l = 0; l < int(std::size(kLines)); ++l) {
                    if (inPart(f, s, l) && shard.takesNext())
                        QTest::addRow("%s %s, %s", kFaces[f], kStyles[s].name, kLines[l].name)
                            << QString::fromUtf8(kFaces[f]) << kStyles[s].bits << QString::fromUtf8(kLines[l].text);
                }
            }
        }
        for (const auto &line : kInkLines) {
            for (const auto &style : kStyles) {
                if (shard.takesNext())
                    QTest::addRow("%s %s, %s", line.face, style.name, line.name)
                        << QString::fromUtf8(line.face) << style.bits << QString::fromUtf8(line.text);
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
            const std::optional<QString> miss = forecastMiss(font, line, *forecast, extents);
            QVERIFY2(!miss, qPrintable(miss.value_or(QString())));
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

        QTest::newRow("outline face") << "IPAPGothic" << "Zorbel" << "IPAPGothic" << true;
        QTest::newRow("tab: stops at whole pixels") << "IPAPGothic" << "a\tb" << "IPAPGothic" << false;
        QTest::newRow("inline object") << "IPAPGothic" << "a\uFFFCb" << "IPAPGothic" << false;
        // One colour strike, which Qt scales to every size but its own.
        QTest::newRow("colour bitmap fallback for a missing glyph")
            << "IPAPGothic" << "A🦊B" << "Noto Color Emoji" << true;
        QTest::newRow("emoji given the colour face") << "DejaVu Sans" << "a😀b" << "Noto Color Emoji" << true;
        QTest::newRow("bitmap face") << "Terminus" << "Zorbel" << "Terminus" << false;
        QTest::newRow("Type 1 face: no SFNT tables, as Qt's box engine")
            << "Nimbus Roman" << "Zorbel" << "Nimbus Roman" << false;
        QTest::newRow("variable face, kerning by variation indices") << "Inter" << "AV To Wa" << "Inter" << true;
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
        FontRecord font = faceRecord(QStringLiteral("IPAPGothic"));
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
        QTest::newRow("system settings") << "system.conf" << "DejaVu Serif" << mixed << "holds" << 0;
        // Hinted advances, rounded to whole pixels by FreeType's TrueType interpreter.
        QTest::newRow("full hinting") << "full-hinting.conf" << "DejaVu Serif" << mixed << "holds" << 0;
        QTest::newRow("full hinting, the box's face") << "full-hinting.conf" << "IPAPMincho" << mixed << "holds" << 0;
        QTest::newRow("full hinting, the box's gothic face")
            << "full-hinting.conf" << "IPAPGothic" << mixed << "holds" << 0;
        QTest::newRow("medium hinting, the box's face") << "medium-hinting.conf" << "IPAPMincho" << mixed << "holds" << 0;
        QTest::newRow("medium hinting, the box's gothic face")
            << "medium-hinting.conf" << "IPAPGothic" << mixed << "holds" << 0;
        // Below 64 pixels Qt emboldens the box's face for bold, and its hinted advances grow.
        QTest::newRow("full hinting, the box's face in bold")
            << "full-hinting.conf" << "IPAPMincho" << mixed << "holds" << int(fsBold);
        QTest::newRow("full hinting, the box's face in bold italic")
            << "full-hinting.conf" << "IPAPGothic" << mixed << "holds" << int(fsBold | fsItalic);
        // Sizes drawn otherwise than the reference size are measured, and the rest bounded.
        QTest::newRow("full hinting below 12 pixels")
            << "full-hinting-below-12px.conf" << "DejaVu Serif" << mixed << "holds" << 0;
        QTest::newRow("full hinting from 10 to 20 pixels")
            << "full-hinting-10-to-20px.conf" << "DejaVu Serif" << mixed << "holds" << 0;
        QTest::newRow("full hinting from 10 to 20 pixels, the box's face")
            << "full-hinting-10-to-20px.conf" << "IPAPMincho" << "Zorbel" << "holds" << 0;
        QTest::newRow("full hinting above 100 pixels")
            << "full-hinting-above-100px.conf" << "DejaVu Serif" << mixed << "holds" << 0;
        QTest::newRow("no hinting") << "no-hinting.conf" << "IPAPMincho" << mixed << "holds" << 0;
        QTest::newRow("no antialiasing: outlines hinted fully")
            << "no-antialiasing.conf" << "DejaVu Serif" << mixed << "holds" << 0;
        // One narrow letter: the tiny sizes, where full hinting moves it most, decide.
        QTest::newRow("no antialiasing, one letter") << "no-antialiasing.conf" << "DejaVu Sans" << "z" << "holds" << 0;
        QTest::newRow("a family with bitmap and outline fonts")
            << "bitmap-named-as-outline.conf" << "DejaVu Serif" << "Zorbel" << "none" << 0;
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
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), outcome);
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
