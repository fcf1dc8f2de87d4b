#include "measure/rendersettings.h"

#include "measure/fontconfigrules.h"
#include "measure/fonttables.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <fontconfig/fontconfig.h>
#include <future>
#include <memory>

namespace {
// Faces times sizes; each answer is a number.
constexpr qsizetype kMaxAnswers = 1 << 16;

// Every rule fontconfig runs; none when one of its files cannot be read.
std::optional<QList<ConfigRule>> readLoadedRules(const QStringList &files)
{
    QList<ConfigRule> rules;
    for (const QString &path : files) {
        QFile file(path);
        std::optional<QList<ConfigRule>> own;
        if (QFileInfo(path).isAbsolute() && file.open(QIODevice::ReadOnly))
            own = parseConfigRules(file.readAll());
        if (!own)
            return std::nullopt;
        rules.append(*own);
    }
    return rules;
}

// What those rules say for each kind of face: the sizes that decide how it is drawn, none
// where they cannot be told.
struct RulesRead
{
    std::optional<SizeTests> deciding[2][2]; // by outline, then by scalable

    const std::optional<SizeTests> &forFace(FaceTraits face) const
    {
        return deciding[face.outline][face.scalable];
    }
};

RulesRead readRules(const QStringList &files)
{
    RulesRead read;
    const std::optional<QList<ConfigRule>> rules = readLoadedRules(files);
    if (!rules)
        return read;
    for (const bool outline : {false, true}) {
        for (const bool scalable : {false, true})
            read.deciding[outline][scalable] = sizeTestsDeciding(*rules, FaceTraits{outline, scalable});
    }
    return read;
}

// Read once, as fontconfig does not reload its files while the program runs.
std::shared_future<RulesRead> &keptRules()
{
    static std::shared_future<RulesRead> kept;
    return kept;
}

// Starts reading them, `how` std::async says, unless they are read or being read. Fontconfig's
// list of its files is read here, on the calling thread.
void startReadingRules(std::launch how)
{
    auto &kept = keptRules();
    if (!kept.valid())
        kept = std::async(how, readRules, loadedConfigFiles()).share();
}

// Read here and now, unless they are read or being read ahead.
const RulesRead &rulesRead()
{
    startReadingRules(std::launch::deferred);
    return keptRules().get();
}

// The face as fontconfig lists it, before any rule for drawing it has run, with what Qt puts
// in its request for it (family, file and face index), and the bands of sizes its rules treat
// alike, where they can be told.
struct Face
{
    std::shared_ptr<FcPattern> font;
    QByteArray family;
    QByteArray file;
    int index = 0;
    std::optional<SizeBands> bands;
    // The request substituted once, unless a rule of the request's decides by the pixel size
    // (its defaults, the point size among them, are filled in at each size asked).
    std::shared_ptr<FcPattern> request;
};

QHash<QString, Face> &faces()
{
    static QHash<QString, Face> kept;
    return kept;
}

QHash<QPair<QString, quint64>, quint32> &answers()
{
    static QHash<QPair<QString, quint64>, quint32> kept;
    return kept;
}

QString faceKey(const QString &family, int weight, bool italic, const QByteArray &postScriptName)
{
    return family + u'\n' + QString::number(weight) + (italic ? u'i' : u'r') + QString::fromLatin1(postScriptName);
}

std::shared_ptr<FcPattern> owned(FcPattern *pattern)
{
    return std::shared_ptr<FcPattern>(pattern, [](FcPattern *p) {
        if (p)
            FcPatternDestroy(p);
    });
}

bool boolOf(FcPattern *font, const char *object, bool otherwise)
{
    FcBool b;
    return FcPatternGetBool(font, object, 0, &b) == FcResultMatch ? b != FcFalse : otherwise;
}

// What Qt puts in its request: family, file and face index, pixel size.
FcPattern *requestFor(const Face &face, int pixelSize)
{
    FcPattern *request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8 *>(face.family.constData()));
    if (!face.file.isEmpty()) {
        FcPatternAddString(request, FC_FILE, reinterpret_cast<const FcChar8 *>(face.file.constData()));
        FcPatternAddInteger(request, FC_INDEX, face.index);
    }
    FcPatternAddDouble(request, FC_PIXEL_SIZE, pixelSize);
    return request;
}

// The font Qt draws the face from, as fontconfig lists it: the one of the face's PostScript
// name, where fontconfig lists exactly one of that name and it is of the family Qt names.
// Qt asks fontconfig for the font of its file and index (Qt 6.4 by FcFontMatch, whose first
// criterion is the file; Qt 6.8 by looking the file and index up, or, for a bitmap strike at
// another pixel size than its own, by FcFontMatch), and that font's name is the face's own
// (fontconfig takes it from the same table). A scan of names costs little; matching, which
// takes as long as there are fonts and sorts them, is left for a name listed twice or not at all,
// and for a variable font, whose instances fontconfig names apart.
FcPattern *fontNamed(const QByteArray &postScriptName, const QByteArray &family)
{
    if (postScriptName.isEmpty())
        return nullptr;
    FcPattern *named = nullptr;
    for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *fonts = FcConfigGetFonts(nullptr, set);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8 *name = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_POSTSCRIPT_NAME, 0, &name) != FcResultMatch
                || postScriptName != reinterpret_cast<const char *>(name))
                continue;
            if (boolOf(fonts->fonts[i], FC_VARIABLE, false))
                return nullptr; // a variable font's own name, which its instances share in their table

            if (named)
                return nullptr; // which of the two Qt took is not told
            named = fonts->fonts[i];
        }
    }
    FcChar8 *name = nullptr;
    for (int i = 0; named && FcPatternGetString(named, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (family == reinterpret_cast<const char *>(name)) {
            FcPatternReference(named);
            return named;
        }
    }
    return nullptr;
}

