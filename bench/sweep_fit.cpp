// The sweep: for every installed face in four styles and a table of hard lines, under the
// rendering settings the environment gives (FONTCONFIG_FILE, QT_FONT_DPI, QT_SCALE_FACTOR),
// compares
//   fit      the fast fit (the search with the forecast's bounds, through a measuring label as
//            FitMaxFont does) with measuring every size, in boxes spread so that the fits land
//            across 1..200 pt, each at the exact edge of a size and one pixel past it;
//   bounds   the forecast with every size measured;
//   drawn    the measure with the line drawn whole at once into one image (ink bounds together
//            with the line's box), at sampled sizes.
// Each difference is printed on stdout as one line: a command that reproduces it, then what
// differed after a '#'. A summary of what was compared goes to stderr.
// bench/sweep.sh runs it over the settings; run alone, for example:
//   build-rel/bench/sweep_fit --face 'DejaVu Serif' --style italic --line 'AW\u00ff' --box 800x300
//   build-rel/bench/sweep_fit --face 'IPAPMincho' --lines 'marks' # named lines, every box
#include "fit/fitsearch.h"
#include "measure/extentforecast.h"
#include "measure/textmeasurer.h"
#include "measure/tntlabel.h"
#include "platform/fontrecord.h"
#include "textbox/tntmemo.h"
#include "tests/support/everysize.h"
#include "bench/platformnotices.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
const struct
{
    const char *name;
    int bits;
} kStyles[] = {{"regular", 0}, {"bold", fsBold}, {"italic", fsItalic}, {"bolditalic", fsBold | fsItalic}};

