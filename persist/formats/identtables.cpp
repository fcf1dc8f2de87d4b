#include "persist/formats/identtables.h"

#include <array>

namespace {
// Windows' own names, spelt as its headers spell them (HANGEUL, not Hangul): files carry
// them so.
constexpr std::array<NamedInteger, 18> kCharsets{{
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},          {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},       {"GB2312_CHARSET", 134},    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},       {"TURKISH_CHARSET", 162},   {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},      {"BALTIC_CHARSET", 186},    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},        {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
}};

// The class library's cursor identifiers; the text box keeps its cursors at their
// defaults, so these only matter for files written elsewhere.
constexpr std::array<NamedInteger, 22> kCursors{{
    {"crDefault", 0},      {"crNone", -1},        {"crArrow", -2},      {"crCross", -3},
    {"crIBeam", -4},       {"crSizeNESW", -6},    {"crSizeNS", -7},     {"crSizeNWSE", -8},
    {"crSizeWE", -9},      {"crUpArrow", -10},    {"crHourGlass", -11}, {"crDrag", -12},
    {"crNoDrop", -13},     {"crHSplit", -14},     {"crVSplit", -15},    {"crMultiDrag", -16},
    {"crSQLWait", -17},    {"crNo", -18},         {"crAppStart", -19},  {"crHelp", -20},
    {"crHandPoint", -21},  {"crSizeAll", -22},
}};
} // namespace

std::span<const NamedInteger> charsetNames()
{
    return kCharsets;
}

std::span<const NamedInteger> cursorNames()
{
    return kCursors;
}

std::optional<QString> integerToIdent(std::span<const NamedInteger> table, qint32 value)
{
    for (const NamedInteger &row : table) {
        if (row.value == value)
            return QString::fromLatin1(row.name);
    }
    return std::nullopt;
}

std::optional<qint32> identToInteger(std::span<const NamedInteger> table, const QString &name)
{
    for (const NamedInteger &row : table) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.value;
    }
    return std::nullopt;
}
