// Writing and reading a text state of 10,000 lines, about 1 MB of mixed Japanese and ASCII
// text: in memory, and through the file beside the executable. Goal: each under 20 ms.
#include "persist/formats/textboxentry.h"
#include "platform/fileio.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Three kinds of line in turn, so all three text forms are written and read: Japanese
// (UTF-16), mostly ASCII (UTF-8) and plain ASCII (8-bit).
QStringList tenThousandLines()
{
    const QString japanese = QStringLiteral("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。");
    const QString mixed = QStringLiteral("Size: 100円, item %1 of the price list, with tax included; shipping is free above 5,000円 in total");
    const QString ascii = QStringLiteral("line %1: the quick brown fox jumps over the lazy dog, again and again, until the end of the page");
    QStringList lines;
    for (int i = 0; i < 10000; ++i) {
        switch (i % 3) {
        case 0:
            lines.append(japanese + QString::number(i));
            break;
        case 1:
            lines.append(mixed.arg(i));
            break;
        default:
            lines.append(ascii.arg(i));
            break;
        }
    }
    return lines;
}

TextBoxProperties bigState()
{
    TextBoxProperties state = TextBoxProperties::designed();
    state.lines = tenThousandLines();
    return state;
}

void readInto(const QByteArray &bytes)
{
    TextBoxProperties state = TextBoxProperties::designed();
    QList<PendingReference> pending;
    readTextBoxEntry(bytes, state, pending);
    benchmark::DoNotOptimize(state.lines.size());
}

void writeStream(benchmark::State &state)
{
    const TextBoxProperties memo = bigState();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = writeTextBoxEntry(memo);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["file_bytes"] = double(size);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(writeStream)->Unit(benchmark::kMillisecond);

void readStream(benchmark::State &state)
{
    const QByteArray bytes = writeTextBoxEntry(bigState());
    for (auto _ : state)
        readInto(bytes);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(readStream)->Unit(benchmark::kMillisecond);

void saveFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorbel.dfo"));
    const TextBoxProperties memo = bigState();
    for (auto _ : state)
        writeWholeFile(path, writeTextBoxEntry(memo));
}
BENCHMARK(saveFile)->Unit(benchmark::kMillisecond);

void loadFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorbel.dfo"));
    writeWholeFile(path, writeTextBoxEntry(bigState()));
    for (auto _ : state)
        readInto(readWholeFile(path));
}
BENCHMARK(loadFile)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
