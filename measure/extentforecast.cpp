#include "measure/extentforecast.h"

#include "measure/enginefacts.h"
#include "measure/fonttables.h"
#include "measure/layoutfacts.h"
#include "measure/librarystack.h"
#include "measure/textmeasurer.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// The bounds below add up the allowances of layoutfacts.h, each where it applies: per glyph
// for advances, once for the last glyph's overhang, once for the line's height, per edge for
// the ink, per stacked mark for HarfBuzz's fallback, and for the scaled colour strikes.
namespace {
// Odd, so that few advances are whole pixels there (see usesLinearAdvances). It is also past
// the 64 pixels up to which Qt hints glyphs and emboldens a synthetic bold.
constexpr int kLargestReference = 2047;
// The reference size times the line's length stays under this, and the line's width under
// kWidestReference: far inside Qt's 26.6 fixed point, and far below the layout width
// (TextMeasurer's 1e6) past which Qt looks at the bearings of glyphs before the last one.
constexpr qsizetype kReferenceBudget = qsizetype(1) << 18;
constexpr qreal kWidestReference = 500000;
constexpr int kHintedUpTo = int(Fact::HintedUpTo.value);
constexpr int kEmboldenedBelow = int(Fact::EmboldenedBelow.value);

// Every font drawing the laid-out line, and the line's own font whose metrics count even where
// it draws nothing, each with the glyphs it draws.
QList<QPair<QRawFont, QList<quint32>>> fontsOf(const QTextLine &line, const QFont &font)
{
    QList<QPair<QRawFont, QList<quint32>>> fonts{{QRawFont::fromFont(font), {}}};
    for (const QGlyphRun &run : line.glyphRuns()) {
        const auto it = std::find_if(fonts.begin(), fonts.end(),
                                     [&](const auto &f) { return f.first == run.rawFont(); });
        if (it == fonts.end())
            fonts.append({run.rawFont(), run.glyphIndexes()});
        else
            it->second += run.glyphIndexes();
    }
    return fonts;
}

enum class Advances { Linear, Rounded };

// How every font drawing the line places glyphs, where the bounds hold: at linear advances,
// or at some rounded to whole pixels by hinting; none where neither. A colour strike's
// advances are its own, scaled, with no hinting to move them (Fact::Strike).
std::optional<Advances> advancesOf(const QList<QPair<QRawFont, QList<quint32>>> &fonts, int reference)
{
    Advances advances = Advances::Linear;
    for (const auto &[raw, glyphs] : fonts) {
        if (!raw.isValid() || !placesInScaledUnits(raw, reference) || RenderSettings::familyHasBitmapFonts(raw.familyName()))
            return std::nullopt;
        if (singleColourStrike(raw) || usesLinearAdvances(raw, glyphs))
            continue;
        if (!hintsAdvancesByRounding(raw, RenderSettings(raw).at(reference)))
            return std::nullopt;
        advances = Advances::Rounded;
    }
    return advances;
}


struct Overhang
{
    qreal least;
    qreal most;
    qreal emboldened = 0; // how much more it may be below kEmboldenedBelow, per pixel of size
};

// The overhang of the last character's glyph at the reference size, as a range: the glyph
// there is in whole pixels, and a slant may or may not apply at another size.
std::optional<Overhang> lastGlyphOverhang(const QTextLine &line, const QString &text)
{
    const int end = line.textStart() + line.textLength();
    if (end == line.textStart())
        return Overhang{0, 0};
    int from = end - 1;
    if (from > line.textStart() && text.at(from).isLowSurrogate() && text.at(from - 1).isHighSurrogate())
        --from;
    // A trailing space, or a mark or ligature on one, may count for nothing: the range then
    // reaches down to zero.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(end);
    const qsizetype grapheme = qMax<qsizetype>(line.textStart(), graphemes.toPreviousBoundary());
    const bool mayCountNothing = std::any_of(text.begin() + grapheme, text.begin() + end, breakingSpace);
    std::optional<Overhang> overhang;
    for (const QGlyphRun &run : line.glyphRuns(from, end - from)) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        if (advances.size() != glyphs.size())
            return std::nullopt;
        const qreal slant = slantedByQt(font) ? Fact::SyntheticSlant.value : 0;
        const bool emboldened = emboldenedByQt(font);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF glyphRect = font.boundingRect(glyphs[i]);
            const qreal shear = slant * (std::abs(glyphRect.top()) + 1);
            const qreal beyond = glyphRect.right() - advances[i].x();
            const qreal wider = advances[i].x() == 0 ? 1 : 0; // the rectangle grows, the advance not
            const Overhang o{beyond - 1 - 1.0 / 64 - shear, beyond + shear,
                             emboldened ? (wider + slant) * Fact::EmboldenStrength.value : 0};
            overhang = overhang ? Overhang{qMin(overhang->least, o.least), qMax(overhang->most, o.most),
                                           qMax(overhang->emboldened, o.emboldened)}
                                : o;
        }
    }
    if (overhang && mayCountNothing)
        overhang->least = qMin(overhang->least, qreal(0));
    return overhang; // none: the last character has no glyph to go by
}

