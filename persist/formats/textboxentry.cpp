/*
 * Saves the state of a text box as one component of the binary stream, and reads such a component
 * back into a state. Both directions follow the property table: writing walks its rows in order
 * and emits those that need storing, while reading looks up the row for each dotted name and lets
 * its kind decide which tags are accepted. References to other components are not resolved here
 * but collected in the pending list for the caller. The state is changed property by property, so
 * an exception leaves the earlier changes in place.
 */
#include "persist/formats/textboxentry.h"

#include "persist/formats/componentstream.h"
#include "persist/formats/identtables.h"
#include "platform/colortable.h"
#include "platform/exception.h"
#include "platform/fileio.h"
#include "platform/muldiv.h"
#include "platform/textlines.h"

namespace {
// Written as the object's name and put in front of reading errors. The name found in a stream is
// skipped, so messages carry this one even for an object called otherwise.
const QString kMemoName = QStringLiteral("mem_Text");

[[noreturn]] void throwInvalidValue()
{
    throw Exception(invalidPropertyValueText());
}

// ---- writing

bool hasDefault(const TextBoxProperties &state, const PropertyInfo &info)
{
    // Text kinds count as default when empty; the table's defaultValue is compared for the other
    // kinds.
    switch (info.kind) {
    case PropertyKind::Text:
    case PropertyKind::Text8:
    case PropertyKind::Reference:
        return state.text(info.id).isEmpty();
    default:
        return state.number(info.id) == info.defaultValue;
    }
}

bool isStored(const TextBoxProperties &state, const PropertyInfo &info)
{
    // This comes before the stored rule, so a true flag in the named property holds back even a
    // row marked Stored::Always.
    if (info.unlessTrue != Prop::None && state.flag(info.unlessTrue))
        return false;
    switch (info.stored) {
    case Stored::Always:
        return true;
    case Stored::Never:
        return false;
    case Stored::Anchors: {
        // Anchors implied by the alignment need no entry, because assignNumber sets them again
        // when reading changes Align.
        const qint32 anchors = state.number(Prop::Anchors);
        return anchors != anchorsForAlign(state.number(Prop::Align))
            && anchors != info.defaultValue;
    }
    case Stored::IfNotDefault:
        break;
    }
    return !hasDefault(state, info);
}

QString enumName(const PropertyInfo &info, qint32 index)
{
    // Keeps the lookup inside the names: with three of them, an index of 3 or -1 writes the name
    // of the default.
    if (index < 0 || index >= qint32(info.names.size()))
        index = info.defaultValue;
    return QLatin1String(info.names[size_t(index)]);
}

QStringList setMembers(const PropertyInfo &info, qint32 mask)
{
    QStringList members;
    // Bit n stands for the n-th name, the numbering setMask uses in reverse: mask 5 gives names 0
    // and 2. Bits beyond the last name are not written.
    for (size_t bit = 0; bit < info.names.size(); ++bit) {
        if (mask & (1 << bit))
            members.append(QLatin1String(info.names[bit]));
    }
    return members;
}

void writeNamedInteger(StreamWriter &out, qint32 value, const std::optional<QString> &name)
{
    // A value without a name is written as a number, which namedInteger accepts as well. Character
    // set 128 goes out as SHIFTJIS_CHARSET, while 3 has no row and goes out as an integer.
    if (name)
        out.writeIdent(*name);
    else
        out.writeInteger(value);
}

void writeValue(StreamWriter &out, const TextBoxProperties &state, const PropertyInfo &info)
{
    const qint32 n = state.number(info.id);
    switch (info.kind) {
    case PropertyKind::Integer:
        out.writeInteger(n);
        break;
    case PropertyKind::Boolean:
    case PropertyKind::Enumeration:
        out.writeIdent(enumName(info, n));
        break;
    case PropertyKind::Set:
        out.writeSet(setMembers(info, n));
        break;
    case PropertyKind::Text:
    case PropertyKind::Text8:
        out.writeText(state.text(info.id));
        break;
    case PropertyKind::Colour:
        writeNamedInteger(out, n, colorToIdent(n));
        break;
    case PropertyKind::Cursor:
        writeNamedInteger(out, n, integerToIdent(cursorNames(), n));
        break;
    case PropertyKind::Charset:
        writeNamedInteger(out, n, integerToIdent(charsetNames(), n));
        break;
    case PropertyKind::Reference:
        out.writeIdent(state.text(info.id));
        break;
    case PropertyKind::Event:
    case PropertyKind::ComponentName:
    case PropertyKind::Object:
        break;
    }
}

void writeLines(StreamWriter &out, const QStringList &lines)
{
    out.writeShortString(QStringLiteral("Lines.Strings"));
    out.writeListBegin();
    // An empty line is safe from being taken for the end of the list: writeText gives it a tag and
    // a zero count, never a bare zero byte.
    for (const QString &line : lines)
        out.writeText(line);
    out.writeListEnd();
}

// A nested object has no entry of its own: its stored properties follow, then its
// defined names, each under the object's name.
void writeObject(StreamWriter &out, const TextBoxProperties &state, const PropertyInfo &object)
{
    for (const PropertyInfo &info : propertyTable()) {
        if (info.owner == object.object && isStored(state, info)) {
            out.writeShortString(propertyPath(info.id));
            writeValue(out, state, info);
        }
    }
    // Without lines there is no Lines.Strings entry at all, and a reader that meets none leaves
    // state.lines untouched.
    if (object.object == Owner::Lines && !state.lines.isEmpty())
        writeLines(out, state.lines);
}

void checkLineLengths(const QStringList &lines)
{
    for (const QString &line : lines)
        checkLineLength(line.size());
}

// ---- reading

const PropertyInfo *findProperty(Owner owner, const QString &name)
{
    // The owner is part of the key, so two objects may have properties of the same name.
    for (const PropertyInfo &info : propertyTable()) {
        if (info.owner == owner && name.compare(QLatin1String(info.name), Qt::CaseInsensitive) == 0)
            return &info;
    }
    return nullptr;
}

bool matches(const QString &name, const char *candidate)
{
    return name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
}

qint32 namedInteger(StreamReader &in, quint8 tag, std::optional<qint32> (*lookup)(const QString &))
{
    // Numbers are taken as they come, without a check against the names, so that values written
    // without a name can be read back.
    if (StreamReader::isIntegerTag(tag))
        return in.readIntegerPayload(tag);
    if (!StreamReader::isIdentTag(tag))
        throwInvalidValue();
    const std::optional<qint32> value = lookup(in.readIdentPayload(tag));
    if (!value)
        throwInvalidValue();
    return *value;
}

std::optional<qint32> colourValue(const QString &name)
{
    return identToColor(name);
}

std::optional<qint32> cursorValue(const QString &name)
{
    return identToInteger(cursorNames(), name);
}

std::optional<qint32> charsetValue(const QString &name)
{
    return identToInteger(charsetNames(), name);
}

qint32 enumIndex(StreamReader &in, quint8 tag, const PropertyInfo &info)
{
    if (!StreamReader::isIdentTag(tag))
        throwInvalidValue();
    // The bare tags have become "False" and "True" at this point, so a Boolean is matched by name
    // like an enumeration. The position of the name is the value.
    const QString ident = in.readIdentPayload(tag);
    for (size_t i = 0; i < info.names.size(); ++i) {
        if (matches(ident, info.names[i]))
            return qint32(i);
    }
    throwInvalidValue();
}

qint32 setMask(StreamReader &in, quint8 tag, const PropertyInfo &info)
{
    if (tag != vaSet)
        throwInvalidValue();
    qint32 mask = 0;
    for (const QString &member : in.readSetPayload()) {
        const auto bit = std::find_if(info.names.begin(), info.names.end(),
                                      [&](const char *name) { return matches(member, name); });
        if (bit == info.names.end())
            throwInvalidValue();
        // Names 0 and 2 give 1 | 4 = 5. A member listed twice sets the same bit again and changes
        // nothing.
        mask |= 1 << (bit - info.names.begin());
    }
    return mask;
}

QString readText(StreamReader &in, quint8 tag)
{
    if (!StreamReader::isTextTag(tag))
        throwInvalidValue();
    return in.readTextPayload(tag);
}

// 8-bit text properties hold what the system code page can.
QString toCodePageText(const QString &text)
{
    return decode8Bit(encode8Bit(text));
}

void assignNumber(TextBoxProperties &state, Prop prop, qint32 value)
{
    // Effects on other properties come first and the value itself is stored after the switch,
    // because the Align case has to compare with the old alignment. An Anchors entry later in the
    // stream replaces the implied anchors.
    switch (prop) {
    case Prop::Align:
        // A new alignment brings the anchors it implies, as the class library does.
        if (state.number(Prop::Align) != value)
            state.setNumber(Prop::Anchors, anchorsForAlign(value));
        break;
    case Prop::FontSize:
        // The negative sign marks a character height in pixels. Size 10 at 96 pixels per inch is
        // 13.33, rounded to 13 and stored as -13. The result depends on the pixelsPerInch the
        // state has at this moment.
        state.setNumber(Prop::FontHeight, -MulDiv(value, state.pixelsPerInch, 72));
        break;
    case Prop::FontCharset:
        // Keeps the low eight bits: -1 becomes 255.
        value &= 0xFF; // the character set is one byte
        break;
    default:
        break;
    }
    state.setNumber(prop, value);
}

void readReference(StreamReader &in, quint8 tag, TextBoxProperties &state, Prop prop,
                   QList<PendingReference> &pending)
{
    // The last entry for a property wins: an earlier name still waiting is dropped, also when the
    // new value is nil.
    pending.removeIf([prop](const PendingReference &r) { return r.prop == prop; });
    if (tag == vaNil) {
        state.setText(prop, QString());
        return;
    }
    if (!StreamReader::isIdentTag(tag))
        throwInvalidValue();
    // The state keeps its present text for now; the name waits in the list together with the
    // property it belongs to.
    pending.append({prop, in.readIdentPayload(tag)});
}

void readValue(StreamReader &in, TextBoxProperties &state, QList<PendingReference> &pending,
               const PropertyInfo &info)
{
    // Each kind must check the tag and then consume the whole payload, since the next property
    // name is read from where this value ends.
    const quint8 tag = in.readByte();
    switch (info.kind) {
    case PropertyKind::Integer:
        if (!StreamReader::isIntegerTag(tag))
            throwInvalidValue();
        assignNumber(state, info.id, in.readIntegerPayload(tag));
        break;
    case PropertyKind::Colour:
        assignNumber(state, info.id, namedInteger(in, tag, colourValue));
        break;
    case PropertyKind::Cursor:
        assignNumber(state, info.id, namedInteger(in, tag, cursorValue));
        break;
    case PropertyKind::Charset:
        assignNumber(state, info.id, namedInteger(in, tag, charsetValue));
        break;
    case PropertyKind::Boolean:
    case PropertyKind::Enumeration:
        assignNumber(state, info.id, enumIndex(in, tag, info));
        break;
    case PropertyKind::Set:
        assignNumber(state, info.id, setMask(in, tag, info));
        break;
    case PropertyKind::Text:
        state.setText(info.id, readText(in, tag));
        break;
    case PropertyKind::Text8:
        state.setText(info.id, toCodePageText(readText(in, tag)));
        break;
    case PropertyKind::ComponentName:
        // The result is dropped, but the read is needed to get past the value, and a tag that is
        // not text still throws.
        readText(in, tag); // the text box keeps its own name
        break;
    case PropertyKind::Reference:
        readReference(in, tag, state, info.id, pending);
        break;
    case PropertyKind::Event:
        // The text box has no methods a handler could name; only nil is a value.
        if (tag != vaNil)
            throwInvalidValue();
        break;
    case PropertyKind::Object:
        // An object has no value of its own; its parts are reached through dotted names.
        throwInvalidValue();
    }
}

QStringList splitText(const QString &text)
{
    // Splitting gives at least one part, so last() is valid. A break at the very end closes the
    // last line and does not start another: "a\nb\n" gives two lines, "a\n\n" gives "a" and an
    // empty one, and an empty text gives none.
    QStringList lines = normalizeLineBreaks(text).split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Lines.Strings: a list of texts, each a line; or one text to be split at its breaks.
void readLines(StreamReader &in, TextBoxProperties &state)
{
    const quint8 tag = in.readByte();
    if (tag == vaString || tag == vaLString || tag == vaWString) {
        state.lines = splitText(in.readTextPayload(tag));
        return;
    }
    if (tag != vaList)
        throwInvalidValue();
    // A list replaces the lines read so far, so an empty list leaves none.
    state.lines.clear();
    while (in.peekByte() != vaNull)
        state.lines.append(readText(in, in.readByte()));
    in.readByte();
}

// Lines.WideStringsW: 8-bit strings holding UTF-8, taken only when there are no lines.
void readUtf8Lines(StreamReader &in, TextBoxProperties &state)
{
    if (in.readByte() != vaList)
        throwInvalidValue();
    // Collected apart from the state, so the list is checked and consumed to its end even when
    // existing lines make it unneeded.
    QStringList lines;
    while (in.peekByte() != vaNull) {
        const quint8 tag = in.readByte();
        if (!StreamReader::is8BitTextTag(tag))
            throwInvalidValue();
        lines.append(decodeUtf8(in.read8BitPayload(tag)));
    }
    in.readByte();
    if (state.lines.isEmpty())
        state.lines = lines;
}

// Names the class library defines beside the published properties; only read.
bool readDefinedName(StreamReader &in, TextBoxProperties &state, Owner owner, const QString &name)
{
    if (owner == Owner::Lines) {
        if (matches(name, "Strings") || matches(name, "WideStrings")) {
            readLines(in, state);
            return true;
        }
        if (matches(name, "WideStringsW")) {
            readUtf8Lines(in, state);
            return true;
        }
        if (matches(name, "WideStrings_UTF7")) {
            // The value is not decoded but stepped over whole, so that reading goes on at the next
            // property name.
            in.skipValue();
            return true;
        }
    } else if (owner == Owner::Memo) {
        for (const char *ignored : {"IsControl", "DesignSize", "HintW", "Hint_UTF7"}) {
            if (matches(name, ignored)) {
                in.skipValue();
                return true;
            }
        }
    }
    // Nothing has been read in this case, and the caller reports the name as unknown.
    return false;
}

void readPropertyValue(StreamReader &in, TextBoxProperties &state, QList<PendingReference> &pending,
                       const QString &path)
{
    // For "Lines.Strings" the loop takes one step: the row of Lines must be an object, and its
    // owner becomes the one to search. "Strings" is then looked up there, first in the table and
    // then among the defined names. A name without a dot skips the loop and is searched in the
    // memo itself.
    const QStringList names = path.split(u'.');
    Owner owner = Owner::Memo;
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        const PropertyInfo *step = findProperty(owner, names[i]);
        if (!step)
            throw Exception(unknownPropertyText(names[i]));
        if (step->kind != PropertyKind::Object)
            throw Exception(invalidPropertyPathText());
        owner = step->object;
    }
    const QString &name = names.last();
    if (const PropertyInfo *info = findProperty(owner, name)) {
        readValue(in, state, pending, *info);
        return;
    }
    if (!readDefinedName(in, state, owner, name))
        throw Exception(unknownPropertyText(name));
}

// The class library's own words, the space before the colon included.
QString wrapped(const QString &path, const QString &message)
{
    return QStringLiteral("%1.%2 の読み込み中のエラー : %3").arg(kMemoName, path, message);
}

void readProperty(StreamReader &in, TextBoxProperties &state, QList<PendingReference> &pending)
{
    // The caller has peeked at this byte and found it nonzero, so it exists and the name is not
    // empty.
    const quint8 length = in.readByte();
    if (in.remaining() < length) {
        // Cut inside the name: the message names what there is of it.
        throw Exception(wrapped(decode8Bit(in.rest()), streamReadErrorText()));
    }
    const QString path = decode8Bit(in.readBytes(length));
    try {
        // The error for a cut name is thrown before this try, so it is not wrapped a second time.
        readPropertyValue(in, state, pending, path);
    } catch (const Exception &e) {
        throw Exception(wrapped(path, e.message()));
    }
}

void readSignature(StreamReader &in)
{
    // Input shorter than four bytes fails in readBytes, with the read error instead of this
    // message.
    if (in.readBytes(4) != QByteArrayView("TPF0"))
        throw Exception(invalidImageText());
}

// An optional byte of flags; with flag 2 an integer follows. Neither matters here.
void skipPrefix(StreamReader &in)
{
    const quint8 flags = in.peekByte();
    // Without a prefix this byte is the length of the class name, and a length below F0 is left
    // for readShortString. F0 has no flag 2 and is taken alone; F2 has it and takes an integer
    // along.
    if (flags < 0xF0)
        return;
    in.readByte();
    if (flags & 0x02) {
        const quint8 tag = in.readByte();
        if (!StreamReader::isIntegerTag(tag))
            throwInvalidValue();
        in.readIntegerPayload(tag);
    }
}
} // namespace

