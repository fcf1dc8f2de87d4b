// Fitting the largest size in its worst case: a short line in a box where all 200 sizes fit.
// Side by side in one run:
//   PlainLoop       a fresh font at every size, measured without any cache;
//   RepeatedFit     FitMaxFont again on the same line and font (Enter pressed twice);
//   RepeatedAction  the same through the main window's act_MaxFont;
//   NewLineFit      FitMaxFont on a line not measured before, in a font that has been;
//   FreshFontFit    FitMaxFont with the label's measurements and fonts dropped first;
// and, printed before the benchmarks, the first fit in this fresh process, then the first fit
// in faces this process has not used yet beside the plain loop in such faces.
// Before timing, FitMaxFont is checked against the plain loop in every installed family and
// style over a table of lines and boxes, its forecast against every size measured; any
// difference ends the run with a message and exit code 1.
// Goals: a repeated fit in 0.05 ms or less; the first fit, in a fresh process or in a face new
// to a running one, at least 15 times faster than the plain loop there.
//
// From the checkout:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORBEL_TESTS=OFF
//   cmake --build build-bench --target bench_fit
//   build-bench/bench/bench_fit
//   build-bench/bench/bench_fit --first-fit-only   # the fresh-process figure alone
//   build-bench/bench/bench_fit --first-plain-only # the plain loop, cold, alone
//   bench/fit_first.sh build-bench 15              # the two above alternated, with medians
// Both fresh-process figures fit "Zorbel", or the line given with --line TEXT.
// Qt keeps a font's glyph source alive while any QFont holds it, and the measurer holds its
// fonts; so within one process the plain loop below runs against warm fonts too, and the
// cold comparison is the two fresh-process figures, or the faces new to the process.
#include "app/actionlist.h"
#include "app/tfrm_main.h"
#include "fit/fitmaxfont.h"
#include "fit/fitsearch.h"
#include "fitcheck/everysize.h"
#include "fitcheck/hardcases.h"
#include "measure/extentforecast.h"
#include "platform/fontrecord.h"
#include "measure/textmeasurer.h"
#include "measure/tntlabel.h"
#include "textbox/tntmemo.h"
#include "bench/platformnotices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontDatabase>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {
// Big enough for the tallest and widest line below at size 200.
constexpr QSize kHugeBox(3000, 1200);
const QString kBoxFace = QStringLiteral("ＭＳ Ｐ明朝"); // the text box's own face
constexpr int kBoxFontHeight = -80;

// Every installed family in each of fitcheck's styles, and the text box's own face, over
// fitcheck's hard lines and a text whose later line is wider than any box but not fitted.
QStringList textsToCheck()
{
    QStringList texts;
    for (const HardLine &line : hardLines())
        texts.append(QString::fromUtf8(line.text));
    texts.append(QStringLiteral("ab\nthis later line is far wider than any of the boxes, but it is not fitted"));
    return texts;
}

// Small, medium, tall and narrow (the width decides, so a bolder face fits smaller), huge.
const QSize kBoxes[] = {{40, 20}, {400, 200}, {300, 1000}, kHugeBox};

FontRecord fontOf(const QString &face, int style = 0)
{
    FontRecord font = FontRecord::make(face, kBoxFontHeight, SHIFTJIS_CHARSET, clWindowText);
    font.style = style;
    return font;
}

QStringList facesToCheck()
{
    QStringList faces{kBoxFace};
    faces += QFontDatabase::families();
    return faces;
}

// The search written out without the program's help: sizes upwards, the first that does not
// fit ends it; the comparisons are the fitting's.
int plainSearch(QSize box, const std::function<QSize(int)> &measure)
{
    for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
        const QSize extent = measure(n);
        if (extent.height() >= box.height() - kFitMargin || extent.width() >= box.width() - kFitMargin)
            return n - 1;
    }
    return kLargestFitSize;
}

// The plain loop as it stands: every size gets a font of its own and is measured afresh.
int plainLoopFit(const FontRecord &boxFont, const QString &line, QSize box)
{
    return plainSearch(box, [&](int n) {
        FontRecord font = boxFont;
        font.setSize(n);
        return TextMeasurer::measure(font.toQFont(), line);
    });
}

