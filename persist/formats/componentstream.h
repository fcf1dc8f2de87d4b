#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The binary component stream of the Windows class library ("TPF0"): a tag byte per value,
// every number little-endian. StreamReader trusts no length in the bytes it is given: a
// count larger than what is left is an early end, and nothing is allocated for it.

enum ValueTag : quint8 {
    vaNull = 0,        // end of a list; also the identifier "Null"
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,      // 8-bit text, 1-byte length
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,    // 8-bit text, 4-byte length
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,    // UTF-16 text, 4-byte count of code units
    vaInt64 = 19,
    vaUTF8String = 20, // UTF-8 text, 4-byte count of bytes
};

// The stream's messages, as the error box shows them: the class library's own words, kept
// as they are even where they fit ill ("an invalid image list" for a file of another kind).
inline QString invalidImageText() { return QStringLiteral("不正なイメージ リスト"); }
inline QString invalidPropertyValueText() { return QStringLiteral("不正なプロパティの値です"); }
inline QString invalidPropertyPathText() { return QStringLiteral("不正なプロパティのパスです"); }
inline QString unknownPropertyText(const QString &name)
{
    return QStringLiteral("プロパティ %1 は存在しません").arg(name);
}

// 8-bit text of the stream: ASCII as it is, other bytes through code page 932.
QString decode8Bit(QByteArrayView bytes);
QByteArray encode8Bit(const QString &text);
// UTF-8 text of the stream, every character kept: a leading U+FEFF is part of the text, not
// a byte order mark to drop. The platform encodes each UTF-16 code unit by itself, so a
// surrogate comes as three bytes of its own (ED A0 BD ED B8 80 is U+1F600) and a lone one
// reads back as itself; a four-byte sequence gives the same pair. Each malformed sequence
// becomes one U+FFFD.
QString decodeUtf8(QByteArrayView bytes);

class StreamReader
{
public:
    explicit StreamReader(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype remaining() const { return m_bytes.size() - m_pos; }
    QByteArrayView rest() const { return m_bytes.sliced(m_pos); }

    // Each throws "ストリームからの読み込みエラー" when the bytes run out.
    quint8 readByte();
    quint8 peekByte() const;
    QByteArrayView readBytes(qint64 count);
    QByteArrayView readShortString();

    static bool isIntegerTag(quint8 tag) { return tag == vaInt8 || tag == vaInt16 || tag == vaInt32; }
    static bool isIdentTag(quint8 tag);
    static bool isTextTag(quint8 tag);
    static bool is8BitTextTag(quint8 tag) { return tag == vaString || tag == vaLString; }

    // Payloads of a value whose tag has been read; the tag must be of the kind.
    qint32 readIntegerPayload(quint8 tag);
    QString readIdentPayload(quint8 tag);
    QString readTextPayload(quint8 tag);
    QByteArrayView read8BitPayload(quint8 tag);
    QStringList readSetPayload();

    // Skips one whole value of any tag; throws "不正なプロパティの値です" on an unknown tag.
    void skipValue();

private:
    void skipScalar(quint8 tag);
    quint32 readCount();

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

class StreamWriter
{
public:
    void writeSignature();
    void writeByte(quint8 byte) { m_bytes.append(char(byte)); }
    // Names longer than 255 bytes are cut to their first 255.
    void writeShortString(const QString &text);

    void writeInteger(qint32 value);          // the smallest of tags 2, 3 and 4
    void writeIdent(const QString &name);     // "False", "True", "nil", "Null" as bare tags
    void writeSet(const QStringList &members);
    // 8-bit, UTF-8 or UTF-16, whichever is smallest; UTF-8 as the platform converts, one
    // sequence per UTF-16 code unit.
    void writeText(const QString &text);
    void writeListBegin() { writeByte(vaList); }
    void writeListEnd() { writeByte(vaNull); }

    const QByteArray &bytes() const { return m_bytes; }

private:
    void writeInt32(qint32 value);

    QByteArray m_bytes;
};
