// The sweep: for every installed face in four styles and a table of hard lines, under the
// rendering settings the environment gives (FONTCONFIG_FILE, QT_FONT_DPI, QT_SCALE_FACTOR),
// compares (the styles and lines are fitcheck/hardcases.cpp's)
//   fit      the fast fit (the search with the forecast's bounds, through a measuring label as
//            FitMaxFont does) with measuring every size, in boxes spread so that the fits land
//            across 1..200 pt, each at the exact edge of a size and one pixel past it;
//   bounds   the forecast with every size measured;
//   drawn    the measure with the line drawn whole at once into one image (ink bounds together
//            with the line's box), at sampled sizes.
// Each difference is printed on stdout as one line: a command that reproduces it, then what
// differed after a '#'. A summary of what was compared goes to stderr.
// sweep/sweep.sh runs it over the settings; run alone, for example:
//   build-rel/sweep/sweep_fit --face 'DejaVu Serif' --style italic --line 'AW\u00ff' --box 800x300
//   build-rel/sweep/sweep_fit --face 'IPAPMincho' --lines 'marks' # named lines, every box
#include "fit/fitsearch.h"
#include "fitcheck/drawnline.h"
#include "fitcheck/everysize.h"
#include "fitcheck/hardcases.h"
#include "measure/extentforecast.h"
#include "measure/textmeasurer.h"
#include "measure/tntlabel.h"
#include "platform/fontrecord.h"
#include "textbox/tntmemo.h"
#include "bench/platformnotices.h"

#include <QApplication>
#include <QFontDatabase>
#include <QRegularExpression>

#include <array>
#include <cstdio>
#include <cstring>

namespace {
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
        const std::optional<ForecastMiss> miss = forecastMiss(font, *forecast, checked);
        if (!miss)
            return 0;
        report(1, font.name, style, line, QStringLiteral("--size %1").arg(miss->size),
               QStringLiteral("bounds: ") + miss->text());
        return miss->size;
    }

    void checkDrawn(const FontRecord &font, const char *style, const QString &line, int size)
    {
        FontRecord f = font;
        f.setSize(size);
        const QFont qfont = f.toQFont();
        const std::optional<DrawnLine> drawn = drawnWholeWithin(qfont, line, kLargestDrawing);
        if (!drawn) {
            ++m_tally.undrawn;
            return;
        }
        ++m_tally.drawings;
        const QSize measured = TextMeasurer::measure(qfont, line);
        if (measured != drawn->extent())
            report(2, font.name, style, line, QStringLiteral("--size %1").arg(size),
                   QStringLiteral("drawn: size %1 measures %2, drawn whole %3")
                       .arg(size).arg(sizeText(measured), sizeText(drawn->extent())));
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
    for (const HardLine &l : hardLines()) {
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
        for (const FitStyle &style : fitStyles()) {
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