// Otherwise the font fontconfig matches best to the family, weight and slant Qt gives.
FcPattern *fontMatched(const QByteArray &family, int weight, bool italic)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet *sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    FcPattern *font = nullptr;
    if (sorted && sorted->nfont > 0) {
        font = sorted->fonts[0];
        FcPatternReference(font);
    }
    if (sorted)
        FcFontSetDestroy(sorted);
    return font;
}

// The face found once: the rules that say how to draw it run per size band, on that font
// (FcFontRenderPrepare, as FcFontMatch ends).
Face faceOf(const QString &family, int weight, bool italic, const QByteArray &postScriptName)
{
    Face face;
    face.family = family.toUtf8();
    FcPattern *font = fontNamed(postScriptName, face.family);
    if (!font)
        font = fontMatched(face.family, weight, italic);
    if (!font)
        return face;
    face.font = owned(font);
    FcChar8 *file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
        face.file = reinterpret_cast<const char *>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
    }
    const FaceTraits traits{boolOf(font, FC_OUTLINE, true), boolOf(font, FC_SCALABLE, true)};
    bool requestBySize = false;
    if (const auto &deciding = rulesRead().forFace(traits);
        deciding && deciding->tests.size() <= SizeBands::kMaxTests) {
        face.bands.emplace(deciding->tests);
        requestBySize = deciding->inRequest;
    }
    // Where the bands are not known, the request's rules still run once, at 1 pixel, as
    // they did before the bands: they cost most, and choose fonts more than settings.
    if (!requestBySize) {
        FcPattern *request = requestFor(face, 1);
        FcConfigSubstitute(nullptr, request, FcMatchPattern);
        face.request = owned(request);
    }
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
// pixel size; the request's rules, then fontconfig's defaults, then the rules for drawing the
// matched font (FcFontRenderPrepare); then read what Qt reads.
quint32 ask(const Face &face, int pixelSize)
{
    if (!face.font)
        return 0xffffffff; // no match: Qt keeps its own defaults, at every size alike
    FcPattern *request = nullptr;
    if (face.request) {
        request = face.request.get();
        FcPatternReference(request);
        FcPatternDel(request, FC_PIXEL_SIZE);
        FcPatternDel(request, FC_SIZE);
        FcPatternAddDouble(request, FC_PIXEL_SIZE, pixelSize);
    } else {
        request = requestFor(face, pixelSize);
        FcConfigSubstitute(nullptr, request, FcMatchPattern);
    }
    FcDefaultSubstitute(request);
    quint32 settings = 0xffffffff;
    if (FcPattern *match = FcFontRenderPrepare(nullptr, request, face.font.get())) {
        settings = valueOf(match, FC_HINTING, true, 2) | valueOf(match, FC_HINT_STYLE, false, 3) << 2
            | valueOf(match, FC_AUTOHINT, true, 2) << 5 | valueOf(match, FC_ANTIALIAS, true, 2) << 7
            | valueOf(match, FC_RGBA, false, 3) << 9 | valueOf(match, FC_LCD_FILTER, false, 3) << 12;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(request);
    return settings;
}

// Sizes in one band share a key, and so an answer; a size outside the bands is its own key.
quint64 keyOf(const Face &face, int pixelSize)
{
    if (face.bands && pixelSize >= 1 && pixelSize <= SizeBands::kUpTo)
        return quint64(1) << 63 | face.bands->keyAt(pixelSize);
    return quint64(quint32(pixelSize));
}

// The face by its key, found once.
const Face &knownFace(const QString &key, const QString &family, int weight, bool italic, const QByteArray &postScriptName)
{
    auto &known = faces();
    auto face = known.constFind(key);
    if (face == known.constEnd())
        face = known.insert(key, faceOf(family, weight, italic, postScriptName));
    return *face;
}
} // namespace

RenderSettings::RenderSettings(const QRawFont &font)
    : m_family(font.familyName()), m_weight(font.weight()), m_italic(font.style() != QFont::StyleNormal),
      m_postScriptName(postScriptName(font).value_or(QByteArray())),
      m_key(faceKey(m_family, m_weight, m_italic, m_postScriptName))
{
}

QString RenderSettings::fontFile() const
{
    return QFile::decodeName(knownFace(m_key, m_family, m_weight, m_italic, m_postScriptName).file);
}

quint32 RenderSettings::at(int pixelSize) const
{
    const QString &key = m_key;
    const Face &face = knownFace(key, m_family, m_weight, m_italic, m_postScriptName);
    const QPair<QString, quint64> answer{key, keyOf(face, pixelSize)};
    auto &kept = answers();
    if (const auto it = kept.constFind(answer); it != kept.constEnd())
        return *it;
    if (kept.size() >= kMaxAnswers)
        kept.clear();
    return *kept.insert(answer, ask(face, pixelSize));
}

void RenderSettings::readRulesAhead()
{
    // On a thread of their own where one can be had, so that a fit finds them read.
    startReadingRules(std::launch::async | std::launch::deferred);
}

void RenderSettings::forget()
{
    faces().clear();
    answers().clear();
    keptRules() = {};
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
