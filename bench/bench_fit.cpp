// Fitting the largest size in its worst case: a short line in a box where all 200 sizes fit.
// Side by side in one run:
//   PlainLoop       a fresh font at every size, measured without any cache;
//   RepeatedFit     FitMaxFont again on the same line and font (Enter pressed twice);
//   RepeatedAction  the same through the main window's act_MaxFont;
//   NewLineFit      FitMaxFont on a line not measured before, in a font that has been;
//   FreshFontFit    FitMaxFont with the label's measurements and fonts dropped first;
// and, printed before the benchmarks, the first fit in this fresh process.
// Before timing, FitMaxFont is checked against the plain loop over a table of lines, boxes
// and faces; any difference ends the run with a message and exit code 1.
// Goal: a repeated fit in 2 ms or less, and at least 10 times faster than the plain loop.
//
//   cmake -S /work/main -B /work/main/build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build /work/main/build-bench --target bench_fit
//   /work/main/build-bench/bench/bench_fit
//   /work/main/build-bench/bench/bench_fit --first-fit-only   # the fresh-process figure alone;
//                                                             # run it several times
//   /work/main/build-bench/bench/bench_fit --first-plain-only # the plain loop, cold, alone
// Qt keeps a font's glyph source alive while any QFont holds it, and the measurer holds its
// fonts; so within one process the plain loop below runs against warm fonts too, and the
// cold comparison is the two fresh-process figures.
#include "app/tfrm_main.h"
#include "fit/fitmaxfont.h"
#include "fit/fitsearch.h"
#include "platform/fontrecord.h"
#include "platform/textmeasurer.h"
#include "platform/tntlabel.h"
#include "platform/tntmemo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {
// Big enough for the tallest and widest line below at size 200.
constexpr QSize kHugeBox(3000, 1200);
const QString kBoxFace = QStringLiteral("ＭＳ Ｐ明朝"); // the text box's own face
constexpr int kBoxFontHeight = -80;

struct Face
{
    const char *name;
    int style;
};

// Bold sits right after its regular face, which it is wider than, so that measurements of
// one can never answer for the other.
const Face kFaces[] = {
    {"IPAPGothic", 0},
    {"IPAPMincho", 0},
    {"ＭＳ Ｐ明朝", 0},
    {"DejaVu Sans", 0},
    {"DejaVu Sans", fsBold},
};

// Texts as typed; only the first line is fitted.
const char *const kTexts[] = {
    "i",
    "Zorbel",
    "こんにちは",
    "見出し 2026",
    "A😀B",
    "ab\nthis later line is far wider than any of the boxes, but it is not fitted",
};

// Small, medium, tall and narrow (the width decides, so a bolder face fits smaller), huge.
const QSize kBoxes[] = {{40, 20}, {400, 200}, {300, 1000}, kHugeBox};

FontRecord fontOf(const QString &face, int style = 0)
{
    FontRecord font = FontRecord::make(face, kBoxFontHeight, SHIFTJIS_CHARSET, clWindowText);
    font.style = style;
    return font;
}

