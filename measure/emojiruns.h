#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

// The family the desktop draws emoji from, in colour.
inline constexpr char kColourEmojiFamily[] = "Noto Color Emoji";

// The stretches of `text` that the desktop draws as emoji: characters drawn as emoji by
// default, a character asking for it with U+FE0F, regional indicator pairs (a flag),
// keycaps, skin-tone modifiers, tag sequences and ZWJ sequences, each whole. A character
// asking for text style with U+FE0E is left out.
QList<QTextLayout::FormatRange> emojiRuns(const QString &text);

// The same stretches, each formatted to be drawn from the colour emoji face; none when that
// face is not installed. The text box and the measurement both lay a line out with these,
// so that emoji are measured as they are drawn; the characters themselves are not changed.
QList<QTextLayout::FormatRange> emojiFormats(const QString &text);
