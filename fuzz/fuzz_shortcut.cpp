// The secondary shortcut texts: any text is a shortcut or refused (0), and a shortcut
// prints back to a text that parses to the same shortcut. Every 16-bit code that has a
// name prints to a text that parses to a code printing the same.
#include "platform/shortcut.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_shortcut: %s\n", what);
        std::abort();
    }
}

constexpr int kModifiers = scShift | scCtrl | scAlt;

void checkText(const QString &text)
{
    const int code = textToShortCut(text);
    if (code == 0)
        return;
    check((code & ~(kModifiers | 0xFF)) == 0, "a code with bits beyond the key and modifiers");
    const QString printed = shortCutToText(code);
    check(!printed.isEmpty(), "a parsed shortcut prints as nothing");
    check(textToShortCut(printed) == code, "a printed shortcut parses to another");
    // Case never matters, neither in the key name nor in the prefixes.
    check(textToShortCut(text.toUpper()) == code, "upper case parses to another shortcut");
    check(textToShortCut(printed.toLower()) == code, "lower case parses to another shortcut");
}

void checkCode(int code)
{
    const QString printed = shortCutToText(code);
    if (printed.isEmpty()) {
        check(keyName(code & 0xFF).isEmpty(), "a named key prints as nothing");
        return;
    }
    const int parsed = textToShortCut(printed);
    check(parsed != 0, "a printed code does not parse");
    check((parsed & kModifiers) == (code & kModifiers), "a printed code parses with other modifiers");
    check(shortCutToText(parsed) == printed, "a printed code parses to one printing otherwise");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkText(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (size >= 2) {
        std::uint16_t code;
        std::memcpy(&code, data, 2);
        checkCode(code);
    }
    return 0;
}