// The search written out without the program's help: every size gets a font of its own and
// is measured afresh; the comparisons are the fitting's.
int plainLoopFit(const FontRecord &boxFont, const QString &line, QSize box)
{
    for (int n = kSmallestFitSize; n <= kLargestFitSize; ++n) {
        FontRecord font = boxFont;
        font.setSize(n);
        const QSize extent = TextMeasurer::measure(font.toQFont(), line);
        if (extent.height() >= box.height() - kFitMargin || extent.width() >= box.width() - kFitMargin)
            return n - 1;
    }
    return kLargestFitSize;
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

// The main window, shown, with its text box at least as large as the huge box.
std::unique_ptr<Tfrm_Main> hugeWindow(const QString &text)
{
    auto window = std::make_unique<Tfrm_Main>(StateSteps{});
    window->resize(kHugeBox + QSize(40, 80));
    window->show();
    QApplication::processEvents();
    window->mem_Text->setText(text);
    return window;
}

QString describe(const QString &text, const FontRecord &font, QSize box)
{
    return QStringLiteral("text \"%1\", face \"%2\"%3, box %4x%5")
        .arg(QString(text).replace(u'\n', QLatin1String("\\n")), font.name,
             font.style & fsBold ? QStringLiteral(" bold") : QString())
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

// Every case fitted twice on one label, so a measurement kept for one case and wrongly
// reused for another shows up as a difference.
bool fitsMatchPlainLoop()
{
    FitBench bench;
    bool same = true;
    for (const Face &face : kFaces) {
        const FontRecord font = fontOf(QString::fromUtf8(face.name), face.style);
        for (const char *utf8 : kTexts) {
            const QString text = QString::fromUtf8(utf8);
            const QString line = text.section(u'\n', 0, 0);
            for (const QSize box : kBoxes) {
                bench.prepare(font, text, box);
                if (bench.memo.size() != box) {
                    std::fprintf(stderr, "bench_fit: the text box cannot take the size %dx%d\n",
                                 box.width(), box.height());
                    return false;
                }
                const int plain = plainLoopFit(font, line, box);
                const int first = bench.fit();
                bench.memo.setFontRecord(font); // as before the first fit: Enter again
                const int repeated = bench.fit();
                same &= sameAsPlainLoop(describe(text, font, box), plain, first, repeated,
                                        bench.panel.text());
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
        const QSize box = window->mem_Text->size();
        const int plain = plainLoopFit(window->mem_Text->fontRecord(), text, box);
        window->act_MaxFont->execute();
        const int first = window->mem_Text->fontRecord().size();
        window->act_MaxFont->execute();
        const int repeated = window->mem_Text->fontRecord().size();
        const QString what = QStringLiteral("the main window, ")
            + describe(text, window->mem_Text->fontRecord(), box);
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
void reportFirstFit()
{
    const QString text = QStringLiteral("Zorbel");
    const auto window = hugeWindow(text);
    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    window->act_MaxFont->execute();
    const double ms = timer.nsecsElapsed() / 1e6;
    const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("first fit in a fresh process: %.2f ms, %.2f ms CPU (\"%s\" in \"%s\", %s)\n", ms,
                cpuMs, qPrintable(text), qPrintable(kBoxFace), qPrintable(window->sizePanelText()));
    std::fflush(stdout);
}

// The plain loop once, cold: run alone in a fresh process, before any font is held.
void reportFirstPlainLoop()
{
    const QString text = QStringLiteral("Zorbel");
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
    window->act_MaxFont->execute();
    for (auto _ : state)
        benchmark::DoNotOptimize(window->act_MaxFont->execute());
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
    for (const char *line : {"i", "Zorbel"}) {
        for (const auto &kind : kinds) {
            const std::string name = std::string(kind.name) + "/" + line;
            benchmark::RegisterBenchmark(name.c_str(), kind.body, QString::fromUtf8(line))
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// The offscreen platform's notices about what it cannot do would break up the table.
void dropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))
        || message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropPlatformNotices);
    QApplication app(argc, argv);
    installFaceSubstitutions();

    if (firstPlainOnly) {
        reportFirstPlainLoop();
        return 0;
    }
    reportFirstFit();
    if (firstFitOnly)
        return 0;

    if (!everySizeFits(QStringLiteral("i")) || !everySizeFits(QStringLiteral("Zorbel"))
        || !fitsMatchPlainLoop() || !actionMatchesPlainLoop()) {
        std::fprintf(stderr, "bench_fit: not timing a fit whose results are wrong\n");
        return 1;
    }
    std::printf("fits identical to the plain loop over %zu faces, %zu texts and %zu boxes\n",
                std::size(kFaces), std::size(kTexts), std::size(kBoxes));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
