// Code page 932, the 8-bit text of old state files, both ways. Any bytes decode and any
// UTF-16 (lone surrogates included) encodes without a crash; text the code page holds
// comes back unchanged; every character of encoded text comes back as itself, "?" or a
// best fit the code page holds.
// Through the text state reader, an 8-bit text property gets exactly that converted text,
// and a face name comes back whole, as it was written: it is the font shown after a restart.
#include "persist/formats/componentstream.h"
#include "persist/formats/textboxentry.h"
#include "platform/codepage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_codepage: %s\n", what);
        std::abort();
    }
}

// Decoded bytes hold what the code page holds: encoding and decoding them changes nothing.
void checkBytes(const QByteArray &bytes)
{
    const QString text = fromCodePage932(bytes);
    const QString settled = fromCodePage932(toCodePage932(text));
    check(fromCodePage932(toCodePage932(settled)) == settled, "converted text changed on a second pass");
    if (!text.contains(QChar::ReplacementCharacter))
        check(settled == text, "decoded text did not survive encoding");
    const QString stream8 = decode8Bit(bytes);
    if (!stream8.contains(QChar::ReplacementCharacter))
        check(decode8Bit(encode8Bit(stream8)) == stream8, "8-bit stream text did not survive encoding");
}

// Each character comes back as itself, "?" or its best fit: nothing split, merged, dropped
// or invented.
void checkText(const QString &text)
{
    const QByteArray bytes = toCodePage932(text);
    const QString back = fromCodePage932(bytes);
    check(!back.contains(QChar::ReplacementCharacter), "encoded text did not decode");
    const QList<uint> in = text.toUcs4();
    const QList<uint> out = back.toUcs4();
    check(in.size() == out.size(), "encoding changed the number of characters");
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (out[i] == in[i] || out[i] == '?')
            continue;
        // A best fit, as Windows makes too ("£" is "￡", "¥" is "\"): a character the
        // code page holds, which then stays.
        const QString fit = QString::fromUcs4(reinterpret_cast<const char32_t *>(&out[i]), 1);
        check(fromCodePage932(toCodePage932(fit)) == fit, "a character came back as another");
    }
}

QByteArray shortString(const QByteArray &text)
{
    return char(text.size()) + text;
}

QByteArray wideString(const QString &text)
{
    QByteArray out(1, char(vaWString));
    const std::uint32_t count = std::uint32_t(text.size());
    out.append(reinterpret_cast<const char *>(&count), 4); // little-endian, as the format
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        out.append(reinterpret_cast<const char *>(&unit), 2);
    }
    return out;
}

void checkStreamProperties(const QString &text)
{
    const QByteArray stream = "TPF0" + shortString("TTntMemo") + shortString("mem_Text")
        + shortString("Font.Name") + wideString(text) + shortString("HelpKeyword")
        + wideString(text) + QByteArray(2, '\0');
    TextBoxProperties state = TextBoxProperties::designed();
    QList<PendingReference> pending;
    readTextBoxEntry(stream, state, pending); // well formed: any throw ends the run

    const QString converted = decode8Bit(encode8Bit(text));
    check(state.text(Prop::HelpKeyword) == converted, "an 8-bit property is not the converted text");
    check(state.text(Prop::FontName) == text, "a face name did not come back whole");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    checkText(text);
    checkStreamProperties(text);
    return 0;
}
