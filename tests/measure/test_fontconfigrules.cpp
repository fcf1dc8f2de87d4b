/*
 * Checks how the rules in fontconfig's files split font sizes into bands, so that sizes the rules
 * treat alike can share a key. Rule text goes through parseConfigRules() and then
 * sizeTestsDeciding() for a given FaceTraits, and describe() turns the outcome into a short string
 * that a data row can hold. SizeBands is tested apart from parsing, on hand-written lists of
 * SizeTest. The later tests ask the installed fontconfig itself: its default point sizes, the
 * files it loaded, and fixture rules appended to the system's. The system's rules differ between
 * machines, so no fixed numbers are expected of them alone.
 */
#include "measure/fontconfigrules.h"

#include <QFile>
#include <QTest>
#include <fontconfig/fontconfig.h>

// Which sizes fontconfig's rules can tell apart: the numbers a rule that changes how a face is
// drawn compares a size with, or none where a size reaches such a rule any other way.
class TestFontconfigRules : public QObject
{
    Q_OBJECT

    static QByteArray config(const char *rules)
    {
        // The XML comment holds a match tag on purpose: each case built here also checks that the
        // parser skips comments, since reading that tag as markup would open a rule that is never
        // closed.
        return QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                          "<!-- a comment with <match> in it -->\n<fontconfig>\n")
            + rules + "\n</fontconfig>\n";
    }

    // "px<7.5 pt>=9": the numbers in pixels (px) and points (pt), in the order found; "none".
    static QString describe(const std::optional<SizeTests> &deciding)
    {
        // No value means the sizes cannot be put into bands. That differs from a value with no
        // tests, which means one band for all sizes and gives an empty text below.
        if (!deciding)
            return QStringLiteral("none");
        QStringList parts;
        // A test is written as its unit and number, such as "px 7.5"; the direction of the
        // comparison is not shown. A whole double prints without decimals, so 10.0 becomes "px
        // 10".
        for (const SizeTest &t : deciding->tests)
            parts.append(QStringLiteral("%1 %2").arg(t.points ? "pt" : "px").arg(t.value));
        if (deciding->inRequest)
            parts.append(QStringLiteral("in request"));
        return parts.join(QStringLiteral(", "));
    }