// Lines that have made or may make the fit inexact; only scripts some installed face covers.
const struct
{
    const char *name;
    const char *text;
} kLines[] = {
    {"latin", "Zorbel"},
    {"marks-latin", "a\u0301\u0302\u0303\u0304\u0308"},
    {"marks-latin-below", "q\u0323\u0324\u0330x\u0301\u0302"},
    {"marks-cjk", "日\u0301\u0302\u0303\u0308本\u0323\u0324"},
    {"marks-precomposed", "ẶǺỞỆ"},
    {"mark-far-along", "xxxxxxxxxxẶ"},
    {"slanted-ink", "AWjgy日本W"},
    {"overhangs", "fff jjj ÿ"},
    {"thai", "ปู่ที่นี่ฟ้า"},
    {"arabic", "مرحبا بالعالم"},
    {"hebrew", "שָׁלוֹם עוֹלָם"},
    {"japanese", "見出しの文字、ｶﾀｶﾅと漢字"},
    {"emoji-flags", "🇯🇵🇺🇸🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
    {"emoji-zwj", "👨\u200D👩\u200D👧\u200D👦👩🏽\u200D💻"},
    {"emoji-skin", "👍🏻👍🏿"},
    {"emoji-keycaps", "1\uFE0F\u20E3#\uFE0F\u20E3"},
    {"emoji-vs", "\u263A\uFE0F\u263A\uFE0E\u2764\uFE0F\u2764\uFE0E"},
    {"emoji-in-text", "A🦊B"},
    {"spaces", "a\u00A0b\u2002c\u2003d\u2009e\u200Af\u3000g\u202Fh\u205Fi\u1680j"},
    {"spaces-trailing", "ab \u3000\u2003"},
    {"spaces-leading", "\u3000  ab"},
    {"zero-width", "a\u200Bb\u200Dc\uFEFFd"},
    {"tabs", "a\tb\t\tc"},
    {"line-separator", "ab\u2028cd"},
    {"paragraph-separator", "ab\u2029cd"},
    {"long-latin", "The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the "
                   "lazy dog. The quick brown fox jumps over the lazy dog. 0123456789"},
    {"long-cjk", "見出しの文字を大きく見せる見出しの文字を大きく見せる見出しの文字を大きく見せる"},
    {"long-kerned", "AVAWAYAVAWAYAVAWAYAVAWAYAVAWAYAVAWAYAVAWAYAVAWAY"},
};

// The fits the boxes aim at (every small size, where hinting and rounding differ most), and
// the sizes the measure is checked against a drawing at.
const int kTargets[] = {1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  12,  13,  14,  15,  16, 17,
                        18, 19, 20, 25, 36, 50, 64, 81, 100, 121, 144, 160, 169, 180, 196, 200};
const int kSampled[] = {1, 3, 7, 12, 19, 24, 33, 48, 64, 65, 96, 128, 160, 171, 185, 200};
// An image for the drawn line no larger than this many pixels; larger sizes are not drawn.
constexpr qint64 kLargestDrawing = 24'000'000;
// More differences than this for a line in a face and style are counted, not printed.
constexpr int kPrintedPerKind = 3;

struct Options
{
    QStringList faces;
    QRegularExpression facesMatching{QStringLiteral(".")};
    QString style;
    QRegularExpression linesMatching{QStringLiteral(".")};
    std::optional<QString> line;
    std::optional<QSize> box;
    std::optional<int> size;
    bool listFaces = false;
};

struct Tally
{
    qint64 cases = 0, fits = 0, forecasts = 0, drawings = 0, undrawn = 0, differences = 0;
};

// The line as a shell argument this program reads back: printable ASCII as is, the rest as
// \uXXXX or \UXXXXXXXX.
QString escaped(const QString &line)
{
    QString out;
    for (const char32_t c : line.toUcs4()) {
        if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\')
            out += QChar(c);
        else if (c <= 0xFFFF)
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
    }
    return out;
}

QString unescaped(const QString &arg)
{
    QString out;
    for (qsizetype i = 0; i < arg.size(); ++i) {
        const int digits = arg.mid(i, 2) == QLatin1String("\\u") ? 4 : arg.mid(i, 2) == QLatin1String("\\U") ? 8 : 0;
        bool ok = false;
        const uint c = digits ? arg.mid(i + 2, digits).toUInt(&ok, 16) : 0;
        if (ok) {
            const char32_t u = c;
            out += QString::fromUcs4(&u, 1);
            i += 1 + digits;
        } else {
            out += arg[i];
        }
    }
    return out;
}

QString quoted(const QString &s)
{
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

// The command that reproduces a finding, with the settings it ran under.
QString commandFor(const char *program, const QString &face, const char *style, const QString &line,
                   const QString &tail)
{
    QString env;
    for (const char *name : {"FONTCONFIG_FILE", "QT_FONT_DPI", "QT_SCALE_FACTOR"}) {
        if (qEnvironmentVariableIsSet(name))
            env += QStringLiteral("%1=%2 ").arg(QLatin1String(name), quoted(qEnvironmentVariable(name)));
    }
    return env + QString::fromLocal8Bit(program) + QStringLiteral(" --face %1 --style %2 --line %3 ")
                                                       .arg(quoted(face), QLatin1String(style), quoted(escaped(line)))
        + tail;
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The line drawn whole into one image, ink and the line's box together; none when the image
// would be too large.
std::optional<QSize> drawnWhole(const QFont &font, const QString &line)
{
    QTextLayout layout(line, font);
    const QTextLine laidOut = TextMeasurer::layOutLine(layout);
    const QRect box(0, 0, int(std::ceil(laidOut.naturalTextWidth())), int(std::ceil(laidOut.height())));
    // Room for every glyph's box, and as far again as it is tall either side for a slant: a
    // glyph wholly outside the image leaves no ink at its edge to ask for more.
    QRectF reach(box);
    for (const QGlyphRun &run : laidOut.glyphRuns()) {
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
            const QRectF glyph = run.rawFont().boundingRect(run.glyphIndexes()[i]).translated(run.positions()[i]);
            reach |= glyph.adjusted(-glyph.height(), 0, glyph.height(), 0);
        }
    }
    const QMarginsF beyond(box.left() - reach.left(), box.top() - reach.top(), reach.right() - box.right(),
                           reach.bottom() - box.bottom());
    const qreal most = qMax(qMax(beyond.left(), beyond.right()), qMax(beyond.top(), beyond.bottom()));
    for (int room = qMax(qMax(16, box.height()), int(std::ceil(most)) + 8);; room *= 2) {
        const QSize canvas = box.size() + QSize(2 * room, 2 * room);
        if (qint64(canvas.width()) * canvas.height() > kLargestDrawing)
            return std::nullopt;
        QImage image(canvas, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            TextMeasurer::settleFaces(laidOut); // what was drawn before leaves no offset
            layout.draw(&painter, QPointF(room, room));
        }
        QRect ink;
        const QRgb white = qRgb(255, 255, 255);
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            int first = 0, last = image.width() - 1;
            while (first <= last && row[first] == white)
                ++first;
            while (last > first && row[last] == white)
                --last;
            if (first <= last)
                ink |= QRect(QPoint(first, y), QPoint(last, y));
        }
        // Ink at the image's edge may go on past it: draw again with more room.
        if (ink.isNull() || QRect(QPoint(), canvas).adjusted(1, 1, -1, -1).contains(ink))
            return (ink.translated(-room, -room) | box).size();
    }
}

// Boxes at the exact edge of each aimed size and one pixel past it, in width and in height.
QList<QSize> spreadBoxes(const Extents &extents, QList<int> targets)
{
    QSize largest;
    for (const QSize e : extents)
        largest = largest.expandedTo(e);
    const QSize roomy = largest + QSize(kFitMargin + 100, kFitMargin + 100);
    QList<QSize> boxes;
    targets.append(QList<int>(std::begin(kTargets), std::end(kTargets)));
    for (const int t : targets) {
        const QSize e = extents[t];
        for (const int past : {0, 1}) {
            for (const QSize box : {QSize(e.width() + kFitMargin + past, roomy.height()),
                                    QSize(roomy.width(), e.height() + kFitMargin + past)}) {
                if (!boxes.contains(box))
                    boxes.append(box);
            }
        }
    }
    return boxes;
}

class Sweep
{
public:
    Sweep(const char *program, const Options &options)
        : m_program(program), m_options(options)
    {
    }

    void run(const QString &face, const char *style, int bits, const QString &text)
    {
        FontRecord font = FontRecord::make(face, -80, SHIFTJIS_CHARSET, clWindowText);
        font.style = bits;
        m_memo.setText(text);
        const QString line = m_memo.lineAsLaidOut(0); // the first line, as the box holds it
        m_printed = {};
        ++m_tally.cases;
        if (m_options.size) {
            Extents one(kLargestFitSize + 1);
            FontRecord sized = font;
            sized.setSize(*m_options.size);
            one[*m_options.size] = TextMeasurer::measure(sized.toQFont(), line);
            checkForecast(font, style, line, one, *m_options.size);
            checkDrawn(font, style, line, *m_options.size);
            return;
        }
        const Extents extents = measureEverySize(font, line);
        // Boxes at the edges of a size the forecast misses too, where the miss may decide.
        QList<int> targets;
        if (const int miss = checkForecast(font, style, line, extents, 0))
            targets = {qMax(miss - 1, kSmallestFitSize), miss};
        const QList<QSize> boxes = m_options.box ? QList<QSize>{*m_options.box} : spreadBoxes(extents, targets);
        for (const QSize box : boxes)
            checkFit(font, style, line, extents, box);
        for (const int n : kSampled)
            checkDrawn(font, style, line, n);
    }

    const Tally &tally() const { return m_tally; }

private:
    void report(int kind, const QString &face, const char *style, const QString &line, const QString &tail,
                const QString &what)
    {
        ++m_tally.differences;
        if (++m_printed[kind] > kPrintedPerKind)
            return;
        std::printf("%s  # %s\n", qPrintable(commandFor(m_program, face, style, line, tail)), qPrintable(what));
        std::fflush(stdout);
    }

    // The fast fit as FitMaxFont finds it, on the label kept across cases as the program keeps it.
    int fastFit(const FontRecord &font, const QString &line, QSize box)
    {
        FontRecord &measuring = m_label.fontRecord();
        measuring.assign(font);
        return searchFit(box.width(), box.height(), m_label.extentBounds(line), [&](int size) {
            measuring.setSize(size);
            return m_label.textExtent(line);
        });
    }

    void checkFit(const FontRecord &font, const char *style, const QString &line, const Extents &extents, QSize box)
    {
        ++m_tally.fits;
        const int every = searchFit(box.width(), box.height(), [&](int n) { return extents[n]; });
        const int fast = fastFit(font, line, box);
        if (fast == every)
            return;
        const int at = qMax(1, qMin(fast, every) + 1); // the size the two disagree on
        report(0, font.name, style, line, QStringLiteral("--box ") + sizeText(box),
               QStringLiteral("fit: fast %1, every size %2 (size %3 measures %4)")
                   .arg(fast).arg(every).arg(at).arg(sizeText(extents[qMin(at, kLargestFitSize)])));
    }

    // Every size's measurement within the forecast's bounds; with `only`, that size alone.
    // The first size missed, or 0.
    int checkForecast(const FontRecord &font, const char *style, const QString &line, const Extents &extents,
                       int only)
    {
        const std::optional<ExtentForecast> forecast = ExtentForecast::make(font, line);
        if (!forecast)
            return 0;
        ++m_tally.forecasts;
        Extents checked = extents;
        if (only) { // sizes other than the one asked for are taken as their bounds allow
            for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
                FontRecord f = font;
                f.setSize(n);
                if (n != only && forecast->at(-f.height))
                    checked[n] = forecast->at(-f.height)->least;
            }
        }
        const std::optional<QString> miss = forecastMiss(font, line, *forecast, checked);
        if (!miss)
            return 0;
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral(" size (\\d+): ")).match(*miss);
        report(1, font.name, style, line, QStringLiteral("--size ") + size.captured(1),
               QStringLiteral("bounds: ") + miss->mid(miss->lastIndexOf(QLatin1String(" size ")) + 1));
        return size.captured(1).toInt();
    }

    void checkDrawn(const FontRecord &font, const char *style, const QString &line, int size)
    {
        FontRecord f = font;
        f.setSize(size);
        const QFont qfont = f.toQFont();
        const std::optional<QSize> drawn = drawnWhole(qfont, line);
        if (!drawn) {
            ++m_tally.undrawn;
            return;
        }
        ++m_tally.drawings;
        const QSize measured = TextMeasurer::measure(qfont, line);
        if (measured != *drawn)
            report(2, font.name, style, line, QStringLiteral("--size %1").arg(size),
                   QStringLiteral("drawn: size %1 measures %2, drawn whole %3")
                       .arg(size).arg(sizeText(measured), sizeText(*drawn)));
    }

    const char *m_program;
    const Options &m_options;
    TTntMemo m_memo;
    TTntLabel m_label;
    std::array<int, 3> m_printed{};
    Tally m_tally;
};

