#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QtEndian>
#include <optional>

// What a font's own SFNT tables say, read without asking Qt or FreeType how they use it: each
// reader checks every offset, and a table too short to hold a value reads as zero and marks
// the reader as failed.
class TableReader
{
public:
    explicit TableReader(const QByteArray &table) : m_table(table) {}
    bool ok() const { return m_ok; }
    quint32 u16(qsizetype offset) { return read<quint16>(offset); }
    qint32 i16(qsizetype offset) { return read<qint16>(offset); }
    quint32 u32(qsizetype offset) { return read<quint32>(offset); }

private:
    template<typename T>
    T read(qsizetype offset)
    {
        if (offset < 0 || offset + qsizetype(sizeof(T)) > m_table.size()) {
            m_ok = false;
            return 0;
        }
        return qFromBigEndian<T>(m_table.constData() + offset);
    }
    const QByteArray &m_table;
    bool m_ok = true;
};

// An SFNT outline font without bitmap strikes. A font without SFNT tables (a Type 1 font, or
// Qt's missing-glyph engine, QFontEngineBox, for characters no font has) is not one.
bool drawsFromOutlines(const QRawFont &font);

// The pixel size of a colour bitmap font's only strike (CBLC of one size table, no outlines);
// none for any other font.
std::optional<int> singleColourStrike(const QRawFont &font);

// The height of that strike as FreeType gives it: its ascender less its descender (CBLC hori
// line metrics), or the ppem where those are unset; the larger of the two.
int strikeDivisor(const QRawFont &font, int ppem);

// TrueType outlines (maxp version 1.0; CFF fonts have 0.5), told without the glyf table,
// which Qt would copy whole.
bool hasTrueTypeOutlines(const QRawFont &font);

// Whether a TrueType program may set selector 3 of INSTCTRL (native ClearType), walked
// instruction by instruction past the data pushes carry: yes unless each INSTCTRL (0x8E)
// follows a push whose last value, the selector it pops first, is another one.
bool mayAskForNativeClearType(const QByteArray &program);

// Whether a GPOS table asks HarfBuzz to place glyphs by amounts that are not its design units
// scaled: device tables (pixel corrections per size) on advances, though not the variation
// indices of variable fonts that share their place, and cursive attachment,
// which sets advances, at anchors on hinted outline points or with device tables. A table
// that cannot be read counts as asking.
bool gposPlacesBySize(const QByteArray &gpos);

// The OS/2 table's fsSelection marks the face italic or oblique.
bool markedItalic(const QRawFont &font);

// The OS/2 table's usWeightClass, or none without one.
std::optional<int> weightClass(const QRawFont &font);

// The font's PostScript name (name table, name 6: Windows Unicode English first, else Macintosh
// Roman), as printable ASCII; none where it has none or another character.
std::optional<QByteArray> postScriptName(const QRawFont &font);
