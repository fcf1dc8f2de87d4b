#pragma once

// Building blocks for the text state tests: bytes of the component stream written by hand.

#include "messageof.h"

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A short string: one length byte, then the bytes.
inline QByteArray ss(const QByteArray &text)
{
    return char(text.size()) + text;
}

inline QByteArray entry(const QByteArray &name, const QByteArray &value)
{
    return ss(name) + value;
}

// A whole stream of the text box with these properties and no children.
inline QByteArray stream(const QByteArray &properties)
{
    return "TPF0" + ss("TTntMemo") + ss("mem_Text") + properties + hex("0000");
}

// The 281-byte file of a text box with the font height -133 and the line "abc".
inline QByteArray example()
{
    QFile file(QStringLiteral(ZORBEL_TEST_DATA "/example-281.dfo"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture example-281.dfo");
    return file.readAll();
}