QByteArray writeTextBoxEntry(const TextBoxProperties &state)
{
    checkLineLengths(state.lines);
    StreamWriter out;
    // The order is what readTextBoxEntry expects: signature, class, name, then pairs of name and
    // value, then two zero bytes. No prefix is written: the class name begins with its length 8,
    // which skipPrefix leaves alone.
    out.writeSignature();
    out.writeShortString(QStringLiteral("TTntMemo"));
    out.writeShortString(kMemoName);
    for (const PropertyInfo &info : propertyTable()) {
        // Rows of nested objects are passed over here and written by writeObject when their
        // object's row comes up. If that row is not stored, its nested properties are left out
        // with it.
        if (info.owner != Owner::Memo || !isStored(state, info))
            continue;
        if (info.kind == PropertyKind::Object) {
            writeObject(out, state, info);
        } else {
            out.writeShortString(propertyPath(info.id));
            writeValue(out, state, info);
        }
    }
    out.writeByte(0); // end of the properties
    out.writeByte(0); // no children
    return out.bytes();
}

void readTextBoxEntry(QByteArrayView bytes, TextBoxProperties &state,
                      QList<PendingReference> &pending)
{
    StreamReader in(bytes);
    readSignature(in);
    skipPrefix(in);
    in.readShortString(); // the class: any whose properties fit is read
    in.readShortString(); // the object's name: the text box keeps its own
    // A zero here is an empty property name and ends the list. Properties may come in any order,
    // and those that are missing keep the values the state came with.
    while (in.peekByte() != 0)
        readProperty(in, state, pending);
    in.readByte();
    // The text box has no children; a file that gives it some is not one of ours.
    if (in.readByte() != 0)
        throw Exception(invalidImageText());
}
