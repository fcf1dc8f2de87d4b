#include "app/actionlist.h"
#include "app/tfrm_main.h"
#include "fit/fitmaxfont.h"
#include "fit/fitsearch.h"
#include "fitcheck/drawnline.h"
#include "measure/textmeasurer.h"
#include "measure/tntlabel.h"
#include "textbox/tntmemo.h"

#include "platform/errorbox.h"
#include "platform/textlines.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

Q_DECLARE_METATYPE(FontRecord)

namespace {
const QString kFace = QStringLiteral("IPAPGothic");

FontRecord boxFont(const QString &face)
{
    return FontRecord::make(face, -80, SHIFTJIS_CHARSET, clWindowText);
}

bool fitsAt(const QString &face, int size, const QString &line, QSize box)
{
    FontRecord f = boxFont(face);
    f.setSize(size);
    const QSize e = TextMeasurer::measure(f.toQFont(), line);
    return e.height() < box.height() - kFitMargin && e.width() < box.width() - kFitMargin;
}

// The columns of the box's image that characters [from, to) of its first line take.
QImage columnsOf(const QImage &image, const TTntMemo &box, const QTextLine &line, int from, int to)
{
    const int start = TTntMemo::kInset + box.firstLineShift().x();
    const int left = start + int(line.cursorToX(from));
    const int right = start + int(line.cursorToX(to));
    return image.copy(left, 0, right - left, image.height());
}

// Runs of neighbouring columns that hold a pixel of the colour.
template<typename Colour>
int columnRuns(const QImage &image, Colour isColour)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool hit = false;
        for (int y = 0; y < image.height() && !hit; ++y)
            hit = isColour(QColor(image.pixel(x, y)));
        runs += hit && !inRun;
        inRun = hit;
    }
    return runs;
}

template<typename Colour>
int pixelsOf(const QImage &image, Colour isColour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isColour(QColor(image.pixel(x, y)));
    return count;
}

bool isYellow(const QColor &c)
{
    return c.red() > 200 && c.green() > 150 && c.blue() < 90;
}

bool isRed(const QColor &c)
{
    return c.red() > 150 && c.green() < 70 && c.blue() < 70;
}

FontRecord styled(const QString &face, int style)
{
    FontRecord f = boxFont(face);
    f.style = style;
    return f;
}

// Every pixel the line colours in the box: anything not the box's background.
QRect paintedBounds(const QImage &image)
{
    const QRgb background = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The size of the ink of the line drawn on its own, with room all around.
QSize inkDrawnAlone(const QString &line, const QFont &font)
{
    QTextLayout layout(line, font);
    const QTextLine laidOut = TextMeasurer::layOutLine(layout);
    const int room = int(std::ceil(laidOut.height())) * 2;
    QImage image(int(laidOut.naturalTextWidth()) + 2 * room, 3 * room, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(room, room));
    painter.end();
    return paintedBounds(image).size();
}

QString described(const QRect &r, const QSize &in)
{
    return QStringLiteral("ink %1,%2 %3x%4 in %5x%6")
        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(in.width()).arg(in.height());
}

// The bounding rectangle of every pixel darker than the background.
QRect inkBounds(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
    return ink;
}
} // namespace

// Runs the current row again in a child process whose fontconfig reads the fixture `config`,
// as fontconfig's settings are read once per process; false in that child, where the row
// itself is to run.
bool ranUnderFixture(const QString &config)
{
    const QString fixture = QStringLiteral(ZORBEL_TEST_DATA "/fontconfig/") + config;
    if (qEnvironmentVariable("FONTCONFIG_FILE") == fixture)
        return false;
    QTemporaryDir cache; // the fixture's own font cache
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), fixture);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    child.start(QCoreApplication::applicationFilePath(),
                {function + u':' + QString::fromUtf8(QTest::currentDataTag())});
    const bool finished = child.waitForFinished(600000);
    [&] {
        QVERIFY(finished);
        QCOMPARE(child.exitCode(), 0);
    }();
    return true;
}

