/*
 * Parses 8-bit INI text into an ordered list of sections, each with its lines, and answers reads
 * and writes by searching those lines. Text is cut at line ends, trimmed and sorted into sections
 * once, on construction; later reads split a line only at its first "=". Searches run from the end
 * towards the start, for sections as for entries, so reading and writing settle on the same
 * duplicate. Writes change memory only, until updateFile() puts the whole content on disk.
 */
#include "persist/formats/tmeminifile.h"

#include "platform/fileio.h"

#include <QFileInfo>

#include <cstdint>
#include <optional>

namespace {

// Control characters and the blank all count as white space at the ends of a line.
bool isBlank(char c)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and count
    // as blank, and 8-bit text would lose characters at its ends.
    return static_cast<unsigned char>(c) <= 0x20;
}

// Returns a view into the same bytes, so it lives only as long as they do. For a line of blanks
// alone the first loop reaches the end and the result is empty.
QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// Folds the ASCII letters and nothing else, independent of the locale; bytes from 0x80 up compare
// as they are.
char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    }
    return true;
}

// The name of an entry line, the part before its first "="; none for a line without one.
std::optional<QByteArrayView> entryName(QByteArrayView line)
{
    // For "a=b=c" the name is "a". The view points into the line, which must outlive it.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return line.first(eq);
}

// The line that starts at `pos`, ended by CR, LF or CR LF; moves `pos` past its end.
QByteArrayView nextLine(QByteArrayView text, qsizetype &pos)
{
    const qsizetype begin = pos;
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n')
        ++pos;
    const QByteArrayView line = text.sliced(begin, pos - begin);
    if (pos < text.size()) {
        // A CR takes a directly following LF with it, so CR LF ends one line and not two. At least
        // one byte is passed whenever a line end is found, which lets the loop in parse() finish.
        const bool cr = text[pos] == '\r';
        ++pos;
        if (cr && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return line;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Up to 8 significant digits, taken as a 32-bit pattern.
std::optional<std::uint32_t> parseHex(QByteArrayView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        // The test comes before the shift, since a value above 0x0FFFFFFF would lose its top
        // digit. "FFFFFFFF" passes, because the value before its eighth digit is exactly
        // 0x0FFFFFFF; a ninth digit is refused. Leading zeros do not count.
        if (d < 0 || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = (value << 4) | std::uint32_t(d);
    }
    return value;
}

// Decimal digits up to 2^31, the largest magnitude a negative value may have.
std::optional<std::uint32_t> parseDecimal(QByteArrayView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    // With the limit tested after each digit, the 64-bit value never passes 2^31 * 10 + 9, so even
    // a very long run of digits cannot overflow it.
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
        if (value > 0x80000000u)
            return std::nullopt;
    }
    return std::uint32_t(value);
}

// Takes spaces, a sign, a prefix and digits, in that order, and nothing after them: "-$10" gives
// -16, while "12 " and "- 5" give no value. Hexadecimal digits are a bit pattern, so "$FFFFFFFF"
// gives -1.
std::optional<int> parseInteger(QByteArrayView s)
{
    while (!s.isEmpty() && s.front() == ' ')
        s = s.sliced(1);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s = s.sliced(1);
    }
    std::uint32_t magnitude = 0;
    if (s.startsWith("0x") || s.startsWith("0X") || s.startsWith('$') || s.startsWith('x')
        || s.startsWith('X')) {
        // A front of "0" can only be the two-character prefix here; the others are one character
        // long. A prefix with no digits after it gives no value.
        const auto hex = parseHex(s.sliced(s.front() == '0' ? 2 : 1));
        if (!hex)
            return std::nullopt;
        magnitude = *hex;
    } else {
        const auto dec = parseDecimal(s);
        // The magnitude 2147483648 is valid only with a minus sign, as the lowest 32-bit integer.
        if (!dec || (!negative && *dec > 0x7FFFFFFFu))
            return std::nullopt;
        magnitude = *dec;
    }
    // Negating in unsigned arithmetic keeps the 32-bit wrap of -$80000000 well defined.
    const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
    return static_cast<std::int32_t>(bits);
}

} // namespace

TMemIniFile::TMemIniFile(QByteArrayView text, const QString &fileName)
    : m_fileName(fileName)
{
    parse(text);
}

