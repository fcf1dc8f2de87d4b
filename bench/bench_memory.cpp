// Resident memory over a long session. One round fits 10,000 different lines across 50
// faces and styles through the main window's fitting action, returning to the event loop
// after each as after every Enter, then saves and reads the text state file 1,000 times
// through the state steps. Three rounds (or more) run, each on lines of its own: the first
// fills whatever the program and Qt keep (measurements, fonts, glyphs, buffers); the later
// ones must not add to it. Reports resident memory at the start, in the second round (the
// caches filled) and in the last, and the growth from the one to the other.
// Readings are taken every 500 lines and every 250 saves, each after malloc_trim. Qt empties
// its font cache on a timer, so a single reading swings by several MB; each round's highest
// reading is the steady figure, and the growth is taken between those.
// Goal: no growth after the caches fill, at most 2 MB.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORBEL_TESTS=OFF
//   cmake --build build-rel --target bench_memory
//   build-rel/bench/bench_memory
//   build-rel/bench/bench_memory --steps     # every reading
//   build-rel/bench/bench_memory --rounds 6  # more rounds of new lines, to see a trend
#include "app/actionlist.h"
#include "app/tfrm_main.h"
#include "persist/textstate.h"
#include "platform/fontrecord.h"
#include "textbox/tntmemo.h"
#include "bench/platformnotices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace {
constexpr int kLinesPerRound = 10000;
constexpr int kSavesPerRound = 1000;
constexpr double kGoalMb = 2.0;

// Installed faces (fonts-ipafont, fonts-dejavu) and the Windows names mapped onto them,
// each in every style: 13 faces, 4 styles, the first 50 combinations.
const char *const kFaces[] = {
    "IPAPGothic", "IPAPMincho", "IPAGothic", "IPAMincho", "DejaVu Sans", "DejaVu Serif",
    "DejaVu Sans Mono", "DejaVu Sans Condensed", "DejaVu Serif Condensed", "ＭＳ Ｐ明朝",
    "ＭＳ Ｐゴシック", "ＭＳ 明朝", "MS UI Gothic",
};
constexpr int kStyles[] = {0, fsBold, fsItalic, fsBold | fsItalic};
constexpr int kFontCount = 50;

FontRecord fontNumber(int n)
{
    const int faces = int(std::size(kFaces));
    FontRecord font = FontRecord::make(QString::fromUtf8(kFaces[n % faces]), -80,
                                       SHIFTJIS_CHARSET, clWindowText);
    font.style = kStyles[n / faces];
    return font;
}

// Line i of a round: different in every round and at every i, of varied length and script.
QString lineNumber(int round, int i)
{
    static const QString pieces[] = {
        QStringLiteral("見出し"), QStringLiteral("Zorbel"), QStringLiteral("こんにちは"),
        QStringLiteral("Size: 100円"), QStringLiteral("😀"), QStringLiteral("the quick brown fox"),
    };
    QString line = QStringLiteral("%1-%2 ").arg(round).arg(i);
    for (int k = 0; k <= i % 5; ++k)
        line += pieces[(i + k) % std::size(pieces)];
    return line;
}

// Resident memory once the allocator has handed back what is free, so that a reading shows
// what the program holds rather than where the heap happened to stop.
double residentMb()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Readings through a round: a single one swings by several MB as Qt's font cache trims
// itself in steps, so each round keeps its highest as well as its last.
struct Readings
{
    bool print = false;
    double peak = 0;
    double last = 0;

    void take(int round, const char *what, int count)
    {
        last = residentMb();
        peak = std::max(peak, last);
        if (print)
            std::printf("  round %d, %5d %s: %7.2f MB\n", round, count, what, last);
    }
};

// The window's own fitting action on each line: 200 lines in one face and style, then 200
// in the next, as a person changes the font now and then.
void fitLines(Tfrm_Main &w, int round, Readings &readings)
{
    constexpr int linesPerFont = kLinesPerRound / kFontCount;
    auto *memo = w.findChild<TTntMemo *>(QStringLiteral("mem_Text"));
    auto *maxFont = w.findChild<TAction *>(QStringLiteral("act_MaxFont"));
    for (int i = 0; i < kLinesPerRound; ++i) {
        if (i % linesPerFont == 0)
            memo->setFontRecord(fontNumber(i / linesPerFont));
        memo->setText(lineNumber(round, i));
        maxFont->execute();
        QCoreApplication::processEvents(); // back to the event loop, as after each Enter
        if ((i + 1) % 500 == 0)
            readings.take(round, "lines fitted", i + 1);
    }
}

// Saves and reads the text state as a close and a start-up do.
void saveAndRead(Tfrm_Main &w, const QString &path, int round, Readings &readings)
{
    const FontRecord windowFont = FontRecord::make(QStringLiteral("ＭＳ Ｐゴシック"), -12,
                                                   SHIFTJIS_CHARSET, clWindowText);
    TextState state(windowFont);
    auto *memo = w.findChild<TTntMemo *>(QStringLiteral("mem_Text"));
    for (int i = 0; i < kSavesPerRound; ++i) {
        state.write(*memo, path);
        state.read(*memo, path);
        if ((i + 1) % 250 == 0)
            readings.take(round, "saves and reads", i + 1);
    }
}

Readings round(Tfrm_Main &w, int number, const QString &path, bool print)
{
    Readings readings{print};
    QElapsedTimer clock;
    clock.start();
    fitLines(w, number, readings);
    const qint64 fitting = clock.restart();
    saveAndRead(w, path, number, readings);
    std::printf("round %d: fitting %.1f s, saving and reading %.1f s; %7.2f MB, highest %7.2f MB\n",
                number, fitting / 1000.0, clock.elapsed() / 1000.0, readings.last, readings.peak);
    return readings;
}

} // namespace

int main(int argc, char *argv[])
{
    bool steps = false;
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0)
            steps = true;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(3, std::atoi(argv[++i]));
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropPlatformNotices);
    QApplication app(argc, argv);
    installFaceSubstitutions();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorbel.dfo"));

    Tfrm_Main w{StateSteps{}};
    w.show();
    QApplication::processEvents();

    const double start = residentMb();
    round(w, 1, path, steps);
    const Readings filled = round(w, 2, path, steps);
    Readings last;
    for (int r = 3; r <= rounds; ++r)
        last = round(w, r, path, steps);

    std::printf("%d lines in %d faces and styles, %d saves and reads of the text state, per round\n",
                kLinesPerRound, kFontCount, kSavesPerRound);
    std::printf("resident at start:                  %7.2f MB\n", start);
    std::printf("after the caches fill (round 2):    highest %7.2f MB, last %7.2f MB\n", filled.peak,
                filled.last);
    std::printf("at the end (round %d):               highest %7.2f MB, last %7.2f MB\n", rounds,
                last.peak, last.last);
    const double growth = last.peak - filled.peak;
    std::printf("growth after the caches fill:       %7.2f MB (goal: at most %.0f MB) %s\n", growth,
                kGoalMb, growth <= kGoalMb ? "met" : "NOT MET");
    return 0;
}
