#pragma once

#include <QString>

// The lines of a text as the text box holds them and the text state file stores them.

// The longest line, in UTF-16 code units, that the text box gives out and the text state
// file stores.
inline constexpr int kMaxLineLength = 65535;

// Throws "行が長すぎます" for a line of `length` code units longer than kMaxLineLength.
void checkLineLength(qsizetype length);

// Only CR, LF and CR LF break lines: CR LF and CR become LF.
QString normalizeLineBreaks(QString text);
