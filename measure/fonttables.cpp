#include "measure/fonttables.h"

#include <QtGlobal>
#include <cstdlib>

namespace {
constexpr quint32 kXAdvanceDevice = 0x0040;

// Whether the x advance of a value record has a device table of pixel corrections per size.
// One of format 0x8000 is a variation index instead: HarfBuzz takes its delta in design units
// and scales it like any other value (VariationDevice::get_x_delta, em_scalef_x), rounded to
// 1/64 pixel, which the allowance per glyph covers. Its offset counts from `base`.
bool advanceCorrectedPerSize(TableReader &t, quint32 base, quint32 record, quint32 valueFormat)
{
    if (!(valueFormat & kXAdvanceDevice))
        return false;
    const quint32 device = t.u16(record + 2 * quint32(qPopulationCount(valueFormat & 0x3f)));
    constexpr quint32 kVariationIndex = 0x8000;
    return device && t.u16(base + device + 4) != kVariationIndex;
}

quint32 valueRecordSize(quint32 valueFormat)
{
    return 2 * quint32(qPopulationCount(valueFormat & 0xff));
}

// Single adjustment: one value record (format 1) or one per glyph (format 2).
bool singleCorrectedPerSize(TableReader &t, quint32 subtable)
{
    const quint32 valueFormat = t.u16(subtable + 4);
    if (!(valueFormat & kXAdvanceDevice))
        return false;
    const bool one = t.u16(subtable) == 1;
    const quint32 records = one ? 1 : t.u16(subtable + 6);
    const quint32 first = subtable + (one ? 6 : 8);
    for (quint32 i = 0; i < records && t.ok(); ++i) {
        if (advanceCorrectedPerSize(t, subtable, first + i * valueRecordSize(valueFormat), valueFormat))
            return true;
    }
    return false;
}

// Pair adjustment: pair sets of glyph pairs (format 1), or a class by class array (format 2).
bool pairCorrectedPerSize(TableReader &t, quint32 subtable)
{
    const quint32 format1 = t.u16(subtable + 4), format2 = t.u16(subtable + 6);
    if (!((format1 | format2) & kXAdvanceDevice))
        return false;
    const quint32 size1 = valueRecordSize(format1), size2 = valueRecordSize(format2);
    const auto pairCorrected = [&](quint32 base, quint32 record) {
        return advanceCorrectedPerSize(t, base, record, format1)
            || advanceCorrectedPerSize(t, base, record + size1, format2);
    };
    if (t.u16(subtable) == 1) {
        const quint32 sets = t.u16(subtable + 8);
        for (quint32 i = 0; i < sets && t.ok(); ++i) {
            const quint32 set = subtable + t.u16(subtable + 10 + 2 * i);
            const quint32 pairs = t.u16(set);
            for (quint32 j = 0; j < pairs && t.ok(); ++j) {
                if (pairCorrected(set, set + 2 + j * (2 + size1 + size2) + 2))
                    return true;
            }
        }
        return false;
    }
    const quint32 records = t.u16(subtable + 12) * t.u16(subtable + 14);
    for (quint32 i = 0; i < records && t.ok(); ++i) {
        if (pairCorrected(subtable, subtable + 16 + i * (size1 + size2)))
            return true;
    }
    return false;
}
} // namespace

bool gposPlacesBySize(const QByteArray &gpos)
{
    if (gpos.isEmpty())
        return false;
    TableReader t(gpos);
    const quint32 lookupList = t.u16(8);
    const quint32 lookups = t.u16(lookupList);
    for (quint32 i = 0; i < lookups && t.ok(); ++i) {
        const quint32 lookup = lookupList + t.u16(lookupList + 2 + 2 * i);
        const quint32 lookupType = t.u16(lookup);
        const quint32 subtables = t.u16(lookup + 4);
        for (quint32 j = 0; j < subtables && t.ok(); ++j) {
            quint32 subtable = lookup + t.u16(lookup + 6 + 2 * j);
            quint32 type = lookupType;
            if (type == 9) { // extension: the real subtable is further on
                type = t.u16(subtable + 2);
                subtable += t.u32(subtable + 4);
            }
            if (type == 1 && singleCorrectedPerSize(t, subtable))
                return true;
            if (type == 2 && pairCorrectedPerSize(t, subtable))
                return true;
            if (type == 3) {
                const quint32 records = t.u16(subtable + 4);
                for (quint32 k = 0; k < 2 * records && t.ok(); ++k) {
                    const quint32 anchor = t.u16(subtable + 6 + 2 * k);
                    if (anchor && t.u16(subtable + anchor) != 1)
                        return true;
                }
            }
        }
    }
    return !t.ok();
}

bool drawsFromOutlines(const QRawFont &font)
{
    // The strikes' locations, which their data (megabytes, copied when asked for) needs.
    for (const char *tag : {"EBLC", "CBLC", "bloc", "sbix"}) {
        if (!font.fontTable(tag).isEmpty())
            return false;
    }
    // An SFNT font. A font without SFNT tables may be a Type 1 font (the file Qt picks for
    // some URW faces, where their Type 1 and OpenType files are both installed), but also
    // Qt's missing-glyph engine (QFontEngineBox) for characters no font has, whose QRawFont::familyName() reads
    // past an empty list of families (Qt 6.4; found by the main window's fuzzer): nothing
    // tells the two apart safely, so both are measured at every size.
    return !font.fontTable("maxp").isEmpty();
}