std::optional<QSize> boxOf(const QString &arg)
{
    const QStringList parts = arg.split(QLatin1Char('x'));
    if (parts.size() != 2 || parts[0].toInt() <= 0 || parts[1].toInt() <= 0)
        return std::nullopt;
    return QSize(parts[0].toInt(), parts[1].toInt());
}

bool parse(const QStringList &args, Options &o)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--list-faces")) {
            o.listFaces = true;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString v = args[++i];
        if (a == QLatin1String("--face"))
            o.faces.append(v);
        else if (a == QLatin1String("--faces"))
            o.facesMatching.setPattern(v);
        else if (a == QLatin1String("--style"))
            o.style = v;
        else if (a == QLatin1String("--lines"))
            o.linesMatching.setPattern(v);
        else if (a == QLatin1String("--line"))
            o.line = unescaped(v);
        else if (a == QLatin1String("--box") && (o.box = boxOf(v)))
            continue;
        else if (a == QLatin1String("--size") && v.toInt() >= kSmallestFitSize && v.toInt() <= kLargestFitSize)
            o.size = v.toInt();
        else
            return false;
    }
    return o.facesMatching.isValid() && o.linesMatching.isValid();
}

// The program's own face first: its name is not a family, it is substituted.
QStringList facesOf(const Options &o)
{
    if (!o.faces.isEmpty())
        return o.faces;
    QStringList faces;
    for (const QString &f : QStringList{QStringLiteral("ＭＳ Ｐ明朝")} + QFontDatabase::families()) {
        if (f.contains(o.facesMatching))
            faces.append(f);
    }
    return faces;
}