struct Ink
{
    QRectF rect;      // in the line's coordinates at the reference size
    qreal slant = 0;  // how far sideways a slant may move it either way
};

// The rectangle around every glyph's ink at the reference size, and what a slant may add; none
// when the line has no ink.
std::optional<Ink> inkOfGlyphs(const QTextLine &line)
{
    std::optional<Ink> ink;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qreal slant = slantedByQt(font) ? Fact::SyntheticSlant.value : 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF glyphRect = font.boundingRect(glyphs[i]);
            if (glyphRect.isEmpty())
                continue;
            const qreal reach =
                slant ? slant * (qMax(std::abs(glyphRect.top()), std::abs(glyphRect.bottom())) + 1) : 0;
            const QRectF placed = glyphRect.translated(positions[i]);
            ink = ink ? Ink{ink->rect | placed, qMax(ink->slant, reach)} : Ink{placed, reach};
        }
    }
    return ink;
}

bool isMark(char32_t c)
{
    return QChar::isMark(c) || QChar::combiningClass(c) != 0;
}

// The most marks stacked on one base that HarfBuzz's fallback places: the longest run of
// marks drawn, any of them, by a font of that kind.
int marksStackedByFallback(const QTextLine &line, const QString &text)
{
    int most = 0;
    qsizetype i = line.textStart();
    const qsizetype end = line.textStart() + line.textLength();
    while (i < end) {
        qsizetype j = i;
        int marks = 0;
        while (j < end) {
            const bool pair = text.at(j).isHighSurrogate() && j + 1 < end && text.at(j + 1).isLowSurrogate();
            const char32_t code = pair ? QChar::surrogateToUcs4(text.at(j), text.at(j + 1)) : text.at(j).unicode();
            if (!isMark(code))
                break;
            j += pair ? 2 : 1;
            ++marks;
        }
        if (marks > most) {
            const QList<QGlyphRun> runs = line.glyphRuns(int(i), int(j - i));
            if (std::any_of(runs.begin(), runs.end(),
                            [](const QGlyphRun &run) { return marksPlacedByFallback(run.rawFont()); }))
                most = marks;
        }
        i = qMax(j, i + 1);
    }
    return most;
}

int referenceSizeFor(qsizetype length)
{
    const qsizetype budget = kReferenceBudget / qMax<qsizetype>(length, 1);
    const int size = int(qMin<qsizetype>(kLargestReference, budget));
    return size % 2 ? size : size - 1;
}

QFont fontAt(const FontRecord &face, int pixelSize)
{
    FontRecord font = face;
    font.height = -pixelSize;
    return font.toQFont();
}
} // namespace

