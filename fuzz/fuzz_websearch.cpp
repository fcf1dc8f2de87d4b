// The web search URL of any UTF-16 line, lone surrogates included: the fixed prefix, then a
// query of plain ASCII that decodes to the UTF-8 of the line up to its first NUL, with
// U+FFFD in place of each lone surrogate.
#include "links/encodequery.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const QByteArray kPrefix = "https://www.google.co.jp/search?hl=ja&q=";

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_websearch: %s\n", what);
        std::abort();
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lower case is not what the encoder writes
}

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || std::strchr("!$'()*-.@_", c);
}

// Form-URL decoding that accepts only what the encoder may write.
QByteArray decodeQuery(const QByteArray &query)
{
    QByteArray out;
    for (qsizetype i = 0; i < query.size(); ++i) {
        const char c = query[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            check(i + 2 < query.size(), "a cut escape");
            const int hi = hexValue(query[i + 1]);
            const int lo = hexValue(query[i + 2]);
            check(hi >= 0 && lo >= 0, "an escape not in upper-case hex");
            const char byte = char(hi * 16 + lo);
            check(!isUnreserved(byte) && byte != '\0', "a kept byte or NUL escaped");
            out += byte;
            i += 2;
        } else {
            check(isUnreserved(c), "a byte passed unescaped that must be escaped");
            out += c;
        }
    }
    return out;
}

// The line as a search engine should read it: up to the first NUL, each lone surrogate
// replaced by U+FFFD.
QString expectedLine(const QString &line)
{
    QString out;
    for (qsizetype i = 0; i < line.size() && line[i] != u'\0'; ++i) {
        const QChar c = line[i];
        if (c.isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            out += c;
            out += line[++i];
        } else {
            out += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString line(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(line.data(), data, size / 2 * 2);

    const QByteArray url = webSearchUrl(line);
    check(url.startsWith(kPrefix), "the URL lost its prefix");
    const QByteArray utf8 = decodeQuery(url.mid(kPrefix.size()));

    QStringDecoder strict(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = strict.decode(utf8);
    check(!strict.hasError(), "the query is not valid UTF-8");
    check(decoded == expectedLine(line), "the query decodes to another text");
    check(utf8 == expectedLine(line).toUtf8(), "the query is not the UTF-8 of the line");
    return 0;
}