// The program's fitting on a text box, a measuring label and a size panel of its own.
struct FitBench
{
    TTntMemo memo;
    TTntLabel label;
    QLabel panel;

    void prepare(const FontRecord &font, const QString &text, QSize box)
    {
        memo.resize(box);
        memo.setFontRecord(font);
        memo.setText(text);
    }
    int fit()
    {
        FitMaxFont(memo, label, panel);
        return memo.fontRecord().size();
    }
};

// The main window's text box and fitting action, found by their object names.
TTntMemo *textBoxOf(const Tfrm_Main &window)
{
    return window.findChild<TTntMemo *>(QStringLiteral("mem_Text"));
}

TAction *maxFontOf(const Tfrm_Main &window)
{
    return window.findChild<TAction *>(QStringLiteral("act_MaxFont"));
}

// The main window, shown, with its text box at least as large as the huge box.
std::unique_ptr<Tfrm_Main> hugeWindow(const QString &text)
{
    auto window = std::make_unique<Tfrm_Main>(StateSteps{});
    window->resize(kHugeBox + QSize(40, 80));
    window->show();
    QApplication::processEvents();
    textBoxOf(*window)->setText(text);
    return window;
}

QString describe(const QString &text, const FontRecord &font, QSize box)
{
    return QStringLiteral("text \"%1\", face \"%2\"%3%4, box %5x%6")
        .arg(QString(text).replace(u'\n', QLatin1String("\\n")), font.name,
             font.style & fsBold ? QStringLiteral(" bold") : QString(),
             font.style & fsItalic ? QStringLiteral(" italic") : QString())
        .arg(box.width())
        .arg(box.height());
}

bool sameAsPlainLoop(const QString &what, int plain, int first, int repeated, const QString &panel)
{
    if (first == plain && repeated == plain && panel == QStringLiteral("Size:%1").arg(plain))
        return true;
    std::fprintf(stderr,
                 "bench_fit: the fit differs from the plain loop for %s: plain loop %d, first fit %d, "
                 "repeated fit %d, panel \"%s\"\n",
                 qPrintable(what), plain, first, repeated, qPrintable(panel));
    return false;
}

// Every size's measurement lies within the bounds the forecast gives for it.
bool forecastHolds(const FontRecord &font, const QString &line, const ExtentForecast &forecast,
                   const Extents &extents)
{
    const std::optional<ForecastMiss> miss = forecastMiss(font, forecast, extents);
    if (miss)
        std::fprintf(stderr, "bench_fit: the forecast misses for %s\n", qPrintable(describeMiss(font, line, *miss)));
    return !miss;
}

// Every case fitted twice on one label, so a measurement kept for one case and wrongly
// reused for another shows up as a difference. The plain loop's measurements of a line are
// taken once for all boxes.
bool fitsMatchPlainLoop(int *cases, int *forecasts)
{
    FitBench bench;
    bool same = true;
    for (const QString &face : facesToCheck()) {
        for (const FitStyle &style : fitStyles()) {
            const FontRecord font = fontOf(face, style.bits);
            for (const QString &text : textsToCheck()) {
                bench.memo.setText(text);
                const QString line = bench.memo.lineAsLaidOut(0); // the first line, as the box holds it
                const Extents extents = measureEverySize(font, line);
                if (const std::optional<ExtentForecast> forecast = ExtentForecast::make(font, line)) {
                    same &= forecastHolds(font, line, *forecast, extents);
                    ++*forecasts;
                }
                for (const QSize box : kBoxes) {
                    bench.prepare(font, text, box);
                    if (bench.memo.size() != box) {
                        std::fprintf(stderr, "bench_fit: the text box cannot take the size %dx%d\n",
                                     box.width(), box.height());
                        return false;
                    }
                    const int plain = plainSearch(box, [&](int n) { return extents[n]; });
                    const int first = bench.fit();
                    bench.memo.setFontRecord(font); // as before the first fit: Enter again
                    const int repeated = bench.fit();
                    same &= sameAsPlainLoop(describe(text, font, box), plain, first, repeated,
                                            bench.panel.text());
                    ++*cases;
                }
            }
        }
    }
    return same;
}

