// Any bytes load, read and write back without a crash, and what is written loads back to
// the same text: a close never changes a file it has already written.
#include "persist/formats/tmeminifile.h"

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok)
{
    if (!ok)
        std::abort();
}

void writeCloseValues(TMemIniFile &ini)
{
    ini.writeInteger("Form", "Top", 7);
    ini.writeInteger("Form", "Left", -8);
    ini.writeInteger("Form", "Width", 300);
    ini.writeInteger("Form", "Height", 200);
    ini.writeBool("Form", "Maxmized", true);
}

// A number that parses prints back to text that parses to it again.
void checkInteger(QByteArrayView text)
{
    const int a = TMemIniFile::toIntegerDef(text, 0);
    const int b = TMemIniFile::toIntegerDef(text, 1);
    if (a == b)
        check(TMemIniFile::toIntegerDef(QByteArray::number(a), 1 - (a & 1)) == a);
    else
        check(a == 0 && b == 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkInteger(bytes);

    TMemIniFile ini(bytes);
    for (const char *key : {"Left", "Top", "Width", "Height"})
        checkInteger(ini.readString("Form", key, QByteArray()));
    ini.readBool("Form", "Maxmized", false);

    writeCloseValues(ini);
    const QByteArray written = ini.toBytes();
    const TMemIniFile again(written);
    check(again.toBytes() == written);
    check(again.readInteger("Form", "Left", 20) == -8);
    check(again.readBool("Form", "Maxmized", false));
    return 0;
}
