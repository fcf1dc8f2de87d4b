#!/usr/bin/env python3
# Writes zorbel-marks.ttf, a face of one regular style that Qt emboldens and slants itself,
# with a mark of zero advance whose ink lies right of its origin and high up: the case where
# synthetic bold widens the box but not the advance. Needs python3-fonttools; the file it
# writes is committed, so the tests do not.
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


fb = FontBuilder(1000, isTTF=True)
names = [".notdef", "space", "z", "commaaboverightcomb"]
fb.setupGlyphOrder(names)
fb.setupCharacterMap({0x20: "space", 0x7A: "z", 0x0315: "commaaboverightcomb"})
fb.setupGlyf({
    ".notdef": box(50, 0, 450, 700),
    "space": TTGlyphPen(None).glyph(),
    "z": box(40, 0, 460, 500),
    "commaaboverightcomb": box(-40, 620, 120, 780),
})
fb.setupHorizontalMetrics({".notdef": (500, 50), "space": (250, 0), "z": (500, 40),
                           "commaaboverightcomb": (0, -40)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Zorbel Marks", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=0, usWinAscent=800,
            usWinDescent=200, usWeightClass=400, fsSelection=0x40)
fb.setupPost()
fb.save("zorbel-marks.ttf")
