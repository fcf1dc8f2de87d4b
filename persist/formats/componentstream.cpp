/*
 * Turns Qt values into the tagged, little-endian bytes of the component stream and back. The
 * reader moves one position through a view it does not own, so the bytes must outlive both it and
 * the views it returns. A caller takes the tag with readByte, checks its kind, and passes it to
 * the matching payload method, which starts right behind the tag. The writer picks the tag from
 * the value and appends to its own buffer. Running out of bytes and meeting an unexpected tag both
 * end in an exception.
 */
#include "persist/formats/componentstream.h"

#include "platform/codepage.h"
#include "platform/exception.h"
#include "platform/fileio.h"

#include <QtEndian>
#include <vector>

namespace {
[[noreturn]] void throwReadError()
{
    throw Exception(streamReadErrorText());
}

[[noreturn]] void throwInvalidValue()
{
    throw Exception(invalidPropertyValueText());
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) > 0x7F)
            return false;
    }
    return true;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

// The length of a text in the platform's UTF-8, which encodes each UTF-16 code unit by
// itself: a surrogate, paired or not, takes three bytes like any unit from U+0800 on.
qint64 unitUtf8Length(const QString &text)
{
    // Must agree with appendUnitUtf8 to the byte, because writeText stores this number as the
    // count in front of those bytes. "a", U+00E9 and U+3042 together give 1 + 2 + 3 = 6.
    qint64 length = 0;
    for (const QChar c : text)
        length += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
    return length;
}

// The platform's UTF-8 of a text: a character above U+FFFF becomes two three-byte sequences,
// one per surrogate, as the Windows program writes and expects it.
void appendUnitUtf8(QByteArray &bytes, const QString &text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            bytes.append(char(c));
        } else if (c < 0x800) {
            bytes.append(char(0xC0 | (c >> 6)));
            bytes.append(char(0x80 | (c & 0x3F)));
        } else {
            // Surrogates come here too: D83D gives ED, A0, BD.
            bytes.append(char(0xE0 | (c >> 12)));
            bytes.append(char(0x80 | ((c >> 6) & 0x3F)));
            bytes.append(char(0x80 | (c & 0x3F)));
        }
    }
}
} // namespace

QString decode8Bit(QByteArrayView bytes)
{
    // One byte above 7F sends the whole text through the code page, not just that byte: the second
    // byte of a double-byte character may itself lie in the ASCII range.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    return fromCodePage932(bytes.toByteArray());
}

QByteArray encode8Bit(const QString &text)
{
    if (isAscii(text))
        return text.toLatin1();
    return toCodePage932(text);
}

QString decodeUtf8(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80) {
            text.append(QChar(lead));
            ++i;
            continue;
        }
        // The length a lead byte announces, and the range its first continuation byte must
        // fall in so that the sequence is neither overlong nor beyond U+10FFFF. After ED the
        // whole range is allowed: ED A0 to ED BF are the surrogates the platform writes.
        int length = 0;
        char32_t c = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        qsizetype taken = 1;
        // Stops at the first byte that cannot continue the sequence and leaves it to be looked at
        // again as a lead. E3 81 41 takes two bytes, gives one U+FFFD and then "A". A byte that
        // cannot lead has length 0, skips this loop and is taken alone, so the outer loop moves on
        // by at least one byte.
        for (; taken < length && i + taken < n; ++taken) {
            const uchar next = uchar(bytes[i + taken]);
            if (next < (taken == 1 ? low : 0x80) || next > (taken == 1 ? high : 0xBF))
                break;
            c = (c << 6) | (next & 0x3F);
        }
        i += taken;
        if (taken < length || length == 0) {
            // A malformed sequence: one U+FFFD for what of it was taken.
            text.append(QChar::ReplacementCharacter);
        } else if (c > 0xFFFF) {
            // A QChar holds 16 bits, so F0 9F 98 80 (U+1F600) becomes the pair D83D DE00.
            text.append(QChar::highSurrogate(c));
            text.append(QChar::lowSurrogate(c));
        } else {
            text.append(QChar(char16_t(c)));
        }
    }
    return text;
}

// ---- reading

quint8 StreamReader::readByte()
{
    if (m_pos >= m_bytes.size())
        throwReadError();
    return quint8(m_bytes[m_pos++]);
}

quint8 StreamReader::peekByte() const
{
    if (m_pos >= m_bytes.size())
        throwReadError();
    return quint8(m_bytes[m_pos]);
}

