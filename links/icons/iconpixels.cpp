// Writes the window icon's pixels as data: zorbel-16.png and zorbel-32.png, read from the
// folder given, become zorbel-pixels.inc there, arrays of premultiplied ARGB32 that
// appicon.cpp shows without decoding PNG at start.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

// Returns 2 for a wrong argument count, 1 when an image or the output fails, and 0 on success. The
// whole text is built in memory before the output is opened, so a bad PNG leaves an existing
// zorbel-pixels.inc untouched.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: iconpixels ICONDIR\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QByteArray out = "// The window icon's pixels, premultiplied ARGB32, row after row: zorbel-16.png and\n"
                     "// zorbel-32.png as data. Written by iconpixels (cmake --build <build> --target\n"
                     "// zorbel_icons); test_appicon holds them to the PNGs.\n";
    for (const int size : {16, 32}) {
        const QString path = dir.filePath(QStringLiteral("zorbel-%1.png").arg(size));
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A PNG that cannot be read gives a null image of size 0 x 0, so this one test catches it
        // as well as a wrong size.
        if (image.size() != QSize(size, size)) {
            std::fprintf(stderr, "iconpixels: \"%s\" is no %d x %d image\n", qPrintable(path), size, size);
            return 1;
        }
        out += QByteArray("constexpr quint32 kIcon") + QByteArray::number(size) + "[" + QByteArray::number(size)
            + " * " + QByteArray::number(size) + "] = {\n";
        for (int y = 0; y < size; ++y) {
            // In this format each pixel is one 32-bit value, so a scan line can be read as
            // quint32.
            const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < size; x += 8) {
                out += "   ";
                for (int i = x; i < x + 8 && i < size; ++i)
                    out += " 0x" + QByteArray::number(row[i], 16).rightJustified(8, '0') + ",";
                out += "\n";
            }
        }
        out += "};\n";
    }
    QFile file(dir.filePath(QStringLiteral("zorbel-pixels.inc")));
    // Comparing the count written with the size also reports a partial write as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "iconpixels: cannot write \"%s\"\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}
