// Loading a placement file of 1,000 sections, as a file grown by other programs could be,
// and reading the window's five values from it. Goal: well under 20 ms.
#include "persist/formats/tmeminifile.h"
#include "platform/fileio.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// The Form section comes after 999 filler sections, so a front-to-back pass meets all the others
// before it.
QByteArray thousandSections()
{
    QByteArray text;
    for (int i = 0; i < 999; ++i) {
        text += "[Section" + QByteArray::number(i) + "]\r\n";
        // Indented, with spaces around the equals sign, unlike the Form lines; section 3 ends with
        // "  Key4 = value 12".
        for (int k = 0; k < 5; ++k)
            text += "  Key" + QByteArray::number(k) + " = value " + QByteArray::number(i * k) + "\r\n";
        text += "; a comment\r\n\r\n";
    }
    text += "[Form]\r\nTop=20\r\nLeft=20\r\nWidth=340\r\nHeight=200\r\nMaxmized=0\r\n\r\n";
    return text;
}

// Adds the five values into one result for the caller to keep alive: 20 + 20 + 340 + 200 + 0 =
// 580. Key spellings must match those in thousandSections.
int readPlacementValues(const TMemIniFile &ini)
{
    return ini.readInteger("Form", "Left", 20) + ini.readInteger("Form", "Top", 20)
        + ini.readInteger("Form", "Width", 340) + ini.readInteger("Form", "Height", 200)
        + int(ini.readBool("Form", "Maxmized", false));
}

void loadAndRead(benchmark::State &state)
{
    // Built before the loop, so only parsing and lookups are timed.
    const QByteArray text = thousandSections();
    for (auto _ : state) {
        const TMemIniFile ini(text);
        benchmark::DoNotOptimize(readPlacementValues(ini));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(loadAndRead)->Unit(benchmark::kMillisecond);

void loadFileReadAndWrite(benchmark::State &state)
{
    // Must outlive the loop, since its destructor removes the folder and the file in it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zorbel.ini"));
    writeWholeFile(path, thousandSections());
    for (auto _ : state) {
        TMemIniFile ini = TMemIniFile::load(path);
        benchmark::DoNotOptimize(readPlacementValues(ini));
        ini.writeInteger("Form", "Left", 21);
        // Turning the changed data back into bytes is timed, but the loop has no writeWholeFile
        // call.
        benchmark::DoNotOptimize(ini.toBytes());
    }
}
BENCHMARK(loadFileReadAndWrite)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
