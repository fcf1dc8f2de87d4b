/*
 * Checks which stretches of a line emojiRuns takes for emoji, and that emojiFormats gives them the
 * colour face only where it is installed. Runs are compared as short texts of start and length.
 * Fontconfig settles its configuration once for a process, so to try another one the program
 * starts itself again with --formats and a different FONTCONFIG_FILE. main then hands over to
 * reportFormats, and the parent test compares the one line it prints.
 */
#include "measure/emojiruns.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {
// "start:length" of each run, space-separated.
QString describe(const QList<QTextLayout::FormatRange> &runs)
{
    QStringList parts;
    for (const QTextLayout::FormatRange &r : runs)
        parts.append(QStringLiteral("%1:%2").arg(r.start).arg(r.length));
    // No runs give an empty string, which the tables use for "nothing is emoji".
    return parts.join(u' ');
}

// Run in a child process under a fontconfig of its own: the runs given the colour face, and
// whether that face is there.
int reportFormats(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin as it is built; the child
    // then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString line = QString::fromUtf8(argv[2]);
    // The rows of nothingChangesWithoutTheColourFace_data hold this wording exactly, so the two
    // must change together.
    std::printf("formats \"%s\", installed %d\n", qPrintable(describe(emojiFormats(line))),
                int(QFontDatabase::hasFamily(QString::fromLatin1(kColourEmojiFamily))));
    return 0;
}
} // namespace

class TestEmojiRuns : public QObject
{
    Q_OBJECT
private slots:
    // Which stretches of a line are drawn as emoji, each sequence whole.
    void runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("runs");
        const auto u = [](const char32_t *s) { return QString::fromUcs4(s); };
        QTest::newRow("plain text") << u(U"Zorbel 日本 123 ©™") << "";
        // Positions and lengths count UTF-16 units: "a" is unit 0 and U+1F600 fills units 1 and 2.
        QTest::newRow("emoji between letters") << u(U"a\U0001F600b") << "1:2";
        QTest::newRow("emoji by default, text style asked") << u(U"\U0001F600\uFE0E") << "";
        QTest::newRow("text by default") << u(U"\u263A") << "";
        QTest::newRow("text by default, emoji style asked") << u(U"x\u263A\uFE0F") << "1:2";
        QTest::newRow("copyright sign, emoji style") << u(U"\u00A9\uFE0F") << "0:2";
        QTest::newRow("flag") << u(U"\U0001F1EF\U0001F1F5") << "0:4";
        // Neighbouring emoji share one run: four indicators of two units each give "0:8", not "0:4
        // 4:4".
        QTest::newRow("two flags side by side") << u(U"\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8") << "0:8";
        QTest::newRow("lone regional indicator") << u(U"a\U0001F1EF") << "1:2";
        QTest::newRow("keycap") << u(U"1\uFE0F\u20E3") << "0:3";
        QTest::newRow("keycap without the style") << u(U"#\u20E3") << "0:2";
        QTest::newRow("skin tone") << u(U"\U0001F44D\U0001F3FD") << "0:4";
        QTest::newRow("skin tone on a text-default emoji") << u(U"\u261D\U0001F3FB!") << "0:3";
        // Three people of two units each and two joiners of one: 2+1+2+1+2 = 8.
        QTest::newRow("ZWJ family") << u(U"\U0001F469\u200D\U0001F469\u200D\U0001F467") << "0:8";
        QTest::newRow("ZWJ rainbow flag") << u(U"\U0001F3F3\uFE0F\u200D\U0001F308") << "0:6";
        // The man sign is text by default; after the joiner it is drawn as part of the emoji.
        QTest::newRow("ZWJ sequence ending in a text-default character")
            << u(U"\U0001F3C3\u200D\u2642x") << "0:4";
        // The joiner is unit 2, but "x" is nothing it can join, so the run ends before it.
        QTest::newRow("ZWJ at the end is not the emoji's") << u(U"\U0001F469\u200Dx") << "0:2";
        // Seven code points, the black flag, five tag letters and the closing tag, all above
        // U+FFFF and so two units each: 14.
        QTest::newRow("tag sequence: flag of England")
            << u(U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F") << "0:14";
        QTest::newRow("the issue's line") << u(U"\U0001F600\U0001F44D\U0001F1EF\U0001F1F5") << "0:8";
        // Half a pair is no code point, so neither half starts a run.
        QTest::newRow("lone surrogates") << QString::fromUtf16(u"\xD83D a \xDE00") << "";
    }
    void runs()
    {
        QFETCH(QString, text);
        QFETCH(QString, runs);
        QCOMPARE(describe(emojiRuns(text)), runs);
    }

    // Where the colour face is installed, the runs are drawn from it; nothing else is touched.
    void formatsNameTheColourFace()
    {
        const QString line = QString::fromUcs4(U"ab\U0001F600c");
        const QList<QTextLayout::FormatRange> formats = emojiFormats(line);
        // This process uses the system's own fonts, so the test fails where the colour face is
        // missing. A failed comparison returns at once, which keeps first() below from meeting an
        // empty list.
        QCOMPARE(describe(formats), QStringLiteral("2:2"));
        QCOMPARE(formats.first().format.fontFamilies().toStringList(),
                 QStringList{QString::fromLatin1(kColourEmojiFamily)});
        // The family is the only property set; size, weight and the rest still come from the font
        // of the layout.
        QCOMPARE(formats.first().format.properties().size(), 1);
        QVERIFY(emojiFormats(QStringLiteral("abc")).isEmpty());
    }

    // Without the colour face the line is laid out as it always was: no formats at all.
    void nothingChangesWithoutTheColourFace_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("outcome");
        // Shows that the child does find the face under an ordinary configuration, so the empty
        // result in the next row comes from the configuration and not from a broken child.
        QTest::newRow("installed") << "system.conf" << "formats \"2:2\", installed 1";
        QTest::newRow("not installed") << "no-colour-emoji.conf" << "formats \"\", installed 0";
    }
    void nothingChangesWithoutTheColourFace()
    {
        QFETCH(QString, config);
        QFETCH(QString, outcome);
        QProcess child;
        // The child gets this environment in place of the inherited one, so it starts as a full
        // copy with one variable changed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"),
                   QStringLiteral(ZORBEL_TEST_DATA "/fontconfig/") + config);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--formats"), QString::fromUcs4(U"ab\U0001F600c")});
        // Also false when the child could not be started, or is still running after a minute.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), outcome);
    }
};

int main(int argc, char *argv[])
{
    // Decided before any QApplication exists, because reportFormats builds its own after choosing
    // the platform. QTest must not see --formats either, as it is not one of its options.
    if (argc == 3 && std::strcmp(argv[1], "--formats") == 0)
        return reportFormats(argc, argv);
    QApplication app(argc, argv);
    TestEmojiRuns test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_emojiruns.moc"
