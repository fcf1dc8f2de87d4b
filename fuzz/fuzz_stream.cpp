// Feeds arbitrary bytes to the text state reader. Every input must end in a state or one
// of the reader's errors; a state that was read must then survive being written and read
// back: its lines exactly, and byte for byte once the 8-bit values have settled.
#include "persist/formats/textboxentry.h"
#include "platform/exception.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {
ComponentLookup foundAsNamed(const QString &window, const QString &component)
{
    return {ComponentLookup::Found, window + u'.' + component};
}

std::optional<TextBoxProperties> readInto(TextBoxProperties state, QByteArrayView bytes)
{
    QList<PendingReference> pending;
    try {
        readTextBoxEntry(bytes, state, pending);
    } catch (const Exception &) {
        return std::nullopt;
    }
    resolveReferences(state, pending, foundAsNamed);
    return state;
}

std::optional<QByteArray> written(const TextBoxProperties &state)
{
    try {
        return writeTextBoxEntry(state);
    } catch (const Exception &) {
        return std::nullopt; // a line too long to save
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(data, qsizetype(size));
    const std::optional<TextBoxProperties> state = readInto(TextBoxProperties::designed(), input);
    if (!state)
        return 0;
    const std::optional<QByteArray> first = written(*state);
    if (!first)
        return 0;

    // 8-bit text settles after one pass through the code page; compare from there on.
    const std::optional<TextBoxProperties> second = readInto(TextBoxProperties::defaults(), *first);
    if (!second)
        std::abort(); // our own output must read
    if (second->lines != state->lines)
        std::abort(); // the lines are Unicode text and come back as they were read
    const QByteArray settled = *written(*second);
    const std::optional<TextBoxProperties> third = readInto(TextBoxProperties::defaults(), settled);
    if (!third || *written(*third) != settled)
        std::abort();
    return 0;
}