// The one place that decides whether a fit may skip measuring: here, and nowhere else, the
// forecast is made or refused, because the bounds above hold only where Qt lays the line out
// as described there at every size. Every size is measured instead when
//  - the process runs on libraries whose source nobody read for these facts (LibraryStack);
//  - the line holds a tab or an object replacement character: tab stops sit at whole
//    multiples of QTextOption's tab distance (80 pixels), which do not grow with the font; an
//    object replacement character, as the text box holds a line or paragraph separator, splits the
//    line into items laid out apart, and the width then strays below these bounds (without
//    this guard, "見出しjg", U+2029, "見出し…" in ＭＳ Ｐ明朝 measures 11 pixels wide at 1
//    pixel against a least of 12), which is not bounded here;
//  - a font drawing the line, fallback fonts included, is not an SFNT outline font (a Type 1
//    font, or Qt's missing-glyph engine QFontEngineBox, which nothing tells apart safely), carries bitmap strikes or
//    colour bitmaps (but for one colour strike Qt scales), has bitmap fonts of its family
//    name beside it, takes its line metrics from FreeType, or has tables that place glyphs
//    per size (placesInScaledUnits and familyHasBitmapFonts);
//  - its hinting is neither slight nor none at the reference size, and FreeType may move
//    its advances further than rounding them (hintsAdvancesByRounding): the autohinter, a
//    CFF or Type 1 font, instructions run in full.
// Fontconfig settles hinting, antialiasing and the rest per size (a rule may test the pixel
// size), so at() asks it of every size it bounds, as Qt asks (RenderSettings: once a band of
// sizes its rules treat alike), and bounds only
// sizes where every font of the line is drawn as at the reference size; the rest are measured.
// How a font places glyphs is then the reference's at every size bounded: Qt takes linear
// advances exactly where the engine's hint style is none or slight (shouldUseDesignMetrics),
// and an engine that fontconfig gives the same settings gets the same style, so no size
// below the reference needs asking (loading hinted glyphs there would start FreeType's
// autohinter for the face, which the fit itself never needs).
//  - the line is too long to lay out at a size above the largest a fit tries;
//  - the last character has no glyph to tell its overhang by.
std::optional<ExtentForecast> ExtentForecast::make(const FontRecord &face, const QString &line)
{
    const CheckedStack *stack = LibraryStack::current();
    if (!stack)
        return std::nullopt;
    if (line.contains(QChar::Tabulation) || line.contains(QChar::ObjectReplacementCharacter))
        return std::nullopt;
    const int reference = referenceSizeFor(line.size());
    if (reference <= kHintedUpTo)
        return std::nullopt;

    const QFont referenceFont = fontAt(face, reference);
    QTextLayout layout(line, referenceFont);
    const QTextLine laidOut = TextMeasurer::layOutLine(layout);
    const QList<QPair<QRawFont, QList<quint32>>> fonts = fontsOf(laidOut, referenceFont);
    const std::optional<Advances> advances = advancesOf(fonts, reference);
    if (!(laidOut.naturalTextWidth() < kWidestReference) || !advances)
        return std::nullopt;

    ExtentForecast forecast;
    for (const auto &font : fonts) {
        const RenderSettings settings(font.first);
        forecast.m_faces.append({settings, settings.at(reference)});
    }
    const std::optional<Overhang> overhang = lastGlyphOverhang(laidOut, line);
    if (!overhang)
        return std::nullopt;

    qsizetype glyphs = 0;
    for (const QGlyphRun &run : laidOut.glyphRuns())
        glyphs += run.glyphIndexes().size();

    forecast.m_reference = reference;
    forecast.m_roundedAdvances = *advances == Advances::Rounded;
    // Hinted advances and hinted line metrics go together: both come with medium or full hinting.
    forecast.m_roundedLineMetrics = forecast.m_roundedAdvances && stack->roundsHintedLineMetrics;
    forecast.m_advance = laidOut.horizontalAdvance();
    forecast.m_height = laidOut.ascent() + laidOut.descent() + qMax(qreal(0), laidOut.leading());
    forecast.m_glyphs = qreal(qMax(glyphs, qsizetype(laidOut.textLength())));
    forecast.m_overhangLeast = overhang->least;
    forecast.m_overhangMost = overhang->most;
    forecast.m_overhangEmboldened = overhang->emboldened;
    if (const std::optional<Ink> ink = inkOfGlyphs(laidOut)) {
        forecast.m_inked = true;
        forecast.m_inkLeft = ink->rect.left();
        forecast.m_inkTop = ink->rect.top();
        forecast.m_inkRight = ink->rect.right();
        forecast.m_inkBottom = ink->rect.bottom();
        forecast.m_inkSlant = ink->slant;
    }
    forecast.m_emboldened = referenceFont.bold();
    forecast.m_fallbackMarks = marksStackedByFallback(laidOut, line);
    forecast.allowForStrikes(laidOut, referenceFont, *stack);
    return forecast;
}