private slots:
    void sizeTests_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<QString>("expected");
        // This rule is reused by later rows, alone or after other rules. Neither its family test
        // nor its edit names a compare or a mode, so it also relies on fontconfig's defaults, eq
        // and assign.
        const char *unhintSmall = R"(<match target="font"><test name="family"><string>DejaVu Sans</string></test>
            <test compare="less" name="pixelsize"><double>7.5</double></test>
            <edit name="hinting"><bool>false</bool></edit></match>)";
        // Fontconfig's own bitmap scaling (10-scale-bitmap-fonts.conf), in short.
        const char *bitmapScaling = R"(<match target="font"><test name="outline" compare="eq"><bool>false</bool></test>
            <edit name="pixelsizefixupfactor" mode="assign"><divide><name target="pattern">pixelsize</name>
            <name target="font">pixelsize</name></divide></edit></match>
            <match target="font"><test name="outline" compare="eq"><bool>false</bool></test>
            <test name="pixelsizefixupfactor" compare="not_eq"><double>1.0</double></test>
            <edit name="matrix" mode="assign"><times><name>matrix</name><matrix><name>pixelsizefixupfactor</name>
            <double>0</double><double>0</double><name>pixelsizefixupfactor</name></matrix></times></edit>
            <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit></match>)";

        QTest::newRow("no rule by size: one band") << config(R"(<match target="font">
            <edit name="hintstyle" mode="assign"><const>hintslight</const></edit></match>)") << true << "";
        QTest::newRow("a pixel size in the font's rules") << config(unhintSmall) << true << "px 7.5";
        // The rule holds from 10 to 20 inclusive, and one number is a double, the other an int.
        // Just the numbers are reported: as SizeBands keeps a size equal to a number apart from
        // its neighbours, less and less_eq need not be told apart.
        QTest::newRow("a band between two numbers") << config(R"(<match target="font">
            <test name="pixelsize" compare="more_eq"><double>10</double></test>
            <test name="pixelsize" compare="less_eq"><int>20</int></test>
            <edit name="hintstyle" mode="assign"><const>hintfull</const></edit></match>)") << true << "px 10, px 20";
        QTest::newRow("a point size in the font's rules") << config(R"(<match target="font">
            <test name="size" compare="less"><double>9</double></test>
            <edit name="antialias"><bool>false</bool></edit></match>)") << true << "pt 9";
        // A match without a target applies to the pattern, that is, to the request. The number is
        // still found, and the flag for the request is reported beside it.
        QTest::newRow("a pixel size in the request's rules") << config(R"(<match>
            <test name="pixelsize" compare="less"><double>12</double></test>
            <edit name="hintstyle"><const>hintfull</const></edit></match>)") << true << "px 12, in request";
        // Qt's request names no point size: fontconfig fills it in after the request's rules.
        QTest::newRow("a point size in the request's rules runs alike") << config(R"(<match target="pattern">
            <test name="family"><string>Titr</string></test><test name="size" compare="more_eq"><double>24</double></test>
            <edit name="family" mode="prepend"><string>Titr Large</string></edit></match>)" "\n" R"(<match target="font">
            <test name="family"><string>Titr Large</string></test><edit name="hinting"><bool>false</bool></edit></match>)")
                                                                 << true << "";
        // The first rule touches no hinting, but the second tests the embolden it sets. The
        // dependency has to be followed backwards from hinting to embolden to pixelsize to find
        // the 12.
        QTest::newRow("a size decides what decides hinting") << config(R"(<match target="font">
            <test name="pixelsize" compare="less"><double>12</double></test>
            <edit name="embolden"><bool>true</bool></edit></match>
            <match target="font"><test name="embolden"><bool>true</bool></test>
            <edit name="hinting"><bool>false</bool></edit></match>)") << true << "px 12";
        // The same first rule as above without the one that reads embolden: nothing leads from it
        // to hinting, so its 12 must not split the sizes.
        QTest::newRow("a size far from the settings does not count") << config(R"(<match target="font">
            <test name="pixelsize" compare="less"><double>12</double></test>
            <edit name="embolden"><bool>true</bool></edit></match>)") << true << "";
        // The scaling rules divide by a pixel size in an expression, which would give "none" if
        // they counted. Their test for outline being false rules them out here, which leaves the
        // 7.5 of the rule after them.
        QTest::newRow("bitmap scaling never runs for an outline font")
            << config(QByteArray(bitmapScaling) + unhintSmall) << true << "px 7.5";
        // With outline false the scaling rules do apply, but they edit pixelsizefixupfactor,
        // matrix and size. None of these feeds the later rule's pixelsize test or its hinting
        // edit, so the answer stays 7.5.
        QTest::newRow("bitmap scaling changes no setting of a colour strike")
            << config(QByteArray(bitmapScaling) + unhintSmall) << false << "px 7.5";
        // Scan rules run when fontconfig reads a font file, before there is a request with a size
        // to compare.
        QTest::newRow("scanning rules do not count") << config(R"(<match target="scan">
            <test name="pixelsize" compare="less"><double>12</double></test>
            <edit name="hinting"><bool>false</bool></edit></match>)") << true << "";

        // The size picks the hintstyle inside an edit, not through a test, so no number is taken
        // from it even though 12 is written there.
        QTest::newRow("a size in an expression") << config(R"(<match target="font"><edit name="hintstyle">
            <if><less><name>pixelsize</name><double>12</double></less><const>hintfull</const><const>hintslight</const></if>
            </edit></match>)") << true << "none";
        // The limit is the value of dpi, not a number in the rule, so there is no fixed place to
        // split the sizes.
        QTest::newRow("a size against another object") << config(R"(<match target="font">
            <test name="pixelsize" compare="less"><name>dpi</name></test>
            <edit name="hinting"><bool>false</bool></edit></match>)") << true << "none";
        // Here foo is twice the pixel size, so "foo less than 24" amounts to a pixel size below
        // 12. That sum is not worked out; the answer is "none".
        QTest::newRow("a size through another object's expression") << config(R"(<match target="font">
            <edit name="foo"><times><name>pixelsize</name><double>2</double></times></edit></match>
            <match target="font"><test name="foo" compare="less"><double>24</double></test>
            <edit name="hinting"><bool>false</bool></edit></match>)") << true << "none";
        // Order matters: pixelsize becomes 30 before the second rule compares it with 7.5, so that
        // test no longer sees the size asked for. The first rule being limited to one family does
        // not change the answer.
        QTest::newRow("a rule changes the size another reads") << config(R"(<match target="font">
            <test name="family"><string>X</string></test><edit name="pixelsize"><double>30</double></edit></match>)"
                                                                         "\n" + QByteArray(unhintSmall))
                                                                << true << "none";
        // Points depend on the resolution: 9 points are 9.375 pixels at 75 dpi but 12 pixels at
        // 96. Once a rule edits dpi, a number in points can no longer be placed among the pixel
        // sizes.
        QTest::newRow("the resolution changed before a point size is read") << config(R"(<match>
            <edit name="dpi"><double>96</double></edit></match><match target="font">
            <test name="size" compare="less"><double>9</double></test>
            <edit name="antialias"><bool>false</bool></edit></match>)") << true << "none";
        QTest::newRow("a size compared with a range") << config(R"(<match target="font">
            <test name="pixelsize" compare="less"><range><int>1</int><int>9</int></range></test>
            <edit name="hinting"><bool>false</bool></edit></match>)") << true << "none";
        QTest::newRow("CDATA is not read") << config("<match target=\"font\"><test name=\"family\"><string><![CDATA[a<b]]>"
                                                     "</string></test><edit name=\"hinting\"><bool>false</bool></edit></match>")
                                           << true << "none";
        // This text skips config(), whose closing lines would follow the unfinished tag; here the
        // input simply ends inside it.
        QTest::newRow("a tag left open") << QByteArray("<fontconfig><match target=\"font\"><test name=\"pixelsize\"")
                                         << true << "none";
    }
    void sizeTests()
    {
        QFETCH(QByteArray, rules);
        QFETCH(bool, outline);
        const std::optional<QList<ConfigRule>> parsed = parseConfigRules(rules);
        // "none" stands both for text that does not parse and for rules that give no bands, so a
        // row expecting it does not say which step gave up.
        const QString found = parsed ? describe(sizeTestsDeciding(*parsed, FaceTraits{outline, outline})) : "none";
        QTEST(found, "expected");
    }

    // Sizes on the same side of every number share a key, sizes across one do not.
    void sizeBands_data()
    {
        QTest::addColumn<QList<SizeTest>>("tests");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("other");
        QTest::addColumn<bool>("alike");
        // The first member of a SizeTest says whether its number is in points, the second is the
        // number. The sizes passed to keyAt() are in pixels in either case.
        const QList<SizeTest> small{{false, 7.5}}, band{{false, 10}, {false, 20}}, points{{true, 9}};
        QTest::newRow("both below a number") << small << 1 << 7 << true;
        QTest::newRow("across a number") << small << 7 << 8 << false;
        QTest::newRow("both above, far apart") << small << 8 << 2047 << true;
        // With 9 and 10 apart, and 10 and 11 apart in the next row, a size equal to a number has a
        // key of its own. This is what lets the tests drop the kind of comparison.
        QTest::newRow("at a number and below it") << band << 9 << 10 << false;
        QTest::newRow("at a number and above it") << band << 10 << 11 << false;
        QTest::newRow("inside a band") << band << 11 << 19 << true;
        // A rule for 10 to 20 would leave 5 and 25 alike, yet their keys differ: a key tells where
        // a size lies among the numbers, not what the rules make of it.
        QTest::newRow("below and above a band") << band << 5 << 25 << false;
        // 9 points are 9.375 pixels at fontconfig's 75 dpi.
        QTest::newRow("across a number in points") << points << 9 << 10 << false;
        QTest::newRow("no numbers") << QList<SizeTest>() << 1 << 2047 << true;
    }
    void sizeBands()
    {
        QFETCH(QList<SizeTest>, tests);
        QFETCH(int, size);
        QFETCH(int, other);
        const SizeBands bands(tests);
        QTEST(bands.keyAt(size) == bands.keyAt(other), "alike");
    }

    // The point size fontconfig's defaults give every pixel size a fit asks about, and the
    // reference sizes above them, taken from FcDefaultSubstitute itself.
    void pointSizeAsFontconfigs()
    {
        for (int pixels = 1; pixels <= 2047; ++pixels) {
            FcPattern *pattern = FcPatternCreate();
            FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
            // Fills in the missing point size from the pixel size at the default 75 dpi: 12 pixels
            // give 12 * 72 / 75 = 11.52 points.
            FcDefaultSubstitute(pattern);
            double points = 0;
            const bool found = FcPatternGetDouble(pattern, FC_SIZE, 0, &points) == FcResultMatch;
            // The pattern is released before the checks, because a failing QVERIFY returns from
            // the function at once and would leak it. The point size has already been copied out.
            FcPatternDestroy(pattern);
            QVERIFY(found);
            QCOMPARE(fontconfigPointSize(pixels), points);
        }
    }

    // The files fontconfig loaded on this system, and their text.
    static QList<QPair<QString, QByteArray>> loadedFiles()
    {
        QList<QPair<QString, QByteArray>> files;
        for (const QString &name : loadedConfigFiles()) {
            QFile file(name);
            // A file that cannot be opened keeps its entry, with empty text, so its name is still
            // there for the checks.
            files.append({name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
        }
        return files;
    }

    // Joins the rules in the order the files are listed, which matters because an earlier edit can
    // change what a later test reads. A file that does not parse adds nothing here;
    // readsTheSystemsFiles() is where that fails. QTest does not run this as a test, since it
    // returns a value.
    static QList<ConfigRule> systemRules()
    {
        QList<ConfigRule> rules;
        for (const auto &[name, text] : loadedFiles())
            rules += parseConfigRules(text).value_or(QList<ConfigRule>());
        return rules;
    }

    // Every file fontconfig loaded on this system is read, and its rules with it.
    void readsTheSystemsFiles()
    {
        int rules = 0;
        const QList<QPair<QString, QByteArray>> files = loadedFiles();
        for (const auto &[name, text] : files) {
            const std::optional<QList<ConfigRule>> parsed = parseConfigRules(text);
            QVERIFY2(parsed, qPrintable(name));
            // One rule is expected for each opening match tag in the raw text, so a rule the
            // parser dropped without giving up shows as a difference in count.
            QCOMPARE(parsed->size(), text.count("<match"));
            rules += parsed->size();
        }
        // Without this the test would pass with no files listed, as the loop would check nothing.
        QVERIFY(!files.isEmpty() && rules > 0);
        // The system's own rules leave the sizes of an outline font, and of a colour strike,
        // to bands (on Debian, DejaVu's and Vera's small sizes unhinted).
        QVERIFY(sizeTestsDeciding(systemRules(), FaceTraits{true, true}));
        QVERIFY(sizeTestsDeciding(systemRules(), FaceTraits{false, true}));
    }

    // The tests' fontconfig files on top of the system's: the numbers each adds.
    void fixtureBands_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("added");
        QTest::newRow("full hinting everywhere") << "full-hinting.conf" << "";
        QTest::newRow("full hinting from 10 to 20 pixels") << "full-hinting-10-to-20px.conf" << "px 10, px 20";
        QTest::newRow("the same, by the request's rules")
            << "full-hinting-request-10-to-20px.conf" << "px 10, px 20, in request";
        QTest::newRow("full hinting above 100 pixels") << "full-hinting-above-100px.conf" << "px 100";
    }
    void fixtureBands()
    {
        QFETCH(QString, fixture);
        // ZORBEL_TEST_DATA is joined to the path at compile time, so the build has to define it as
        // a string literal.
        QFile file(QStringLiteral(ZORBEL_TEST_DATA "/fontconfig/") + fixture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<QList<ConfigRule>> own = parseConfigRules(file.readAll());
        QVERIFY(own);
        const QList<ConfigRule> system = systemRules();
        // The system's answer is taken first as the baseline. The fixture's rules then go after
        // the system's, so they act on whatever those have set.
        const std::optional<SizeTests> before = sizeTestsDeciding(system, FaceTraits{});
        std::optional<SizeTests> after = sizeTestsDeciding(system + *own, FaceTraits{});
        QVERIFY(before && after);
        // Takes away one equal entry per system test and leaves the rest in order, so what remains
        // is what the fixture added. The request flag is not subtracted: rows without "in request"
        // rely on the system's rules not setting it.
        for (const SizeTest &t : before->tests)
            after->tests.removeOne(t);
        QTEST(describe(after), "added");
    }
};

// The class is defined in a .cpp file, so its moc output is included below, after the definition
// it needs. No application object is created, so the tests must not rely on one.
QTEST_APPLESS_MAIN(TestFontconfigRules)
#include "test_fontconfigrules.moc"
