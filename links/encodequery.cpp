/*
 * Turns a line of UTF-16 text into a search URL in two passes: first to UTF-8 bytes, then to
 * form-encoded ASCII behind a fixed prefix. Escaping works on single bytes, so a character outside
 * ASCII becomes several escapes. A table of flags decides which bytes pass as they are.
 */
#include "links/encodequery.h"

#include <array>

namespace {

// The search engine's Japanese-language site. https, so the line does not cross the
// network in the clear.
constexpr char kSearchPrefix[] = "https://www.google.co.jp/search?hl=ja&q=";

// Bytes 0x20..0x7F that pass unchanged; no byte outside that range ever does.
constexpr char kKeptBytes[] =
    //  !"#$%&'()*+,-./
    "0100100111100110"
    // 0123456789:;<=>?
    "1111111111000000"
    // @ABCDEFGHIJKLMNO
    "1111111111111111"
    // PQRSTUVWXYZ[\]^_
    "1111111111100001"
    // `abcdefghijklmno
    "0111111111111111"
    // pqrstuvwxyz{|}~DEL
    "1111111111100000";
// One flag for each of the 96 bytes from 0x20 to 0x7F, plus the string's terminating zero.
static_assert(sizeof kKeptBytes == 0x60 + 1);

// The range test must come first, as it keeps the index inside the table. For example "$" is 0x24
// and reads flag 4, a "1".
bool isKept(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x7F && kKeptBytes[byte - 0x20] == '1';
}

// Expects a code point that is no surrogate, which utf16ToUtf8 ensures. U+3042 takes the
// three-byte branch and gives E3 81 82.
void appendCodePoint(QByteArray &out, char32_t c)
{
    if (c <= 0x7F) {
        out += char(c);
    } else if (c <= 0x7FF) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c <= 0xFFFF) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

QByteArray utf16ToUtf8(const QString &text)
{
    QByteArray out;
    // Three bytes per unit is the most needed, since a pair of two units takes only four.
    out.reserve(text.size() * 3);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            appendCodePoint(out, QChar::surrogateToUcs4(c, text.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendCodePoint(out, QChar::ReplacementCharacter);
        } else {
            appendCodePoint(out, c);
        }
    }
    return out;
}

QByteArray EncodeQueryText(const QByteArray &bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        // In UTF-8 only U+0000 produces a zero byte, so the query stops exactly at the line's
        // first NUL.
        if (byte == 0)
            break;
        if (isKept(byte)) {
            out += ch;
        } else if (byte == ' ') {
            out += '+';
        } else {
            // A literal "+" lands here and becomes %2B, which keeps it distinct from an encoded
            // space.
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

QByteArray webSearchUrl(const QString &line)
{
    return QByteArray(kSearchPrefix) + EncodeQueryText(utf16ToUtf8(line));
}
