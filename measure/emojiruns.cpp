/*
 * Finds the stretches of a line to be drawn as emoji and gives them the colour face. emojiRuns
 * walks the text from left to right and asks sequenceEnd at each position how far an emoji
 * reaches; sequenceEnd tries keycaps and flags first, then chains elements over joiners. Each of
 * these helpers answers with its own start index for "none here". Indexes and lengths count UTF-16
 * units throughout, as QTextLayout expects.
 */
#include "measure/emojiruns.h"

#include "measure/emojitable.h"

#include <QFontDatabase>
#include <QTextCharFormat>
#include <algorithm>

namespace {
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTextStyle = 0xFE0E;
constexpr char32_t kEmojiStyle = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

bool inRanges(std::span<const emoji::CodeRange> ranges, char32_t c)
{
    // The first range starting past c is found, so only the one before it can hold c; this needs
    // the ranges sorted and disjoint. With 10-20 and 30-40, 25 steps back to 10-20 and fails on
    // its end.
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                                     [](char32_t v, const emoji::CodeRange &r) { return v < r.first; });
    return it != ranges.begin() && c <= std::prev(it)->last;
}

bool isEmoji(char32_t c) { return inRanges(emoji::emojiRanges(), c); }
bool drawnAsEmoji(char32_t c) { return inRanges(emoji::presentationRanges(), c); }
bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
bool isSkinTone(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
bool isTag(char32_t c) { return c >= 0xE0020 && c <= 0xE007E; }
bool isCancelTag(char32_t c) { return c == 0xE007F; }
bool isKeycapBase(char32_t c) { return (c >= u'0' && c <= u'9') || c == u'#' || c == u'*'; }

// Code points of a UTF-16 string by index; past either end, 0.
class CodePoints
{
public:
    explicit CodePoints(const QString &text) : m_text(text) {}
    qsizetype size() const { return m_text.size(); }
    char32_t at(qsizetype i) const
    {
        if (i < 0 || i >= m_text.size())
            return 0;
        const QChar c = m_text.at(i);
        if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text.at(i + 1).isLowSurrogate())
            return QChar::surrogateToUcs4(c, m_text.at(i + 1));
        // An unpaired surrogate comes back as itself, one unit long.
        return c.unicode();
    }
    qsizetype next(qsizetype i) const { return i + (at(i) > 0xFFFF ? 2 : 1); }

private:
    // Held by reference, so the string must outlive this object.
    const QString &m_text;
};

// The end of one emoji (a character with its style request, skin tone and tags) starting at
// `i`, or `i` when none starts there. After a ZWJ any emoji character joins.
qsizetype elementEnd(const CodePoints &s, qsizetype i, bool joined)
{
    const char32_t c = s.at(i);
    if (!isEmoji(c))
        return i;
    qsizetype j = s.next(i);
    if (s.at(j) == kTextStyle)
        return i;
    bool asEmoji = joined || drawnAsEmoji(c);
    if (s.at(j) == kEmojiStyle) {
        asEmoji = true;
        j = s.next(j);
    }
    if (isSkinTone(s.at(j))) {
        asEmoji = true;
        j = s.next(j);
    }
    // Tags lengthen an element but do not by themselves make it an emoji.
    if (isTag(s.at(j))) {
        while (isTag(s.at(j)))
            j = s.next(j);
        if (isCancelTag(s.at(j)))
            j = s.next(j);
    }
    return asEmoji ? j : i;
}

// The end of the emoji sequence starting at `i`, or `i` when none starts there.
qsizetype sequenceEnd(const CodePoints &s, qsizetype i)
{
    const char32_t c = s.at(i);
    if (isKeycapBase(c)) {
        qsizetype j = s.next(i);
        if (s.at(j) == kEmojiStyle)
            j = s.next(j);
        // Without the keycap mark a digit falls through to the ordinary rules below.
        if (s.at(j) == kKeycap)
            return s.next(j);
    }
    if (isRegionalIndicator(c)) {
        const qsizetype j = s.next(i);
        // A lone indicator still counts, so three in a row give a pair and a single.
        return isRegionalIndicator(s.at(j)) ? s.next(j) : j;
    }
    qsizetype end = elementEnd(s, i, false);
    while (end > i && s.at(end) == kZeroWidthJoiner) {
        const qsizetype joined = elementEnd(s, s.next(end), true);
        // Nothing joinable follows, so the joiner stays outside the sequence.
        if (joined == s.next(end))
            break;
        end = joined;
    }
    return end;
}

bool colourFaceInstalled()
{
    return QFontDatabase::hasFamily(QString::fromLatin1(kColourEmojiFamily));
}
} // namespace

QList<QTextLayout::FormatRange> emojiRuns(const QString &text)
{
    const CodePoints s(text);
    QList<QTextLayout::FormatRange> runs;
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype end = sequenceEnd(s, i);
        if (end == i) {
            i = s.next(i);
            continue;
        }
        // Two U+1F600 side by side give start 0, length 2, then length 4.
        if (!runs.isEmpty() && runs.last().start + runs.last().length == i)
            runs.last().length += int(end - i); // neighbours make one run
        else
            runs.append({int(i), int(end - i), QTextCharFormat()});
        i = end;
    }
    return runs;
}

QList<QTextLayout::FormatRange> emojiFormats(const QString &text)
{
    QList<QTextLayout::FormatRange> runs = emojiRuns(text);
    // The font database is asked only when the line has emoji.
    if (runs.isEmpty() || !colourFaceInstalled())
        return {};
    for (QTextLayout::FormatRange &run : runs)
        run.format.setFontFamilies({QString::fromLatin1(kColourEmojiFamily)});
    return runs;
}
