#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Fontconfig's rules as its configuration files write them (<match>: tests, then edits), kept
// only as far as telling which pixel sizes they can treat apart: the objects each rule reads
// and edits, and the numbers it compares the sizes with.
//
// What that rests on, read in the source of fontconfig 2.14.1 and 2.15.0 and of Qt 6.4.2 and
// 6.8.2 (the stacks LibraryStack checks):
//  - FcConfigFileInfoIter lists every file fontconfig parsed, and a file's rules run exactly
//    when it is "enabled" (fcxml.c, FcConfigParseAndLoadFromMemoryInternal: load);
//  - Qt asks with the family, file, face index and pixel size alone, runs the request's rules,
//    then FcDefaultSubstitute, then prepares the font (QFontconfigDatabase::setupFontEngine:
//    FcFontMatch in 6.4, FcFontRenderPrepare on the font of that file in 6.8);
//  - FcDefaultSubstitute adds the point size from the pixel size, dpi and scale (fcdefault.c),
//    so the request's rules see no point size: a test of an object the pattern lacks fails
//    unless qual="all", and passes alike at every size then (fccfg.c,
//    FcConfigSubstituteWithPat);
//  - FcFontRenderPrepare takes the font's own values, the request's where the font has none,
//    then runs the font's rules (fcmatch.c); a rule's values come only from the objects it
//    names, so a rule that names no size treats every size alike.
struct ConfigRule
{
    // When the rule runs: on the request (before FcDefaultSubstitute fills in the point size),
    // on the font prepared for drawing, or when fonts are scanned into the cache.
    enum class Phase { Pattern, Font, Scan };

    struct Test
    {
        QString object;
        QString target;  // "pattern", "font" or "default" (the rule's own)
        QString qual;    // "any", "all", "first" or "not_first"
        QString compare; // "eq", "not_eq", "less", "less_eq", "more", "more_eq", ...
        QStringList reads;             // objects its value names (<name>)
        std::optional<double> number;  // the value, when it is a number alone
        std::optional<bool> boolean;   // the value, when it is a <bool> alone
    };
    struct Edit
    {
        QString object;
        QStringList reads; // objects its expression names
    };

    Phase phase = Phase::Pattern;
    QList<Test> tests;
    QList<Edit> edits;
};

// The files whose rules fontconfig runs, in its order, as it names them (FcConfigFileInfoIter,
// those "enabled").
QStringList loadedConfigFiles();

// The rules of one file's text; none when the text is not one fontconfig reads. An <alias> is
// not kept: it tests and changes families alone, and reads no size.
std::optional<QList<ConfigRule>> parseConfigRules(const QByteArray &xml);

// A rule's comparison of a size with a number.
struct SizeTest
{
    bool points = false; // the size in points ("size"), else in pixels ("pixelsize")
    double value = 0;
    bool operator==(const SizeTest &) const = default;
};

// What fontconfig knows of a face without asking about a size: an outline font, scalable.
struct FaceTraits
{
    bool outline = true;
    bool scalable = true;
};

struct SizeTests
{
    QList<SizeTest> tests;
    // Some of them are the request's rules: the request must be substituted at each band.
    bool inRequest = false;
};

// Every comparison of a size with a number that can change how fontconfig has the face drawn
// (hinting, hint style, autohinter, antialiasing, sub-pixel order, LCD filter), so that two
// pixel sizes on the same side of each of these numbers are drawn alike; none when a rule that
// can change those settings reads a size otherwise (in an expression, against another object,
// or after a rule changed it), which leaves every size to be asked.
std::optional<SizeTests> sizeTestsDeciding(const QList<ConfigRule> &rules, FaceTraits face);

// The point size FcDefaultSubstitute gives a request that names the pixel size alone, at the
// resolution and scale it assumes when none is set (75 dpi, scale 1).
double fontconfigPointSize(int pixelSize);

// Where each number the rules compare a size with falls among the pixel sizes: a size is
// below it, at it or above it. Sizes that fall alike for every number are drawn alike, and
// share a key.
class SizeBands
{
public:
    static constexpr int kUpTo = 1 << 16; // larger sizes are not banded
    static constexpr qsizetype kMaxTests = 31; // two bits a number in the key

    explicit SizeBands(const QList<SizeTest> &tests);
    quint64 keyAt(int pixelSize) const;

private:
    struct Edge
    {
        int atOrAbove; // the first size at the number or above it
        int above;     // the first size above it
    };
    QList<Edge> m_edges;
};