QByteArrayView StreamReader::readBytes(qint64 count)
{
    // The count is 64 bits wide, so that a 32-bit count, even doubled for UTF-16, arrives here
    // without wrapping. The check precedes the move, so a refused count leaves the position as it
    // was.
    if (count < 0 || count > remaining())
        throwReadError();
    const QByteArrayView view = m_bytes.sliced(m_pos, count);
    m_pos += count;
    return view;
}

QByteArrayView StreamReader::readShortString()
{
    // A zero length gives an empty view, which callers use as the end mark of sets and of property
    // lists.
    return readBytes(readByte());
}

quint32 StreamReader::readCount()
{
    // Unsigned, so a count with its top bit set becomes a very large number, which readBytes
    // refuses, and not a negative one.
    return qFromLittleEndian<quint32>(readBytes(4).data());
}

bool StreamReader::isIdentTag(quint8 tag)
{
    // The four bare tags count as identifiers because readIdentPayload gives them names. Tag 0
    // also ends a list, so a caller walking a list has to test for the end first.
    return tag == vaIdent || tag == vaFalse || tag == vaTrue || tag == vaNil || tag == vaNull;
}

bool StreamReader::isTextTag(quint8 tag)
{
    return tag == vaString || tag == vaLString || tag == vaWString || tag == vaUTF8String;
}

qint32 StreamReader::readIntegerPayload(quint8 tag)
{
    switch (tag) {
    case vaInt8:
        // The cast to a signed type extends the sign: byte FF is -1, not 255.
        return qint8(readByte());
    case vaInt16:
        return qFromLittleEndian<qint16>(readBytes(2).data());
    case vaInt32:
        return qFromLittleEndian<qint32>(readBytes(4).data());
    default:
        throwInvalidValue();
    }
}

QString StreamReader::readIdentPayload(quint8 tag)
{
    switch (tag) {
    case vaIdent:
        return decode8Bit(readShortString());
    case vaFalse:
        return QStringLiteral("False");
    case vaTrue:
        return QStringLiteral("True");
    case vaNil:
        return QStringLiteral("nil");
    case vaNull:
        return QStringLiteral("Null");
    default:
        throwInvalidValue();
    }
}

QByteArrayView StreamReader::read8BitPayload(quint8 tag)
{
    if (tag == vaString)
        return readShortString();
    if (tag == vaLString)
        return readBytes(readCount());
    throwInvalidValue();
}

QString StreamReader::readTextPayload(quint8 tag)
{
    switch (tag) {
    case vaString:
    case vaLString:
        return decode8Bit(read8BitPayload(tag));
    case vaUTF8String:
        return decodeUtf8(readBytes(readCount()));
    case vaWString: {
        const qint64 units = readCount();
        // Taking the bytes before the string is allocated makes a false count throw here, without
        // reserving memory for it.
        const QByteArrayView bytes = readBytes(units * 2);
        QString text(units, Qt::Uninitialized);
        qFromLittleEndian<quint16>(bytes.data(), units, text.data());
        return text;
    }
    default:
        throwInvalidValue();
    }
}

QStringList StreamReader::readSetPayload()
{
    QStringList members;
    // Members follow each other as short strings, and an empty one ends the set. If that end mark
    // is missing, reading runs on until a read error.
    for (QByteArrayView name = readShortString(); !name.isEmpty(); name = readShortString())
        members.append(decode8Bit(name));
    return members;
}

// Handles the values that cannot nest, sets included. Lists and collections must be caught by
// skipValue beforehand, since their tags would throw here.
void StreamReader::skipScalar(quint8 tag)
{
    switch (tag) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaInt8:
    case vaInt16:
    case vaInt32:
        readIntegerPayload(tag);
        return;
    case vaExtended:
        readBytes(10);
        return;
    case vaSingle:
        readBytes(4);
        return;
    case vaCurrency:
    case vaDate:
    case vaInt64:
        readBytes(8);
        return;
    case vaString:
    case vaIdent:
        readShortString();
        return;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        readBytes(readCount());
        return;
    case vaWString:
        readBytes(qint64(readCount()) * 2);
        return;
    case vaSet:
        readSetPayload();
        return;
    default:
        throwInvalidValue();
    }
}