QList<std::pair<QString, QString>> linesOf(const Options &o)
{
    if (o.line)
        return {{QStringLiteral("given"), *o.line}};
    QList<std::pair<QString, QString>> lines;
    for (const auto &l : kLines) {
        if (QString::fromLatin1(l.name).contains(o.linesMatching))
            lines.append({QString::fromLatin1(l.name), QString::fromUtf8(l.text)});
    }
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropPlatformNotices);
    // Read before QApplication, which would take --style for a widget style.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    int appArgc = 1;
    QApplication app(appArgc, argv);
    installFaceSubstitutions();
    Options options;
    if (!parse(args, options)) {
        std::fprintf(stderr, "usage: sweep_fit [--list-faces] [--face NAME]... [--faces REGEX] [--style "
                             "regular|bold|italic|bolditalic] [--lines REGEX | --line TEXT] [--box WxH | --size N]\n"
                             "TEXT may hold \\uXXXX and \\UXXXXXXXX\n");
        return 2;
    }
    if (options.listFaces) {
        for (const QString &face : facesOf(options))
            std::printf("%s\n", qPrintable(face));
        return 0;
    }
    Sweep sweep(argv[0], options);
    const QStringList faces = facesOf(options);
    const auto lines = linesOf(options);
    for (const QString &face : faces) {
        for (const auto &style : kStyles) {
            if (!options.style.isEmpty() && options.style != QLatin1String(style.name))
                continue;
            for (const auto &line : lines)
                sweep.run(face, style.name, style.bits, line.second);
        }
    }
    const Tally &t = sweep.tally();
    std::fprintf(stderr,
                 "sweep_fit: %lld cases (%lld faces, %lld lines), %lld fits, %lld forecasts, %lld drawings "
                 "(%lld too large to draw), %lld differences\n",
                 t.cases, (long long)faces.size(), (long long)lines.size(), t.fits, t.forecasts, t.drawings,
                 t.undrawn, t.differences);
    return 0;
}
