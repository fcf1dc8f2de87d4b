#pragma once

#include <QByteArray>
#include <QString>

// UTF-16 to UTF-8. A surrogate pair becomes one four-byte sequence and a lone surrogate
// becomes U+FFFD, so the bytes are always valid UTF-8 that a search engine can read.
QByteArray utf16ToUtf8(const QString &text);

// Form-URL encoding of bytes: A-Z, a-z, 0-9 and ! $ ' ( ) * - . @ _ pass unchanged, a space
// becomes "+", every other byte "%" and two upper-case hex digits. A zero byte ends the input.
QByteArray EncodeQueryText(const QByteArray &bytes);

// The search URL for a line: pure ASCII, the fixed prefix followed by the encoded line.
QByteArray webSearchUrl(const QString &line);