// The main window's path gives the plain loop's answer for its own text box.
bool actionMatchesPlainLoop()
{
    bool same = true;
    for (const char *utf8 : {"i", "Zorbel"}) {
        const QString text = QString::fromUtf8(utf8);
        const auto window = hugeWindow(text);
        const TTntMemo *memo = textBoxOf(*window);
        TAction *maxFont = maxFontOf(*window);
        const QSize box = memo->size();
        const int plain = plainLoopFit(memo->fontRecord(), text, box);
        maxFont->execute();
        const int first = memo->fontRecord().size();
        maxFont->execute();
        const int repeated = memo->fontRecord().size();
        const QString what = QStringLiteral("the main window, ")
            + describe(text, memo->fontRecord(), box);
        same &= sameAsPlainLoop(what, plain, first, repeated, window->sizePanelText());
        if (plain != kLargestFitSize) {
            std::fprintf(stderr, "bench_fit: not every size fits for %s\n", qPrintable(what));
            same = false;
        }
    }
    return same;
}

// The worst case is the one benchmarked: every size must fit.
bool everySizeFits(const QString &line)
{
    const int plain = plainLoopFit(fontOf(kBoxFace), line, kHugeBox);
    if (plain == kLargestFitSize)
        return true;
    std::fprintf(stderr, "bench_fit: \"%s\" fits only up to %d in the huge box, not every size\n",
                 qPrintable(line), plain);
    return false;
}

// The first fit of this process: fonts known to the font system, nothing measured yet.
void reportFirstFit(const QString &text)
{
    const auto window = hugeWindow(text);
    TAction *maxFont = maxFontOf(*window);
    QElapsedTimer timer;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const std::clock_t cpuStart = std::clock();
    timer.start();
    maxFont->execute();
    const double ms = timer.nsecsElapsed() / 1e6;
    const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    getrusage(RUSAGE_SELF, &after);
    // Page faults: a first use maps the libraries' code and the font files page by page.
    std::printf("first fit in a fresh process: %.2f ms, %.2f ms CPU, %ld page faults (\"%s\" in \"%s\", %s)\n", ms,
                cpuMs, after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt,
                qPrintable(text), qPrintable(kBoxFace), qPrintable(window->sizePanelText()));
    std::fflush(stdout);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The first fit in a face this process has not used, beside the plain loop in another such
// face: each family once italic for the fit and once bold for the plain loop, which goes
// first in every other family, so that loading the family's file falls on both alike.
void reportNewFaceFits()
{
    const QString text = QStringLiteral("Zorbel");
    QList<double> fits, plains;
    int measuredInFull = 0;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontInfo(QFont(kBoxFace)).family() == family)
            continue; // used by the first fit
        const auto timeFit = [&] {
            FitBench bench;
            bench.prepare(fontOf(family, fsItalic), text, kHugeBox);
            QElapsedTimer timer;
            timer.start();
            bench.fit();
            fits.append(timer.nsecsElapsed() / 1e6);
            measuredInFull += !ExtentForecast::make(fontOf(family, fsItalic), text);
        };
        const auto timePlain = [&] {
            QElapsedTimer timer;
            timer.start();
            plainLoopFit(fontOf(family, fsBold), text, kHugeBox);
            plains.append(timer.nsecsElapsed() / 1e6);
        };
        if (fits.size() % 2) {
            timePlain();
            timeFit();
        } else {
            timeFit();
            timePlain();
        }
    }
    const double fit = median(fits), plain = median(plains);
    std::printf("first fit in a face new to this process: %.2f ms, plain loop %.2f ms: %.1f times "
                "faster (medians over %lld families, %d measured at every size)\n",
                fit, plain, fit > 0 ? plain / fit : 0.0, (long long)fits.size(), measuredInFull);
    std::fflush(stdout);
}

// The plain loop once, cold: run alone in a fresh process, before any font is held.
void reportFirstPlainLoop(const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    const int size = plainLoopFit(fontOf(kBoxFace), text, kHugeBox);
    std::printf("plain loop in a fresh process: %.2f ms (\"%s\" in \"%s\", size %d)\n",
                timer.nsecsElapsed() / 1e6, qPrintable(text), qPrintable(kBoxFace), size);
    std::fflush(stdout);
}

