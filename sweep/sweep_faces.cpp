// Every face fontconfig lists that the forecast may bound (an SFNT outline font, or one colour
// strike), loaded from its own file, against the file the render settings ask fontconfig
// about. A face whose PostScript name fontconfig lists once must be found as its own file;
// one whose name is listed more than once, or not at all, is found by matching, as before
// names were looked at, and where that finds another file it is listed apart. Exits 1 where
// a face found by its name is another file.
//
//   build-rel/sweep/sweep_faces
#include "measure/fonttables.h"
#include "measure/rendersettings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <cstdio>
#include <fontconfig/fontconfig.h>

namespace {
// How many fonts fontconfig lists under the name, a variable font's own pattern not counted.
int listedUnder(const QByteArray &name)
{
    int listed = 0;
    for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *fonts = FcConfigGetFonts(nullptr, set);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8 *own = nullptr;
            FcBool variable = FcFalse;
            FcPatternGetBool(fonts->fonts[i], FC_VARIABLE, 0, &variable);
            listed += !variable && FcPatternGetString(fonts->fonts[i], FC_POSTSCRIPT_NAME, 0, &own) == FcResultMatch
                && name == reinterpret_cast<const char *>(own);
        }
    }
    return listed;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int byName = 0, byMatching = 0, wrong = 0, elsewhere = 0;
    const FcFontSet *fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *file = nullptr;
        int index = 0;
        FcBool variable = FcFalse;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        FcPatternGetBool(fonts->fonts[i], FC_VARIABLE, 0, &variable);
        // QRawFont loads a file's first face; a variable font's own pattern is not drawn from.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || index != 0 || variable)
            continue;
        const QString path = QFile::decodeName(reinterpret_cast<const char *>(file));
        const QRawFont font(path, 20);
        if (!font.isValid() || !(drawsFromOutlines(font) || singleColourStrike(font)))
            continue;
        const std::optional<QByteArray> name = postScriptName(font);
        const bool named = name && listedUnder(*name) == 1;
        const QString found = RenderSettings(font).fontFile();
        const bool same = QFileInfo(found).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
        (named ? byName : byMatching) += 1;
        if (!same) {
            (named ? wrong : elsewhere) += 1;
            std::printf("%s %s: found %s\n", named ? "WRONG, by name" : "by matching", qPrintable(path),
                        qPrintable(found));
        }
    }
    std::printf("sweep_faces: %d faces found by name, %d of them in another file; %d by matching, "
                "%d of them in another file\n", byName, wrong, byMatching, elsewhere);
    return wrong == 0 ? 0 : 1;
}
