#include "measure/rendersettings.h"

#include <QFont>
#include <QHash>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace {
// Faces times sizes; each answer is a number.
constexpr qsizetype kMaxAnswers = 1 << 16;

// The face as fontconfig lists it, before any rule for drawing it has run, and the request
// Qt makes for it (family, file and index), substituted, its defaults filled in, at the size
// last asked. Only the two sizes in it differ from one size to another (FcDefaultSubstitute
// fills in the rest alike at any pixel size), so they are replaced in place: a copy of the
// request, with its long list of families, would cost as much as the rules themselves.
struct Face
{
    std::shared_ptr<FcPattern> font;
    std::shared_ptr<FcPattern> request;
};

QHash<QString, Face> &faces()
{
    static QHash<QString, Face> kept;
    return kept;
}

QHash<QPair<QString, int>, quint32> &answers()
{
    static QHash<QPair<QString, int>, quint32> kept;
    return kept;
}

QString faceKey(const QString &family, int weight, bool italic)
{
    return family + u'\n' + QString::number(weight) + (italic ? u'i' : u'r');
}

std::shared_ptr<FcPattern> owned(FcPattern *pattern)
{
    return std::shared_ptr<FcPattern>(pattern, [](FcPattern *p) {
        if (p)
            FcPatternDestroy(p);
    });
}

// The font fontconfig matches to the face, as it lists it: the one FcFontMatch would prepare.
// Matching takes as long as there are fonts, so it is done once per face; the rules that say
// how to draw it run per size, on that font (FcFontRenderPrepare, as FcFontMatch ends).
Face faceOf(const QString &family, int weight, bool italic)
{
    const QByteArray name = family.toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    Face face;
    FcFontSet *sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!sorted)
        return face;
    if (sorted->nfont > 0) {
        FcPattern *font = sorted->fonts[0];
        FcPatternReference(font);
        face.font = owned(font);
        FcPattern *request = FcPatternCreate();
        FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternAddString(request, FC_FILE, file);
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            FcPatternAddInteger(request, FC_INDEX, index);
        }
        FcPatternAddDouble(request, FC_PIXEL_SIZE, 1);
        FcConfigSubstitute(nullptr, request, FcMatchPattern);
        FcDefaultSubstitute(request);
        face.request = owned(request);
    }
    FcFontSetDestroy(sorted);
    return face;
}

// A value fontconfig may leave out, packed in `bits` bits: all ones when it is absent.
quint32 valueOf(FcPattern *match, const char *object, bool isBool, int bits)
{
    const quint32 absent = (1u << bits) - 1;
    if (isBool) {
        FcBool b;
        return FcPatternGetBool(match, object, 0, &b) == FcResultMatch ? quint32(b != FcFalse) : absent;
    }
    int i;
    return FcPatternGetInteger(match, object, 0, &i) == FcResultMatch ? qMin(quint32(i), absent - 1) : absent;
}

// Asked as Qt asks when it sets up a font engine: the family, the file and face index, the
// pixel size; substituted, then the rules for drawing the matched font run (target "font",
// where fontconfig's own files and users set hinting by size); then read what Qt reads. The
// request's own rules (target "pattern") are run once, at 1 pixel, not per size: they cost
// most, and choose fonts rather than how one is drawn.
quint32 ask(const Face &face, int pixelSize)
{
    if (!face.font)
        return 0xffffffff; // no match: Qt keeps its own defaults, at every size alike
    FcPattern *pattern = face.request.get();
    FcPatternDel(pattern, FC_PIXEL_SIZE);
    FcPatternDel(pattern, FC_SIZE);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcDefaultSubstitute(pattern); // the size in points, from the pixel size
    quint32 settings = 0xffffffff;
    if (FcPattern *match = FcFontRenderPrepare(nullptr, pattern, face.font.get())) {
        settings = valueOf(match, FC_HINTING, true, 2) | valueOf(match, FC_HINT_STYLE, false, 3) << 2
            | valueOf(match, FC_AUTOHINT, true, 2) << 5 | valueOf(match, FC_ANTIALIAS, true, 2) << 7
            | valueOf(match, FC_RGBA, false, 3) << 9 | valueOf(match, FC_LCD_FILTER, false, 3) << 12;
        FcPatternDestroy(match);
    }
    return settings;
}
} // namespace

RenderSettings::RenderSettings(const QRawFont &font)
    : m_family(font.familyName()), m_weight(font.weight()), m_italic(font.style() != QFont::StyleNormal)
{
}

quint32 RenderSettings::at(int pixelSize) const
{
    const QString key = faceKey(m_family, m_weight, m_italic);
    auto &kept = answers();
    if (const auto it = kept.constFind({key, pixelSize}); it != kept.constEnd())
        return *it;
    auto &known = faces();
    auto face = known.constFind(key);
    if (face == known.constEnd())
        face = known.insert(key, faceOf(m_family, m_weight, m_italic));
    if (kept.size() >= kMaxAnswers)
        kept.clear();
    return *kept.insert({key, pixelSize}, ask(*face, pixelSize));
}

void RenderSettings::forget()
{
    faces().clear();
    answers().clear();
}

bool RenderSettings::familyHasBitmapFonts(const QString &family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcFalse);
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    const bool found = !fonts || fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// Whether Qt lays the font out at its linear advances (slight or no hinting) rather than at