void plainLoop(benchmark::State &state, const QString &line)
{
    const FontRecord font = fontOf(kBoxFace);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainLoopFit(font, line, kHugeBox));
}

void repeatedFit(benchmark::State &state, const QString &line)
{
    FitBench bench;
    bench.prepare(fontOf(kBoxFace), line, kHugeBox);
    bench.fit();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.fit());
}

void repeatedAction(benchmark::State &state, const QString &line)
{
    const auto window = hugeWindow(line);
    TAction *maxFont = maxFontOf(*window);
    maxFont->execute();
    for (auto _ : state)
        benchmark::DoNotOptimize(maxFont->execute());
}

// A line never measured before, in a font that has been: typing and pressing Enter again.
void newLineFit(benchmark::State &state, const QString &line)
{
    FitBench bench;
    bench.prepare(fontOf(kBoxFace), line, kHugeBox);
    bench.fit();
    int n = 0;
    for (auto _ : state) {
        bench.memo.setText(line + QString::number(++n));
        benchmark::DoNotOptimize(bench.fit());
    }
}

// Nothing measured before: the first fit in a face.
void freshFontFit(benchmark::State &state, const QString &line)
{
    FitBench bench;
    bench.prepare(fontOf(kBoxFace), line, kHugeBox);
    for (auto _ : state) {
        bench.label.clearMeasurements();
        benchmark::DoNotOptimize(bench.fit());
    }
}

void registerBenchmarks()
{
    using Body = void (*)(benchmark::State &, const QString &);
    const struct
    {
        const char *name;
        Body body;
    } kinds[] = {
        {"PlainLoop", plainLoop},
        {"RepeatedFit", repeatedFit},
        {"RepeatedAction", repeatedAction},
        {"NewLineFit", newLineFit},
        {"FreshFontFit", freshFontFit},
    };
    // Latin, CJK and mixed; the emoji line is measured at every size (see extentforecast.cpp).
    for (const char *line : {"i", "Zorbel", "見出しの文字", "見出し 2026 Zorbel", "A🦊B"}) {
        for (const auto &kind : kinds) {
            const std::string name = std::string(kind.name) + "/" + line;
            benchmark::RegisterBenchmark(name.c_str(), kind.body, QString::fromUtf8(line))
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// The value after `flag`, both taken out of the arguments; `otherwise` when it is not there.
QString takeOption(int &argc, char **argv, const char *flag, const QString &otherwise)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) {
            const QString value = QString::fromUtf8(argv[i + 1]);
            for (int k = i; k + 2 <= argc; ++k)
                argv[k] = argv[k + 2];
            argc -= 2;
            return value;
        }
    }
    return otherwise;
}

bool takeFlag(int &argc, char **argv, const char *flag)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) {
            for (int k = i; k < argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char *argv[])
{
    const bool firstFitOnly = takeFlag(argc, argv, "--first-fit-only");
    const bool firstPlainOnly = takeFlag(argc, argv, "--first-plain-only");
    const QString firstLine = takeOption(argc, argv, "--line", QStringLiteral("Zorbel"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropPlatformNotices);
    QApplication app(argc, argv);
    installFaceSubstitutions();

    if (firstPlainOnly) {
        reportFirstPlainLoop(firstLine);
        return 0;
    }
    reportFirstFit(firstLine);
    if (firstFitOnly)
        return 0;
    reportNewFaceFits();

    int cases = 0, forecasts = 0;
    if (!everySizeFits(QStringLiteral("i")) || !everySizeFits(QStringLiteral("Zorbel"))
        || !fitsMatchPlainLoop(&cases, &forecasts) || !actionMatchesPlainLoop()) {
        std::fprintf(stderr, "bench_fit: not timing a fit whose results are wrong\n");
        return 1;
    }
    std::printf("fits identical to the plain loop in %d cases: %lld faces in %zu styles, %zu texts, "
                "%zu boxes; %d of the lines in a face and style forecast, the rest measured at "
                "every size\n",
                cases, (long long)facesToCheck().size(), fitStyles().size(), size_t(textsToCheck().size()),
                std::size(kBoxes), forecasts);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