class TestFitMaxFont : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Tfrm_Main> window;

    // The window's text box and its fitting action, found by their object names.
    TTntMemo *memText() const { return window->findChild<TTntMemo *>(QStringLiteral("mem_Text")); }
    bool fitByAction() const
    {
        return window->findChild<TAction *>(QStringLiteral("act_MaxFont"))->execute();
    }

    void fit(const QString &text, const QString &face, QSize windowSize)
    {
        window->resize(windowSize);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        memText()->setFontRecord(boxFont(face));
        memText()->setText(text);
        QVERIFY(fitByAction());
    }

    // Fits the line in the window's own size and draws the box as a person sees it.
    QImage fittedBox(const QString &line, const FontRecord &font)
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return {};
        memText()->setFontRecord(font);
        memText()->setText(line);
        if (!fitByAction())
            return {};
        memText()->setCursorWidth(0); // the caret is not the line's ink
        QApplication::processEvents();
        return memText()->grab().toImage();
    }

private slots:
    void initTestCase() { installFaceSubstitutions(); }
    void init() { window = std::make_unique<Tfrm_Main>(StateSteps{}); }
    void cleanup() { window.reset(); }

    void fitsTheLargestSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("Latin word") << "Zorbel" << kFace << QSize(400, 200);
        QTest::newRow("Japanese, wide box") << "こんにちは" << kFace << QSize(900, 300);
        QTest::newRow("mincho by its Windows name") << "見出し" << "ＭＳ Ｐ明朝" << QSize(500, 250);
        QTest::newRow("only the first line counts")
            << "ab\nthis later line is far wider than the box" << kFace << QSize(400, 200);
        QTest::newRow("empty first line: height alone decides") << "\nxyz" << kFace << QSize(300, 150);
        QTest::newRow("glyph missing from the face") << "A😀B" << kFace << QSize(500, 200);
    }
    void fitsTheLargestSize()
    {
        QFETCH(QString, text);
        QFETCH(QString, face);
        QFETCH(QSize, windowSize);
        fit(text, face, windowSize);

        const QSize box = memText()->size();
        const QString line = text.section(u'\n', 0, 0);
        const int size = memText()->fontRecord().size();
        QCOMPARE(window->sizePanelText(), QStringLiteral("Size:%1").arg(size));
        QVERIFY2(size > 0, "a line this short fits at some size");
        QVERIFY(fitsAt(face, size, line, box));
        if (size < kLargestFitSize)
            QVERIFY(!fitsAt(face, size + 1, line, box));
        QCOMPARE(memText()->fontRecord().name, face); // only the height changed
    }

    void everySizeFits()
    {
        fit(QStringLiteral("i"), kFace, QSize(1200, 800));
        QCOMPARE(window->sizePanelText(), QStringLiteral("Size:200"));
        QCOMPARE(memText()->fontRecord().height, -267);
    }

    void nothingFitsInATinyBox()
    {
        window->setMinimumSize(0, 0);
        fit(QStringLiteral("abc"), kFace, QSize(120, 0));
        QVERIFY(memText()->height() <= 12);
        QCOMPARE(window->sizePanelText(), QStringLiteral("Size:0"));
        QCOMPARE(memText()->fontRecord().height, 0);
    }

    void emptyTextChangesNothing()
    {
        window->show();
        memText()->setText(QString());
        const FontRecord before = memText()->fontRecord();
        QVERIFY(fitByAction());
        QVERIFY(memText()->fontRecord().sameAs(before));
        QCOMPARE(window->sizePanelText(), QString());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void tooLongLineLeavesFontAndPanel()
    {
        fit(QStringLiteral("abc"), kFace, QSize(400, 200));
        const QString panel = window->sizePanelText();
        const FontRecord before = memText()->fontRecord();
        memText()->setText(QString(kMaxLineLength + 1, u'x'));
        QString shown;
        setErrorBoxHandler([&](const QString &text) { shown = text; });
        QTest::keyClick(memText(), Qt::Key_Return);
        setErrorBoxHandler({});
        QCOMPARE(shown, QStringLiteral("行が長すぎます."));
        QVERIFY(memText()->fontRecord().sameAs(before));
        QCOMPARE(window->sizePanelText(), panel);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr); // hourglass gone on the error path
    }

    // The margin is the box's whole inset: a fitted line shows whole, unclipped and unscrolled.
    void fittedLineShowsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("width decides") << "Wjgpq|Ayq" << QSize(500, 260);
        QTest::newRow("height decides") << "Wg" << QSize(600, 160);
    }
    void fittedLineShowsWhole()
    {
        QFETCH(QString, text);
        QFETCH(QSize, windowSize);
        fit(text, kFace, windowSize);
        TTntMemo *box = memText();
        box->setCursorWidth(0); // the blinking caret is not the line's ink
        box->moveCursor(QTextCursor::End); // a caret at the end must not scroll the line
        QApplication::processEvents();
        const QImage image = box->grab().toImage();
        const QRect ink = inkBounds(image);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() > 0 && ink.top() > 0 && ink.right() < image.width() - 1
                     && ink.bottom() < image.height() - 1,
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4 in %5x%6")
                                .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                .arg(image.width()).arg(image.height())));
        // Unclipped: the line's own ink is as wide as when drawn alone.
        QImage alone(2000, 600, QImage::Format_RGB32);
        alone.fill(Qt::white);
        QPainter p(&alone);
        p.setFont(box->font());
        p.setPen(Qt::black);
        p.drawText(QPoint(20, 400), text);
        p.end();
        QCOMPARE(ink.width(), inkBounds(alone).width());
    }

    // A line whose ink stays within its advances and its line height fits at the size that
    // box alone gives, and is drawn where it always was: at the box's inset.
    void plainLineKeepsItsSizeAndPlace_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<FontRecord>("font");
        const QString boxFace = QStringLiteral("ＭＳ Ｐ明朝");
        QTest::newRow("Latin, box face") << "Zorbel" << styled(boxFace, 0);
        QTest::newRow("Japanese, box face") << "日本語" << styled(boxFace, 0);
        QTest::newRow("Japanese, box face, bold") << "日本語" << styled(boxFace, fsBold);
        QTest::newRow("Latin, IPAPGothic") << "Zorbel" << styled(kFace, 0);
    }
    void plainLineKeepsItsSizeAndPlace()
    {
        QFETCH(QString, line);
        QFETCH(FontRecord, font);
        const QImage box = fittedBox(line, font);
        QVERIFY(!box.isNull());
        TTntMemo *memo = memText();
        const int advanceBoxFit = searchFit(memo->width(), memo->height(), [&](int n) {
            FontRecord f = font;
            f.setSize(n);
            QTextLayout layout(line, f.toQFont());
            const QTextLine laidOut = TextMeasurer::layOutLine(layout);
            return QSize(int(std::ceil(laidOut.naturalTextWidth())), int(std::ceil(laidOut.height())));
        });
        QCOMPARE(memo->fontRecord().size(), advanceBoxFit);
        QCOMPARE(memo->firstLineShift(), QPoint());

        QImage atInset(box.size(), QImage::Format_RGB32);
        atInset.fill(box.pixel(0, 0));
        QTextLayout layout(line, memo->font());
        TextMeasurer::layOutLine(layout);
        QPainter painter(&atInset);
        painter.setPen(memo->palette().color(QPalette::Text));
        layout.draw(&painter, QPointF(TTntMemo::kInset, TTntMemo::kInset));
        painter.end();
        QCOMPARE(paintedBounds(box), paintedBounds(atInset));
    }

    // Emoji show as the desktop shows them: from the colour face, in colour, with the two
    // regional indicators of a flag drawn as one flag.
    void emojiShowInColour_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("regular") << 0;
        QTest::newRow("bold italic") << (fsBold | fsItalic);
    }
    void emojiShowInColour()
    {
        QFETCH(int, style);
        const QString line = QString::fromUcs4(U"\U0001F600\U0001F44D\U0001F1EF\U0001F1F5");
        TTntMemo *box = memText();
        fit(line, box->fontRecord().name, QSize(600, 260)); // the default face
        FontRecord styledFont = box->fontRecord();
        styledFont.style = style;
        box->setFontRecord(styledFont);
        QVERIFY(fitByAction());
        QVERIFY(box->fontRecord().size() > 20);
        box->setCursorWidth(0);
        QApplication::processEvents();

        const QTextBlock block = box->document()->firstBlock();
        const QTextLine laidOut = block.layout()->lineAt(0);
        for (const QGlyphRun &run : laidOut.glyphRuns())
            QCOMPARE(run.rawFont().familyName(), QStringLiteral("Noto Color Emoji"));
        qsizetype flagGlyphs = 0;
        for (const QGlyphRun &run : laidOut.glyphRuns(4, 4))
            flagGlyphs += run.glyphIndexes().size();
        QCOMPARE(flagGlyphs, 1);

        // The grinning face and the thumb are yellow, and the flag is one red disc: grey
        // glyphs and empty boxes have no colour, two glyphs for the flag no single disc.
        const QImage image = box->grab().toImage();
        const int em = box->fontRecord().size();
        const QImage face = columnsOf(image, *box, laidOut, 0, 2);
        QVERIFY2(pixelsOf(face, isYellow) > em * em / 4, "the grinning face is not yellow");
        const QImage thumb = columnsOf(image, *box, laidOut, 2, 4);
        QVERIFY2(pixelsOf(thumb, isYellow) > em * em / 8, "the thumb is not yellow");
        const QImage flag = columnsOf(image, *box, laidOut, 4, 8);
        QCOMPARE(columnRuns(flag, isRed), 1);
        QVERIFY2(pixelsOf(flag, isRed) > em * em / 8, "the flag has no red disc");
    }

    // Ink left of the line's start (slanted and script faces), above its ascent (stacked marks)
    // or below its descent is fitted and shown inside the box, clear of its edges.
    void fittedInkShowsWhole_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<FontRecord>("font");
        const QString boxFace = QStringLiteral("ＭＳ Ｐ明朝"); // the box's own face
        const QString dejaVu = QStringLiteral("DejaVu Sans");
        const QString vietnamese = QStringLiteral("ẶǺỞỆ");
        const QString marks = QStringLiteral("q\u0323\u0324x\u0301\u0302\u0303"); // below and stacked above
        const QString thai = QStringLiteral("ปู่ที่นี่ฟ้า");
        const struct { const char *name; int style; } styles[] = {
            {"regular", 0}, {"bold", fsBold}, {"italic", fsItalic}, {"bold italic", fsBold | fsItalic}};
        for (const auto &style : styles) {
            const auto row = [&](const char *what, const QString &line, const QString &face) {
                QTest::addRow("%s, %s", what, style.name) << line << styled(face, style.style);
            };
            row("jpg日本, box face", QStringLiteral("jpg日本"), boxFace);
            row("jfffy, Z003", QStringLiteral("jfffy"), QStringLiteral("Z003"));
            row("Vietnamese, DejaVu Sans", vietnamese, dejaVu);
            row("combining marks, DejaVu Sans", marks, dejaVu);
            row("Thai, Garuda", thai, QStringLiteral("Garuda"));
            row("emoji, box face", QString::fromUcs4(U"\U0001F600\U0001F44D\U0001F1EF\U0001F1F5"), boxFace);
        }
    }
    void fittedInkShowsWhole()
    {
        QFETCH(QString, line);
        QFETCH(FontRecord, font);
        const QImage box = fittedBox(line, font);
        QVERIFY(!box.isNull());
        const QRect ink = paintedBounds(box);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() > 0 && ink.top() > 0 && ink.right() < box.width() - 1
                     && ink.bottom() < box.height() - 1,
                 qPrintable(described(ink, box.size())));
        // Nothing of the line is cut: the box shows all the ink the line draws on its own.
        QCOMPARE(ink.size(), inkDrawnAlone(line, memText()->font()));
        // The measured overhang is the box's own: the line moved by it starts its ink at the inset.
        const QMargins overhang = TextMeasurer::inkOverhang(memText()->font(), line);
        if (overhang.left() > 0)
            QCOMPARE(ink.left(), TTntMemo::kInset);
        if (overhang.top() > 0)
            QCOMPARE(ink.top(), TTntMemo::kInset);
    }

    // A slanted line fitted near 160 pt and over: the ink its last glyph draws past the line's end
    // counts, so the fit is the largest size at which the line drawn whole fits.
    // Under hinting that rounds advances and line metrics, the fit through the box is the
    // largest size that fits when every size is measured, in every box whose height (then
    // width) decides among the small sizes, where rounding weighs most.
    void fitsUnderHinting_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("face");
        const QString boxFace = QStringLiteral("ＭＳ Ｐ明朝"), rtl = QStringLiteral("abc مرحبا 123");
        QTest::newRow("medium hinting, the box's face") << "medium-hinting.conf" << "Zorbel" << boxFace;
        QTest::newRow("medium hinting, Arabic between Latin") << "medium-hinting.conf" << rtl << "DejaVu Sans";
        QTest::newRow("full hinting, the box's face") << "full-hinting.conf" << "Zorbel" << boxFace;
        QTest::newRow("full hinting, kerned pairs") << "full-hinting.conf" << "AVAVAVAV To Wa" << "DejaVu Sans";
        // Bands of sizes fontconfig draws otherwise: among the sizes these boxes decide between,
        // in the font's rules and in the request's; and far above them.
        QTest::newRow("full hinting from 10 to 20 pixels") << "full-hinting-10-to-20px.conf" << "Zorbel" << "DejaVu Sans";
        QTest::newRow("full hinting from 10 to 20 pixels, by the request")
            << "full-hinting-request-10-to-20px.conf" << "AVAVAVAV To Wa" << "DejaVu Sans";
        QTest::newRow("full hinting above 100 pixels") << "full-hinting-above-100px.conf" << "Zorbel" << "DejaVu Sans";
    }
    void fitsUnderHinting()
    {
        QFETCH(QString, config);
        QFETCH(QString, line);
        QFETCH(QString, face);
        if (ranUnderFixture(config))
            return;
        TTntMemo memo;
        TTntLabel label;
        QLabel panel;
        memo.setFontRecord(boxFont(face));
        memo.setText(line);
        QList<QSize> boxes;
        for (int height = 12; height <= 90; ++height)
            boxes.append(QSize(4000, height));
        for (int width = 20; width <= 400; width += 3)
            boxes.append(QSize(width, 2000));
        for (const QSize box : boxes) {
            memo.resize(box);
            FitMaxFont(memo, label, panel);
            const int size = memo.fontRecord().size();
            const auto where = [&](const char *what) {
                return QStringLiteral("%1 in %2x%3 %4").arg(size).arg(box.width()).arg(box.height()).arg(what).toUtf8();
            };
            QVERIFY2(size == 0 || fitsAt(face, size, line, box), where("does not fit").constData());
            QVERIFY2(size == kLargestFitSize || !fitsAt(face, size + 1, line, box),
                     where("is not the largest that fits").constData());
        }
    }

    void largeSlantedLineFitsAsDrawnWhole_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<FontRecord>("font");
        QTest::addColumn<QSize>("box");
        const QString boxFace = QStringLiteral("ＭＳ Ｐ明朝");
        QTest::newRow("italic") << "AWjgy日本W" << styled(boxFace, fsItalic) << QSize(1322, 700);
        QTest::newRow("bold italic") << "AWjgy日本W" << styled(boxFace, fsBold | fsItalic) << QSize(1322, 700);
        QTest::newRow("italic, a shorter line") << "AWjgy日W" << styled(boxFace, fsItalic) << QSize(1270, 700);
    }
    void largeSlantedLineFitsAsDrawnWhole()
    {
        QFETCH(QString, line);
        QFETCH(FontRecord, font);
        QFETCH(QSize, box);
        TTntMemo memo;
        TTntLabel label;
        QLabel panel;
        memo.resize(box);
        QCOMPARE(memo.size(), box);
        memo.setFontRecord(font);
        memo.setText(line);
        FitMaxFont(memo, label, panel);
        const int size = memo.fontRecord().size();
        QVERIFY2(size > 150, qPrintable(QStringLiteral("fitted %1").arg(size))); // where the slant counts
        const auto fitsDrawnWhole = [&](int n) {
            FontRecord f = font;
            f.setSize(n);
            const QSize e = drawnWhole(f.toQFont(), line).extent();
            return e.width() < box.width() - kFitMargin && e.height() < box.height() - kFitMargin;
        };
        QVERIFY2(fitsDrawnWhole(size), qPrintable(QStringLiteral("fitted %1, which drawn whole does not fit").arg(size)));
        QVERIFY2(!fitsDrawnWhole(size + 1), qPrintable(QStringLiteral("%1 fits too").arg(size + 1)));
    }
};

QTEST_MAIN(TestFitMaxFont)
#include "test_fitmaxfont.moc"
