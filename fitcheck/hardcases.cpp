/*
 * Holds two constant tables, font styles and difficult lines of text, and hands them out as views
 * for callers that walk through them. A single line can also be fetched by its name, which decodes
 * its UTF-8 bytes into a QString. The tables are fixed at build time and nothing here changes
 * them, so calls may come in any order.
 */
#include "fitcheck/hardcases.h"

#include "platform/fontrecord.h"

#include <QtGlobal>
#include <cstring>

namespace {
// Weight and slant in their four combinations; underline and strike-out have no row.
const FitStyle kStyles[] = {
    {"regular", 0}, {"bold", fsBold}, {"italic", fsItalic}, {"bolditalic", fsBold | fsItalic}};

const HardLine kLines[] = {
    {"latin", "Zorbel"},
    {"narrow", "i"},
    {"single", "f"},
    {"kerning-pairs", "AV To Wa"},
    {"kerning-short", "AV To"},
    {"cjk", "見出しの文字"},
    {"cjk-digits", "見出し 2026"},
    {"kana", "こんにちは"},
    {"mixed", "見出し 2026 Zorbel"},
    {"fallback-face", "A☃ʘB"},
    {"marks-latin", "a\u0301\u0302\u0303\u0304\u0308"},
    {"marks-latin-below", "q\u0323\u0324\u0330x\u0301\u0302"},
    {"marks-combining", "q\u0323\u0324x\u0301\u0302\u0303"},
    {"marks-cjk", "日\u0301\u0302\u0303\u0308本\u0323\u0324"},
    {"marks-precomposed", "ẶǺỞỆ"},
    {"mark-far-along", "xxxxxxxxxxẶ"},
    // A mark of zero advance, drawn by another face than its base.
    {"ends-in-mark", "見出し字\u0336"},
    {"ends-in-mark-past-origin", "見出し字\u0315"},
    {"slanted-ink", "AWjgy日本W"},
    {"descenders", "jpg日本"},
    {"script-ink", "jfffy"},
    {"overhangs", "fff jjj ÿ"},
    {"thai", "ปู่ที่นี่ฟ้า"},
    {"arabic", "مرحبا بالعالم"},
    {"hebrew", "שָׁלוֹם עוֹלָם"},
    {"japanese", "見出しの文字、ｶﾀｶﾅと漢字"},
    {"emoji-flags", "🇯🇵🇺🇸🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
    {"emoji-zwj", "👨\u200D👩\u200D👧\u200D👦👩🏽\u200D💻"},
    {"emoji-skin", "👍🏻👍🏿"},
    {"emoji-keycaps", "1\uFE0F\u20E3#\uFE0F\u20E3"},
    {"emoji-vs", "\u263A\uFE0F\u263A\uFE0E\u2764\uFE0F\u2764\uFE0E"},
    {"emoji-in-text", "A🦊B"},
    {"emoji-face-in-text", "A😀B"},
    {"emoji-face-thumb-flag", "😀👍🇯🇵"},
    {"spaces", "a\u00A0b\u2002c\u2003d\u2009e\u200Af\u3000g\u202Fh\u205Fi\u1680j"},
    {"spaces-trailing", "ab \u3000\u2003"},
    {"spaces-leading", "\u3000  ab"},
    {"blanks-trailing", "ab  "},
    // Qt adds no overhang after a trailing whitespace character, even one with ink.
    {"ends-in-inked-space", "abc\u1680"},
    {"zero-width", "a\u200Bb\u200Dc\uFEFFd"},
    {"tabs", "a\tb\t\tc"},
    // The first line ends at a line or paragraph separator; what follows is not drawn.
    {"line-separator", "ab\u2028cd"},
    {"line-separator-kerned", "Wolf fjord\u2028AVAVAVAVAVAVAVAV"},
    {"line-separator-slanted", "fjf\u2028x"},
    {"paragraph-separator", "ab\u2029cd"},
    {"paragraph-separator-cjk", "見出しjg\u2029見出し見出し見出し"},
    {"long-latin", "The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the "
                   "lazy dog. The quick brown fox jumps over the lazy dog. 0123456789"},
    {"long-mixed", "The quick brown fox jumps over the lazy dog; 0123456789 AVAWAY ffi fl 見出し"},
    {"long-cjk", "見出しの文字を大きく見せる見出しの文字を大きく見せる見出しの文字を大きく見せる"},
    // Rounding of each kerned pair adds up only over many of them.
    {"long-kerned", "AVAWAYAVAWAYAVAWAYAVAWAYAVAWAYAVAWAYAVAWAYAVAWAY"},
    {"long-kerned-pairs", "AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV"},
};
} // namespace

std::span<const FitStyle> fitStyles()
{
    // The view refers to a static array, so it stays valid for the whole run and grows with the
    // table.
    return kStyles;
}

std::span<const HardLine> hardLines()
{
    return kLines;
}

QString hardLine(const char *name)
{
    // Searches from the top and compares exactly, upper and lower case being different.
    for (const HardLine &line : kLines) {
        if (std::strcmp(line.name, name) == 0)
            return QString::fromUtf8(line.text);
    }
    // qFatal does not return, so no value is needed after it: a misspelt name ends the program
    // rather than yielding an empty line.
    qFatal("no hard line named %s", name);
}