std::optional<ExtentBounds> ExtentForecast::at(int pixelSize) const
{
    if (pixelSize < 1 || pixelSize > m_reference || !renderedAsReference(pixelSize))
        return std::nullopt;
    const qreal scale = qreal(pixelSize) / m_reference;
    const qreal twice = 1 + scale; // an error at this size and one at the reference, scaled

    const qreal advance = m_advance * scale;
    const qreal advanceSlack = (m_glyphs * advanceSlackPerGlyph(pixelSize) + m_strikeAdvance + m_strikeEdge) * twice;
    const qreal hinting = pixelSize <= kHintedUpTo ? Fact::HintedEdge.value : 0;
    // The last glyph's rectangle against its advance: a rounded advance moves that by its rounding.
    const qreal rounding = m_roundedAdvances ? roundedAdvanceSlack(pixelSize) * twice : 0;
    const qreal overhangLeast = qMax(qreal(0), m_overhangLeast * scale - Fact::OverhangBelow.value - hinting - rounding);
    const qreal emboldening = pixelSize < kEmboldenedBelow ? m_overhangEmboldened * pixelSize : 0;
    const qreal overhangMost =
        qMax(qreal(0), m_overhangMost * scale + Fact::OverhangAbove.value + hinting + emboldening + rounding);

    const qreal height = m_height * scale;
    const qreal heightSlack = (Fact::LineMetrics.value + lineMetricsRounding(Fact::RoundedLineMetrics) + m_strikeHeight) * twice;

    const auto up = [](qreal v) { return int(std::ceil(v)); };
    const ExtentBounds bounds{
        QSize(up(advance - advanceSlack + overhangLeast), up(height - heightSlack)),
        QSize(up(advance + advanceSlack + overhangMost), up(height + heightSlack)),
    };
    return m_inked ? withInk(bounds, pixelSize) : bounds;
}

// The allowances for glyphs of a colour strike Qt scales (Fact::Strike), in
// pixels at the reference size and at each other alike: (m + 2) / 64 for a value of m strike
// pixels, m taken from the value at the reference size.
void ExtentForecast::allowForStrikes(const QTextLine &line, const QFont &font, const CheckedStack &stack)
{
    // The line's own font counts for the height even where it draws nothing.
    const QRawFont own = QRawFont::fromFont(font);
    if (const std::optional<int> strike = singleColourStrike(own)) {
        m_strikeHeight = (m_height * strikeDivisor(own, *strike) / m_reference + Fact::Strike.value) / 64;
    }
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const std::optional<int> strike = singleColourStrike(font);
        if (!strike)
            continue;
        const qreal toStrike = qreal(strikeDivisor(font, *strike)) / m_reference;
        const auto slack = [toStrike](qreal value) { return (std::abs(value) * toStrike + Fact::Strike.value) / 64; };
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF glyphRect = font.boundingRect(glyphs[i]);
            m_strikeAdvance += slack(i < advances.size() ? advances[i].x() : glyphRect.right())
                + (stack.roundsColourAdvances ? Fact::RoundedColourAdvance.value : 0);
            m_strikeEdge = qMax(m_strikeEdge, slack(qMax(qMax(std::abs(glyphRect.left()), std::abs(glyphRect.right())),
                                                          qMax(std::abs(glyphRect.top()), std::abs(glyphRect.bottom())))));
        }
        m_strikeHeight = slack(m_height);
    }
}

