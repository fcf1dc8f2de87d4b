#pragma once

#include "measure/extentbounds.h"
#include "measure/layoutfacts.h"
#include "measure/librarystack.h"
#include "measure/rendersettings.h"
#include "platform/fontrecord.h"

#include <QList>
#include <QString>
#include <QTextLine>
#include <optional>

// Bounds on the extent of one line at any pixel size up to a large one, taken from a single
// layout of the line at that large size: the width and the height Qt gives the line are
// straight lines in the pixel size, give or take rounding that is bounded here. A size whose
// bounds decide the fit need no font of its own, which is what measuring a size costs most.
class ExtentForecast
{
public:
    // The forecast for `line` in the face, style and pitch of `face` (its size is not used),
    // or none where the bounds cannot be trusted and every size must be measured.
    static std::optional<ExtentForecast> make(const FontRecord &face, const QString &line);

    // Bounds at a pixel size, or none for a size above the one laid out or one that
    // fontconfig has drawn otherwise than that one.
    std::optional<ExtentBounds> at(int pixelSize) const;

    int referencePixelSize() const { return m_reference; }

private:
    ExtentBounds withInk(const ExtentBounds &bounds, int pixelSize) const;
    // Fontconfig has every font of the line drawn at this size as at the reference size.
    bool renderedAsReference(int pixelSize) const;
    qreal emboldenedAdvance(int pixelSize) const;
    qreal roundedAdvanceSlack(int pixelSize) const;
    qreal advanceSlackPerGlyph(int pixelSize) const;
    qreal lineMetricsRounding(const LayoutFact &fact) const;
    void allowForStrikes(const QTextLine &line, const QFont &font, const CheckedStack &stack);

    int m_reference = 0;       // the pixel size the line was laid out at
    qreal m_advance = 0;       // the line's advance there, glyph after glyph
    qreal m_height = 0;        // ascent, descent and leading there
    qreal m_glyphs = 0;        // glyphs in the line, each rounded on its own
    bool m_roundedAdvances = false; // a font lays glyphs at advances hinting rounded
    bool m_roundedLineMetrics = false; // and rounds its ascent, descent and leading
    qreal m_overhangLeast = 0; // how far the last glyph's ink may pass its advance there
    qreal m_overhangMost = 0;
    qreal m_overhangEmboldened = 0; // more at sizes Qt emboldens a synthetic bold, per pixel
    // The rectangle around the ink of every glyph there, in the line's coordinates (its origin at
    // the start of the line, on top of it), when the line has ink.
    bool m_inked = false;
    qreal m_inkLeft = 0;
    qreal m_inkTop = 0;
    qreal m_inkRight = 0;
    qreal m_inkBottom = 0;
    qreal m_inkSlant = 0;    // how far a slant may move the ink sideways either way there
    bool m_emboldened = false; // the face may be emboldened by Qt at small sizes
    int m_fallbackMarks = 0;   // the most marks on one base placed by HarfBuzz's fallback
    // What the rounded scale of the colour strikes Qt scales adds to the advances, the height
    // and each edge of a glyph's rectangle.
    qreal m_strikeAdvance = 0;
    qreal m_strikeHeight = 0;
    qreal m_strikeEdge = 0;
    // Each font drawing the line, and how fontconfig has it drawn at the reference size: a
    // size where that differs is not bounded.
    struct Face
    {
        RenderSettings settings;
        quint32 atReference;
    };
    QList<Face> m_faces;
};