void StreamReader::skipValue()
{
    // A damaged file may nest lists without limit: walk them with a stack of open levels
    // instead of recursion. Every level takes at least one byte, so the file's end bounds
    // both the depth and the time.
    enum Level : quint8 { ValueList, Collection, ItemProperties };
    std::vector<Level> open;
    // The first pass finds no open level and takes the value's own tag; further passes run until
    // each level it opened is closed. For 01 02 05 00, the list is opened, the one-byte integer 5
    // is skipped, and the zero closes the list and ends the loop.
    do {
        if (!open.empty()) {
            const Level level = open.back();
            if (level == ItemProperties) {
                // Inside a collection item: named values until an empty name.
                if (readShortString().isEmpty()) {
                    // The continue jumps to the loop's condition, so closing the outermost level
                    // ends the walk without reading another tag.
                    open.pop_back();
                    continue;
                }
            } else if (peekByte() == vaNull) {
                readByte();
                open.pop_back();
                continue;
            } else if (level == Collection) {
                // An item: an optional index, then its properties as a list.
                quint8 tag = readByte();
                if (isIntegerTag(tag)) {
                    readIntegerPayload(tag);
                    tag = readByte();
                }
                if (tag != vaList)
                    throwInvalidValue();
                open.push_back(ItemProperties);
                continue;
            }
        }
        // Reached for the outermost value, for an element of a list, and for the value behind a
        // property name just read. Nested lists and collections only open a level; their contents
        // are left to the next passes.
        const quint8 tag = readByte();
        if (tag == vaList)
            open.push_back(ValueList);
        else if (tag == vaCollection)
            open.push_back(Collection);
        else
            skipScalar(tag);
    } while (!open.empty());
}

// ---- writing

void StreamWriter::writeSignature()
{
    m_bytes.append("TPF0", 4);
}

void StreamWriter::writeShortString(const QString &text)
{
    // The length byte counts encoded bytes, not characters: two kanji give 4.
    const QByteArray bytes = encode8Bit(text).left(255);
    writeByte(quint8(bytes.size()));
    m_bytes.append(bytes);
}

void StreamWriter::writeInt32(qint32 value)
{
    char buffer[4];
    qToLittleEndian<qint32>(value, buffer);
    m_bytes.append(buffer, 4);
}

void StreamWriter::writeInteger(qint32 value)
{
    // The bounds are those of the signed types, since the reader extends the sign. 200 does not
    // fit the first and is written as 03 C8 00.
    if (value >= -128 && value <= 127) {
        writeByte(vaInt8);
        writeByte(quint8(qint8(value)));
    } else if (value >= -32768 && value <= 32767) {
        char buffer[2];
        qToLittleEndian<qint16>(qint16(value), buffer);
        writeByte(vaInt16);
        m_bytes.append(buffer, 2);
    } else {
        writeByte(vaInt32);
        writeInt32(value);
    }
}

void StreamWriter::writeIdent(const QString &name)
{
    static constexpr struct { const char *name; ValueTag tag; } bare[] = {
        {"False", vaFalse}, {"True", vaTrue}, {"nil", vaNil}, {"Null", vaNull}};
    for (const auto &b : bare) {
        // Case does not matter, so "TRUE" also becomes the single byte 9. The reader gives it back
        // as "True".
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) {
            writeByte(b.tag);
            return;
        }
    }
    writeByte(vaIdent);
    writeShortString(name);
}

void StreamWriter::writeSet(const QStringList &members)
{
    writeByte(vaSet);
    for (const QString &member : members)
        writeShortString(member);
    // An empty name is the end mark that readSetPayload looks for, so no member may be empty. The
    // empty set is 0B 00.
    writeByte(0);
}

void StreamWriter::writeText(const QString &text)
{
    const qint64 units = text.size();
    // An empty text does not enter this branch. Further down 0 < 0 is false, so it is written as
    // vaWString with a count of 0.
    if (units > 0 && isAscii(text)) {
        if (units <= 255) {
            writeByte(vaString);
            writeByte(quint8(units));
        } else {
            writeByte(vaLString);
            writeInt32(qint32(units));
        }
        m_bytes.append(text.toLatin1());
        return;
    }
    // The platform decides by its own UTF-8, so it is the one written: the Windows program
    // reads it, and a text holding surrogates takes the tag the platform gives it.
    const qint64 utf8 = unitUtf8Length(text);
    // A tie goes to UTF-16. U+00E9 with "a" takes 3 bytes against 4 and becomes UTF-8; two U+00E9
    // take 4 against 4 and become UTF-16, as do two kana with 6 against 4.
    if (utf8 < units * 2) {
        writeByte(vaUTF8String);
        writeInt32(qint32(utf8));
        appendUnitUtf8(m_bytes, text);
        return;
    }
    writeByte(vaWString);
    writeInt32(qint32(units));
    const qsizetype at = m_bytes.size();
    // Growing may move the buffer, so the target is kept as an offset and the pointer is fetched
    // afterwards.
    m_bytes.resize(at + units * 2);
    qToLittleEndian<quint16>(text.constData(), units, m_bytes.data() + at);
}
