/*
 * Converts between code page 932 bytes and QString through one iconv loop. Decoding goes by way of
 * UTF-8 and encoding by way of UTF-32; each direction passes its own replacement and the number of
 * bytes to skip after a failure.
 */
#include "platform/codepage.h"

#include <QList>

#include <cerrno>
#include <iconv.h>

namespace {
// One conversion through iconv; a sequence it cannot take is replaced and skipped.
QByteArray convert(const char *to, const char *from, const QByteArray &in, int unitSize,
                   const QByteArray &replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return QByteArray();
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char buffer[1024];
    while (srcLeft > 0) {
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, int(sizeof buffer - dstLeft));
        // E2BIG only means the buffer filled up; src has advanced, so the next pass continues from
        // there.
        if (r == size_t(-1) && errno != E2BIG) {
            out.append(replacement);
            // The limit matters for a sequence cut off at the end of the input, where fewer bytes
            // than a unit may remain.
            const size_t skip = qMin<size_t>(srcLeft, size_t(unitSize));
            src += skip;
            srcLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}
} // namespace

QString fromCodePage932(const QByteArray &bytes)
{
    static const QByteArray replacement = QString(QChar::ReplacementCharacter).toUtf8();
    return QString::fromUtf8(convert("UTF-8", "CP932", bytes, 1, replacement));
}

QByteArray toCodePage932(const QString &text)
{
    // UTF-32 input lets a failed character be skipped whole.
    QByteArray utf32;
    for (const uint c : text.toUcs4())
        utf32.append(reinterpret_cast<const char *>(&c), 4);
    return convert("CP932", "UTF-32LE", utf32, 4, QByteArray("?"));
}