// What a synthetic bold's strength adds, rounded, to a glyph's hinted advance where Qt
// emboldens it.
qreal ExtentForecast::emboldenedAdvance(int pixelSize) const
{
    return m_emboldened && pixelSize < kEmboldenedBelow ? Fact::EmboldenStrength.value * pixelSize + 0.5 : 0;
}

// A glyph's own advance rounded by hinting: what moves its rectangle against its advance.
qreal ExtentForecast::roundedAdvanceSlack(int pixelSize) const
{
    return Fact::RoundedAdvance.value + emboldenedAdvance(pixelSize);
}

// A glyph's advance as shaped: rounded by hinting, then with its kerning rounded once more.
qreal ExtentForecast::advanceSlackPerGlyph(int pixelSize) const
{
    if (!m_roundedAdvances)
        return Fact::AdvancePerGlyph.value;
    return Fact::AdvancePerGlyph.value + Fact::ShapedRoundedAdvance.value + emboldenedAdvance(pixelSize);
}

qreal ExtentForecast::lineMetricsRounding(const LayoutFact &fact) const
{
    return m_roundedLineMetrics ? fact.value : 0;
}

bool ExtentForecast::renderedAsReference(int pixelSize) const
{
    return std::all_of(m_faces.begin(), m_faces.end(),
                       [pixelSize](const Face &f) { return f.settings.at(pixelSize) == f.atReference; });
}

// The bounds grown by the ink outside them, as the measurement does: the ink's edges at this size
// lie within the allowances at the top of this file of the reference's, scaled.
ExtentBounds ExtentForecast::withInk(const ExtentBounds &bounds, int pixelSize) const
{
    const qreal scale = qreal(pixelSize) / m_reference;
    const qreal twice = 1 + scale;
    qreal edge = Fact::InkEdge.value;
    if (pixelSize <= kHintedUpTo)
        edge += Fact::HintedEdge.value;
    if (m_emboldened && pixelSize < kEmboldenedBelow)
        edge += Fact::EmboldenReach.value * Fact::EmboldenStrength.value * pixelSize;
    qreal across = (m_glyphs * advanceSlackPerGlyph(pixelSize) + m_strikeAdvance + m_strikeEdge) * twice
        + m_inkSlant * scale + edge;
    qreal down = (Fact::LineMetrics.value + lineMetricsRounding(Fact::RoundedAscent) + m_strikeHeight + m_strikeEdge) * twice
        + Fact::Baseline.value + edge;
    if (m_fallbackMarks > 0) {
        const qreal strength =
            m_emboldened && pixelSize < kEmboldenedBelow ? Fact::EmboldenStrength.value * pixelSize : 0;
        across += Fact::FallbackMark.value * twice + strength / 2;
        down += Fact::FallbackMark.value * (m_fallbackMarks + 1) * twice + strength * m_fallbackMarks;
    }

    struct Span
    {
        qreal low, high;
    };
    const auto around = [scale](qreal v, qreal slack) { return Span{v * scale - slack, v * scale + slack}; };
    const Span left = around(m_inkLeft, across);
    const Span right = around(m_inkRight, across);
    const Span top = around(m_inkTop, down);
    const Span bottom = around(m_inkBottom, down);

    // Whole pixels: the pixel measurement is a whole number inside each span.
    const auto low = [](qreal v) { return qMax(0, int(std::floor(v))); };
    const auto high = [](qreal v) { return qMax(0, int(std::ceil(v))); };
    return ExtentBounds{
        QSize(qMax(bounds.least.width(), low(right.low)) + low(-left.high),
              qMax(bounds.least.height(), low(bottom.low)) + low(-top.high)),
        QSize(qMax(bounds.most.width(), high(right.high)) + high(-left.low),
              qMax(bounds.most.height(), high(bottom.high)) + high(-top.low)),
    };
}