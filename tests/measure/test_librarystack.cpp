#include "fit/fitsearch.h"
#include "measure/librarystack.h"
#include "measure/textmeasurer.h"
#include "measure/tntlabel.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(LibraryVersions)

namespace {
constexpr LibraryVersions kDebian12{{6, 4, 2}, {2, 12, 1}, {6, 0, 0}, {2, 14, 1}};
constexpr LibraryVersions kDebian13{{6, 8, 2}, {2, 13, 3}, {10, 2, 0}, {2, 15, 0}};

// "Debian 12" or "Debian 13" when the system is one of them, by its os-release; none elsewhere.
std::optional<QString> debianRelease()
{
    QFile file(QStringLiteral("/etc/os-release"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString id, version;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        const QString value = text.section(u'=', 1).remove(u'"');
        if (text.startsWith(QLatin1String("ID=")))
            id = value;
        else if (text.startsWith(QLatin1String("VERSION_ID=")))
            version = value;
    }
    if (id != QLatin1String("debian") || (version != QLatin1String("12") && version != QLatin1String("13")))
        return std::nullopt;
    return QStringLiteral("Debian ") + version;
}

QString releaseOf(const CheckedStack *stack)
{
    return stack ? QString::fromLatin1(stack->release) : QString();
}

struct Fit
{
    int size;
    int measured; // sizes measured to find it
};

// A fit as FitMaxFont fits, in a label that has measured nothing yet: the label's bounds
// decide what they can, and each size they leave open is measured and counted.
Fit fitCounted(const QString &line, QSize box)
{
    TTntLabel label;
    label.fontRecord().assign(FontRecord::make(QStringLiteral("IPAPGothic"), -80, SHIFTJIS_CHARSET, clWindowText));
    int measured = 0;
    const int size = searchFit(box.width(), box.height(), label.extentBounds(line), [&](int n) {
        ++measured;
        label.fontRecord().setSize(n);
        return label.textExtent(line);
    });
    return {size, measured};
}

// A box the line fits in at size 100 and not much larger.
QSize boxFittingAt100(const QString &line)
{
    FontRecord font = FontRecord::make(QStringLiteral("IPAPGothic"), -80, SHIFTJIS_CHARSET, clWindowText);
    font.setSize(100);
    return TextMeasurer::measure(font.toQFont(), line) + QSize(kFitMargin + 1, kFitMargin + 1);
}
} // namespace

class TestLibraryStack : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { LibraryStack::pretendRunning(std::nullopt); }

    // Each library is asked in the process itself: one that read as 0.0.0 would leave every
    // fit to measure every size, unnoticed.
    void readsEachLibraryRunning()
    {
        const LibraryVersions running = LibraryStack::running();
        const struct
        {
            const char *name;
            LibraryVersions::Version version;
        } libraries[] = {{"Qt", running.qt},
                         {"FreeType", running.freetype},
                         {"HarfBuzz", running.harfbuzz},
                         {"fontconfig", running.fontconfig}};
        for (const auto &library : libraries)
            QVERIFY2(library.version.major > 0, library.name);
        QCOMPARE(QStringLiteral("%1.%2.%3").arg(running.qt.major).arg(running.qt.minor).arg(running.qt.patch),
                 QString::fromLatin1(qVersion()));
    }

    // On Debian 12 and 13, whose libraries were read, the stack running is that release's.
    void runsOnItsReleasesCheckedStack()
    {
        const std::optional<QString> release = debianRelease();
        if (!release)
            QSKIP("not Debian 12 or 13: no stack of this system was read");
        QCOMPARE(releaseOf(LibraryStack::current()), *release);
    }

    // Only the exact versions read count: one library a version off in any part is another
    // stack, whichever it is.
    void checksOnlyTheVersionsRead_data()
    {
        QTest::addColumn<LibraryVersions>("versions");
        QTest::addColumn<QString>("release"); // empty: not checked
        QTest::newRow("Debian 12") << kDebian12 << "Debian 12";
        QTest::newRow("Debian 13") << kDebian13 << "Debian 13";
        const struct
        {
            const char *name;
            LibraryVersions::Version LibraryVersions::*library;
        } libraries[] = {{"Qt", &LibraryVersions::qt},
                         {"FreeType", &LibraryVersions::freetype},
                         {"HarfBuzz", &LibraryVersions::harfbuzz},
                         {"fontconfig", &LibraryVersions::fontconfig}};
        const struct
        {
            const char *name;
            int LibraryVersions::Version::*part;
        } parts[] = {{"major", &LibraryVersions::Version::major},
                     {"minor", &LibraryVersions::Version::minor},
                     {"patch", &LibraryVersions::Version::patch}};
        for (const auto &[release, versions] : {std::pair{"Debian 12", kDebian12}, std::pair{"Debian 13", kDebian13}}) {
            for (const auto &library : libraries) {
                for (const auto &part : parts) {
                    LibraryVersions other = versions;
                    ++(other.*library.library.*part.part);
                    QTest::addRow("%s, %s's %s version one more", release, library.name, part.name) << other << "";
                }
            }
        }
        LibraryVersions mixed = kDebian13;
        mixed.qt = kDebian12.qt;
        QTest::newRow("Debian 13 with Debian 12's Qt") << mixed << "";
        QTest::newRow("nothing read") << LibraryVersions{} << "";
    }
    void checksOnlyTheVersionsRead()
    {
        QFETCH(LibraryVersions, versions);
        QFETCH(QString, release);
        QCOMPARE(releaseOf(LibraryStack::checked(versions)), release);
    }

    // On a stack nobody read, the line has no bounds and every size up to the first that does
    // not fit is measured; on the one read here, the bounds decide most sizes, to the same
    // fit. Each fit is in a label of its own, as a label keeps its forecasts.
    void fitMeasuresEverySizeOnAStackNotRead_data()
    {
        QTest::addColumn<LibraryVersions>("versions");
        LibraryVersions qt65 = LibraryStack::running();
        qt65.qt = {6, 5, 0};
        QTest::newRow("Qt 6.5.0") << qt65;
        // Qt built with FreeType of its own hides it: it reads as 0.0.0.
        LibraryVersions hidden = LibraryStack::running();
        hidden.freetype = {};
        QTest::newRow("FreeType not found") << hidden;
    }
    void fitMeasuresEverySizeOnAStackNotRead()
    {
        QFETCH(LibraryVersions, versions);
        const QString line = QStringLiteral("Zorbel");
        const QSize box = boxFittingAt100(line);
        int everySize = 0;
        {
            LibraryStack::pretendRunning(versions);
            QVERIFY(!TTntLabel().extentBounds(line)); // no bounds at any size
            const Fit fit = fitCounted(line, box);
            QVERIFY2(fit.size >= 100 && fit.size < kLargestFitSize, qPrintable(QString::number(fit.size)));
            QCOMPARE(fit.measured, fit.size + 1);
            everySize = fit.size;
            LibraryStack::pretendRunning(std::nullopt);
        }
        if (!debianRelease())
            QSKIP("not Debian 12 or 13: every size is measured here too");
        const Fit fit = fitCounted(line, box);
        QCOMPARE(fit.size, everySize);
        QVERIFY2(fit.measured < fit.size / 2, qPrintable(QStringLiteral("%1 of %2 sizes measured").arg(fit.measured).arg(fit.size + 1)));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestLibraryStack test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_librarystack.moc"
