#!/usr/bin/env python3
# Writes zorbel-marks.ttf, a face of one regular style that Qt emboldens and slants itself,
# with a mark of zero advance whose ink lies right of its origin and high up: the case where
# synthetic bold widens the box but not the advance. Its Ogham space mark, a whitespace
# character with ink, draws its bar past its advance, and the control point of the bar's round
# end lies past that ink: after a trailing whitespace character Qt counts no overhang, so the
# line's measured width ends with the ink, short of the glyph's box (FreeType's box holds the
# control points). A bar whose box is its ink would not tell, as the measure counts the ink.
# Needs python3-fonttools; the file it writes is committed, so the tests do not. Glyphs are
# added at the end, so the others keep their indexes, and the dates are fixed, so the same
# script writes the same file.
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def box(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


# A bar with its right end rounded, whose ink reaches `bulge` past x1 and whose control point
# twice that.
def bar(x0, y0, x1, y1, bulge):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.qCurveTo((x1 + 2 * bulge, (y0 + y1) // 2), (x1, y0))
    pen.closePath()
    return pen.glyph()


fb = FontBuilder(1000, isTTF=True)
fb.updateHead(created=3880279409, modified=3880279409)  # when it was first written
names = [".notdef", "space", "z", "commaaboverightcomb", "uni1680"]
fb.setupGlyphOrder(names)
fb.setupCharacterMap({0x20: "space", 0x7A: "z", 0x0315: "commaaboverightcomb", 0x1680: "uni1680"})
fb.setupGlyf({
    ".notdef": box(50, 0, 450, 700),
    "space": TTGlyphPen(None).glyph(),
    "z": box(40, 0, 460, 500),
    "commaaboverightcomb": box(-40, 620, 120, 780),
    # The box passes the ink by 6 units: more than the half pixel an overhang is allowed from
    # about 85 px up, less than the two an ink edge is at the largest size a fit tries (267 px).
    "uni1680": bar(0, 300, 900, 380, 6),
})
fb.setupHorizontalMetrics({".notdef": (500, 50), "space": (250, 0), "z": (500, 40),
                           "commaaboverightcomb": (0, -40), "uni1680": (500, 0)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Zorbel Marks", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=0, usWinAscent=800,
            usWinDescent=200, usWeightClass=400, fsSelection=0x40)
fb.setupPost()
fb.save("zorbel-marks.ttf")