TMemIniFile TMemIniFile::load(const QString &fileName)
{
    // The name is kept even without a file, so that updateFile() can create it there later.
    if (!QFileInfo::exists(fileName))
        return TMemIniFile(QByteArrayView(), fileName);
    return TMemIniFile(readWholeFile(fileName), fileName);
}

void TMemIniFile::parse(QByteArrayView text)
{
    // A NUL ends the text, as it ends a C string.
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text = text.first(nul);

    qsizetype pos = 0;
    while (pos < text.size())
        addLine(trimmed(nextLine(text, pos)));
}

void TMemIniFile::addLine(QByteArrayView line)
{
    // Empty lines and comments are dropped rather than kept, so toBytes() writes none of the
    // comments back. The line is already trimmed, so an indented ";" counts too.
    if (line.isEmpty() || line.front() == ';')
        return;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        // Blanks inside the brackets are trimmed: "[ Main ]" becomes "Main". A repeated header
        // starts a section of its own instead of joining the earlier one.
        m_sections.append({trimmed(line.sliced(1, line.size() - 2)).toByteArray(), {}});
        return;
    }
    if (m_sections.isEmpty())
        return; // nothing belongs before the first header
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) {
        // Kept so that it is written back, though entryName() finds no name in it and look-ups
        // pass it over.
        m_sections.last().lines.append(line.toByteArray());
        return;
    }
    // Blanks around the first "=" go, so " a = b = c" is held as "a=b = c" and names can be
    // compared without trimming again.
    m_sections.last().lines.append(trimmed(line.first(eq)).toByteArray() + '='
                                   + trimmed(line.sliced(eq + 1)).toByteArray());
}

const TMemIniFile::Section *TMemIniFile::findSection(QByteArrayView name) const
{
    for (auto it = m_sections.crbegin(); it != m_sections.crend(); ++it) {
        if (sameName(it->name, name))
            return &*it;
    }
    return nullptr;
}

TMemIniFile::Section *TMemIniFile::findSection(QByteArrayView name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

QByteArray TMemIniFile::readString(QByteArrayView section, QByteArrayView key,
                                   const QByteArray &defaultValue) const
{
    const Section *s = findSection(section);
    if (!s)
        return defaultValue;
    for (auto it = s->lines.crbegin(); it != s->lines.crend(); ++it) {
        const auto name = entryName(*it);
        // Skips the name and its "=". An entry with nothing after the "=" gives an empty string,
        // not the default.
        if (name && sameName(*name, key))
            return it->sliced(name->size() + 1);
    }
    return defaultValue;
}

int TMemIniFile::toIntegerDef(QByteArrayView value, int defaultValue)
{
    return parseInteger(value).value_or(defaultValue);
}

int TMemIniFile::readInteger(QByteArrayView section, QByteArrayView key, int defaultValue) const
{
    // The empty default is no integer, so a missing entry, an empty one and a malformed one all
    // end at defaultValue.
    return toIntegerDef(readString(section, key, QByteArray()), defaultValue);
}

bool TMemIniFile::readBool(QByteArrayView section, QByteArrayView key, bool defaultValue) const
{
    // Any integer other than 0 is true, while a word such as "True" is no integer and gives the
    // default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.append({section.toByteArray(), {}});
        // The pointer is taken after the append, as there was no section to point to before.
        s = &m_sections.last();
    }
    const QByteArray line = key.toByteArray() + '=' + value.toByteArray();
    // Searches backwards like readString(), so the entry replaced is the one a later read finds.
    // The value is stored untrimmed; blanks at its ends go when the text is next parsed.
    for (auto it = s->lines.rbegin(); it != s->lines.rend(); ++it) {
        const auto name = entryName(*it);
        if (name && sameName(*name, key)) {
            *it = line;
            return;
        }
    }
    s->lines.append(line);
}

void TMemIniFile::writeInteger(QByteArrayView section, QByteArrayView key, int value)
{
    writeString(section, key, QByteArray::number(value));
}

void TMemIniFile::writeBool(QByteArrayView section, QByteArrayView key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

QByteArray TMemIniFile::toBytes() const
{
    QByteArray out;
    // Sections and lines keep their order. The empty line after each section is dropped again on
    // parsing, so repeated saving does not add more.
    for (const Section &s : m_sections) {
        out += '[' + s.name + "]\r\n";
        for (const QByteArray &line : s.lines)
            out += line + "\r\n";
        out += "\r\n";
    }
    return out;
}

void TMemIniFile::updateFile() const
{
    writeWholeFile(m_fileName, toBytes());
}