// The pixel size of a colour bitmap font's only strike, which Qt scales to every size; none
// for any other font. (CBLC: a 32-bit count at 4, then 48-byte size tables, ppemY at 45.)
std::optional<int> singleColourStrike(const QRawFont &font)
{
    // CBLC first: the outline tables may be megabytes, and are read only for a colour font.
    const QByteArray cblcTable = font.fontTable("CBLC");
    if (cblcTable.isEmpty())
        return std::nullopt;
    for (const char *tag : {"EBLC", "bloc", "sbix", "glyf", "CFF ", "CFF2"}) {
        if (!font.fontTable(tag).isEmpty())
            return std::nullopt;
    }
    TableReader cblc(cblcTable);
    if (cblc.u32(4) != 1)
        return std::nullopt;
    const int ppem = int(cblc.u16(8 + 44) & 0xff);
    return cblc.ok() && ppem > 0 ? std::optional<int>(ppem) : std::nullopt;
}

// What Qt divides the size by to scale the strike: FreeType's strike height (the size's
// `height`, tt_face_load_strike_metrics), its ascender less its descender from the CBLC hori
// line metrics at 16 and 17, either sign of descender taken; a strike with neither takes its
// highest and lowest points (24 and 25), and where that is nothing, the ppem. The larger of
// that and the ppem is taken: a larger divisor only widens the allowances.
int strikeDivisor(const QRawFont &font, int ppem)
{
    const QByteArray cblcTable = font.fontTable("CBLC");
    TableReader cblc(cblcTable);
    const quint32 lineMetrics = cblc.u16(8 + 16), extremes = cblc.u16(8 + 24);
    int ascender = qint8(lineMetrics >> 8), descender = qint8(lineMetrics & 0xff);
    if (ascender == 0 && descender == 0)
        ascender = qint8(extremes >> 8), descender = qint8(extremes & 0xff);
    return qMax(ppem, std::abs(ascender) + std::abs(descender));
}

bool mayAskForNativeClearType(const QByteArray &program)
{
    const auto byte = [&](qsizetype i) { return i < program.size() ? quint8(program.at(i)) : 0; };
    std::optional<int> pushedLast;
    qsizetype i = 0;
    while (i < program.size()) {
        const quint8 op = byte(i);
        qsizetype values = 0, width = 1, start = i + 1;
        if (op == 0x40 || op == 0x41) { // NPUSHB, NPUSHW: a count, then the values
            values = byte(i + 1);
            width = op == 0x41 ? 2 : 1;
            start = i + 2;
        } else if (op >= 0xb0 && op <= 0xbf) { // PUSHB[n], PUSHW[n]
            values = (op & 7) + 1;
            width = op >= 0xb8 ? 2 : 1;
        } else if (op == 0x8e && pushedLast.value_or(3) == 3) {
            return true;
        }
        if (values > 0) {
            const qsizetype last = start + (values - 1) * width;
            pushedLast = width == 2 ? int(qint16(byte(last) << 8 | byte(last + 1))) : int(byte(last));
        } else {
            pushedLast.reset();
        }
        i = start + values * width;
    }
    return false;
}

bool hasTrueTypeOutlines(const QRawFont &font)
{
    const QByteArray maxpTable = font.fontTable("maxp");
    TableReader maxp(maxpTable);
    return maxp.u32(0) == 0x00010000;
}

bool markedItalic(const QRawFont &font)
{
    const QByteArray os2Table = font.fontTable("OS/2");
    TableReader os2(os2Table);
    constexpr quint32 kItalic = 1, kOblique = 512;
    return os2Table.size() >= 64 && (os2.u16(62) & (kItalic | kOblique));
}

std::optional<int> weightClass(const QRawFont &font)
{
    const QByteArray os2Table = font.fontTable("OS/2");
    TableReader os2(os2Table);
    return os2Table.size() >= 6 ? std::optional<int>(int(os2.u16(4))) : std::nullopt;
}

std::optional<QByteArray> postScriptName(const QRawFont &font)
{
    const QByteArray table = font.fontTable("name");
    TableReader name(table);
    const int count = int(name.u16(2));
    const qsizetype strings = name.u16(4);
    constexpr int kPostScriptName = 6;
    qsizetype windows = -1, macintosh = -1;
    for (int i = 0; i < count && name.ok(); ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        if (int(name.u16(record + 6)) != kPostScriptName || name.u16(record + 8) == 0)
            continue;
        const quint32 platform = name.u16(record), encoding = name.u16(record + 2), language = name.u16(record + 4);
        if (platform == 3 && encoding == 1 && language == 0x409 && windows < 0)
            windows = record;
        else if (platform == 1 && encoding == 0 && language == 0 && macintosh < 0)
            macintosh = record;
    }
    const qsizetype record = windows >= 0 ? windows : macintosh;
    if (!name.ok() || record < 0)
        return std::nullopt;
    const qsizetype length = name.u16(record + 8);
    const qsizetype at = strings + qsizetype(name.u16(record + 10));
    if (at + length > table.size())
        return std::nullopt;
    const int width = windows >= 0 ? 2 : 1; // UTF-16BE or 8-bit
    QByteArray ascii;
    for (qsizetype i = 0; i + width <= length; i += width) {
        const quint32 c = width == 2 ? name.u16(at + i) : quint32(quint8(table.at(at + i)));
        if (c < 33 || c > 126)
            return std::nullopt;
        ascii.append(char(c));
    }
    if (!name.ok() || ascii.isEmpty())
        return std::nullopt;
    return ascii;
}
