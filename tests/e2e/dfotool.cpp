// Reads and makes text state files for the end-to-end tests.
//   dfotool dump FILE           prints height=, name=, charset=, color=, then one line= per line
//   dfotool make FILE [--face NAME] LINE...
//                               writes the designed text box holding these lines
#include "persist/formats/textboxentry.h"
#include "platform/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {
int dump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    TextBoxProperties state = TextBoxProperties::designed();
    QList<PendingReference> pending;
    readTextBoxEntry(file.readAll(), state, pending);
    const FontRecord font = state.font();
    std::printf("height=%d\nname=%s\ncharset=%d\ncolor=%d\n", font.height,
                font.name.toUtf8().constData(), font.charset, font.color);
    for (const QString &line : state.lines)
        std::printf("line=%s\n", line.toUtf8().constData());
    return 0;
}

int make(const QString &path, QStringList lines)
{
    TextBoxProperties state = TextBoxProperties::designed();
    if (lines.size() >= 2 && lines[0] == QLatin1String("--face")) {
        FontRecord font = state.font();
        font.name = lines[1];
        state.setFont(font);
        lines = lines.mid(2);
    }
    state.lines = lines;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(writeTextBoxEntry(state)) < 0)
        return 1;
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 3 && args[1] == QLatin1String("dump"))
            return dump(args[2]);
        if (args.size() >= 3 && args[1] == QLatin1String("make"))
            return make(args[2], args.mid(3));
    } catch (const Exception &e) {
        std::fprintf(stderr, "dfotool: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: dfotool dump FILE | dfotool make FILE LINE...\n");
    return 2;
}
