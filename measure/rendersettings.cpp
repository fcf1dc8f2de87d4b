#include "measure/rendersettings.h"

#include <QFont>
#include <QHash>
#include <fontconfig/fontconfig.h>

namespace {
// Faces times sizes; each answer is a number.
constexpr qsizetype kMaxAnswers = 1 << 16;

struct Face
{
    QByteArray file;
    int index = 0;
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

// The file Qt draws the face from, which it names to fontconfig beside the family.
Face fileOf(const QString &family, int weight, bool italic)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    Face face;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            face.file = reinterpret_cast<const char *>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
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
// pixel size; substituted and matched; then read what Qt reads from the match.
quint32 ask(const QString &family, const Face &face, int pixelSize)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    if (!face.file.isEmpty()) {
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8 *>(face.file.constData()));
        FcPatternAddInteger(pattern, FC_INDEX, face.index);
    }
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    quint32 settings = 0xffffffff; // no match: Qt keeps its own defaults, at every size alike
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        settings = valueOf(match, FC_HINTING, true, 2) | valueOf(match, FC_HINT_STYLE, false, 3) << 2
            | valueOf(match, FC_AUTOHINT, true, 2) << 5 | valueOf(match, FC_ANTIALIAS, true, 2) << 7
            | valueOf(match, FC_RGBA, false, 3) << 9 | valueOf(match, FC_LCD_FILTER, false, 3) << 12;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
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
    auto &files = faces();
    auto file = files.constFind(key);
    if (file == files.constEnd())
        file = files.insert(key, fileOf(m_family, m_weight, m_italic));
    if (kept.size() >= kMaxAnswers)
        kept.clear();
    return *kept.insert({key, pixelSize}, ask(m_family, *file, pixelSize));
}

void RenderSettings::forget()
{
    faces().clear();
    answers().clear();
}
