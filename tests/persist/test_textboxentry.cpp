/*
 * Tests the binary component stream that stores one text box, in both directions. Writing turns a
 * set of properties into bytes, which are compared with a known example or searched for single
 * entries; reading applies entries one after another to properties the caller supplies. A read
 * therefore depends on the state it starts from, and one that fails halfway leaves the earlier
 * entries applied. References to components of other windows are only collected during the read
 * and need a second step, run afterwards with a lookup. The tests share constants and small
 * helpers but no changing state.
 */
#include "persist/formats/componentstream.h"
#include "persist/formats/textboxentry.h"
#include "platform/exception.h"

#include <QtTest>

#include "tests/support/streambytes.h"

class TestTextBoxEntry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once per row of the slot with the same name plus _data, so each pair has
    // to be renamed together.
    void writesTheExample();
    void readsTheExample();
    void linesEncoding_data();
    void linesEncoding();
    void platformUtf8Files_data();
    void platformUtf8Files();
    void entryEncoding_data();
    void entryEncoding();
    void everyPropertyTravelsBack();
    void eightBitTextReadBack_data();
    void eightBitTextReadBack();
    void acceptedVariations_data();
    void acceptedVariations();
    void damagedFiles_data();
    void damagedFiles();
    void everyCutIsAnEarlyEnd();
    void overlongLineIsRefused();
    void referencesResolveAfterReading_data();
    void referencesResolveAfterReading();
};

Q_DECLARE_METATYPE(Prop)

namespace {
// The bare text of an early end. Tests expect it as it stands when the stream breaks outside a
// property, and inside wrapped() when it breaks within one.
const QString kReadError = QStringLiteral("ストリームからの読み込みエラー");

// The example's text box: the design with a font of height -133 and the line "abc".
TextBoxProperties exampleState()
{
    // The design already holds the example's bounds, alignment and menu; just the height and the
    // lines have to be set for the output to match the example byte for byte.
    TextBoxProperties state = TextBoxProperties::designed();
    state.setNumber(Prop::FontHeight, -133);
    state.lines = QStringList{QStringLiteral("abc")};
    return state;
}

// Builds the error expected for a failure inside a property: object name, full property path, then
// the inner message. Both places are filled by a single arg call, so a percent sign in the message
// could not be taken for a placeholder.
QString wrapped(const char *path, const QString &message)
{
    return QStringLiteral("mem_Text.%1 の読み込み中のエラー : %2").arg(QLatin1String(path), message);
}

// Reads into the caller's state and returns the error message, empty on success. The state keeps
// whatever was applied before an error, which the damaged-file tests rely on. Collected references
// are dropped here, so tests that need them call readTextBoxEntry themselves.
QString readError(const QByteArray &bytes, TextBoxProperties &state)
{
    QList<PendingReference> pending;
    return messageOf([&] { readTextBoxEntry(bytes, state, pending); });
}
} // namespace

void TestTextBoxEntry::writesTheExample()
{
    const QByteArray expected = example();
    // Guards the fixture itself: an altered example fails here instead of in a long hex
    // comparison.
    QCOMPARE(expected.size(), 281);
    QCOMPARE(writeTextBoxEntry(exampleState()).toHex(' '), expected.toHex(' '));
}

void TestTextBoxEntry::readsTheExample()
{
    // Starts from the class defaults, not the design. The design has the same bounds and the same
    // flags as the example, so with it an entry the reader skipped would go unnoticed.
    TextBoxProperties state = TextBoxProperties::defaults();
    QList<PendingReference> pending;
    QCOMPARE(messageOf([&] { readTextBoxEntry(example(), state, pending); }), QString());

    QCOMPARE(state.bounds(), QRect(0, 0, 335, 129));
    QCOMPARE(state.number(Prop::Align), 5); // alClient
    const FontRecord font = state.font();
    QCOMPARE(font.name, QStringLiteral("ＭＳ Ｐ明朝"));
    QCOMPARE(font.height, -133);
    QCOMPARE(font.charset, 128);
    QCOMPARE(font.color, clWindowText);
    QCOMPARE(font.style, 0);
    QCOMPARE(state.lines, QStringList{QStringLiteral("abc")});
    QVERIFY(!state.flag(Prop::ParentFont));
    QCOMPARE(state.number(Prop::TabOrder), 0);
    QVERIFY(!state.flag(Prop::WantReturns));
    QVERIFY(!state.flag(Prop::WordWrap));
    // The menu is a reference into the main window, resolved only after the read.
    QCOMPARE(state.text(Prop::PopupMenu), QString());
    // Exactly one reference is waiting, under its full window.component name, while the property
    // itself is still empty.
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending[0].prop, Prop::PopupMenu);
    QCOMPARE(pending[0].name, QStringLiteral("frm_Main.PopupMenu1"));
}

void TestTextBoxEntry::linesEncoding_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("value"); // empty: no Lines.Strings entry at all

    const QString kanji = QStringLiteral("こんにちは");
    const QString size = QStringLiteral("Size: 100円");
    // A value is a list: tag 01, the items, then 00. Row names give tags in decimal and the bytes
    // give them in hex, so tag 18 shows as 12 and tag 20 as 14.
    QTest::newRow("abc") << QStringList{"abc"} << hex("01 06 03 616263 00");
    // Tag 18 counts UTF-16 code units, not bytes, low byte first. Five kana take 10 bytes in
    // UTF-16 but 15 in UTF-8, so UTF-16 is chosen.
    QTest::newRow("こんにちは, tag 18 count 5")
        << QStringList{kanji} << hex("01 12 05000000 5330 9330 6b30 6130 6f30 00");
    // Tag 20 counts bytes. Nine ASCII characters and one of three bytes make 12, against 20 bytes
    // for the ten code units in UTF-16.
    QTest::newRow("Size: 100円, tag 20 with 12 bytes")
        << QStringList{size} << hex("01 14 0c000000") + size.toUtf8() + hex("00");
    // The short form, tag 6, has a one-byte length and ends at 255. 300 is 0x012c, stored in four
    // bytes as 2c 01 00 00.
    QTest::newRow("300 ascii, tag 12")
        << QStringList{QString(300, u'a')} << hex("01 0c 2c010000") + QByteArray(300, 'a') + hex("00");
    // An empty line uses the wide tag with count 0, not a short string of length 0. It must still
    // be written, or the line would be lost.
    QTest::newRow("one empty line") << QStringList{""} << hex("01 12 00000000 00");
    QTest::newRow("several lines, all stored")
        << QStringList{"one", "", "three"} << hex("01 0603 6f6e65 1200000000 0605 7468726565 00");
    QTest::newRow("no lines, no entry") << QStringList{} << QByteArray();
}

void TestTextBoxEntry::linesEncoding()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, value);

    TextBoxProperties state = TextBoxProperties::designed();
    state.lines = lines;
    const QByteArray bytes = writeTextBoxEntry(state);
    if (value.isEmpty())
        QVERIFY(!bytes.contains("Lines"));
    else
        QVERIFY2(bytes.contains(entry("Lines.Strings", value)), bytes.toHex(' ').constData());

    TextBoxProperties back = TextBoxProperties::designed();
    // The earlier line shows two things: an entry in the file replaces the old lines instead of
    // adding to them, and a file without the entry leaves them alone.
    back.lines = QStringList{"before"};
    QCOMPARE(readError(bytes, back), QString());
    QCOMPARE(back.lines, value.isEmpty() ? QStringList{"before"} : lines);
}

// Whole files of the example's text box holding one line beyond U+FFFF, as the Windows
// program writes them: tag 20 in its UTF-8, a sequence per UTF-16 code unit, where that is
// shorter than UTF-16, else tag 18. Each is written byte for byte and read back; the other
// bytes that read to the same line (four-byte UTF-8, as this program wrote it before) are
// written back in the platform's form.
void TestTextBoxEntry::platformUtf8Files_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("value");  // Lines.Strings as written
    QTest::addColumn<QByteArray>("another"); // Lines.Strings that also reads as the line

    // The surrogate pair D83D DE00 is encoded as two sequences of three bytes. With "Hi " that
    // makes 9 bytes, less than the 10 of UTF-16, so tag 20 wins. The usual four-byte form would
    // have made 7.
    QTest::newRow("Hi 😀: tag 20, six bytes for the pair")
        << QStringLiteral("Hi 😀") << hex("01 14 09000000 486920 eda0bd edb880 00")
        << hex("01 14 07000000 486920 f09f9880 00");
    // A tie goes to UTF-16: 2 + 6 bytes against four code units of 2 bytes. Counting the emoji as
    // four bytes would give 6 and wrongly pick tag 20.
    QTest::newRow("ab😀: 8 bytes either way, tag 18")
        << QStringLiteral("ab😀") << hex("01 12 04000000 6100 6200 3dd8 00de 00")
        << hex("01 14 06000000 6162 f09f9880 00");
    // A lone surrogate is not valid Unicode text, yet it has to survive both encodings unchanged.
    // Alone it needs 3 bytes against 2; after four ASCII letters, in the next row, 7 against 10.
    QTest::newRow("lone D800: tag 18")
        << QString(QChar(0xD800)) << hex("01 12 01000000 00d8 00") << hex("01 14 03000000 eda080 00");
    QTest::newRow("lone D800 after ascii: tag 20")
        << QStringLiteral("abcd") + QChar(0xD800) << hex("01 14 07000000 61626364 eda080 00")
        << hex("01 12 05000000 6100 6200 6300 6400 00d8 00");
    QTest::newRow("all emoji: tag 18")
        << QStringLiteral("😀🎉👍") << hex("01 12 06000000 3dd800de 3cd889df 3dd84ddc 00")
        << hex("01 14 0c000000 f09f9880 f09f8e89 f09f918d 00");
}

void TestTextBoxEntry::platformUtf8Files()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, another);

    // The example's file with its line "abc" in place of this one.
    const QByteArray abc = entry("Lines.Strings", hex("01 0603") + "abc" + hex("00"));
    QByteArray file = example();
    // Replacing a pattern that does not occur changes nothing and reports nothing, so its presence
    // is checked first.
    QVERIFY(file.contains(abc));
    file.replace(abc, entry("Lines.Strings", value));

    TextBoxProperties state = exampleState();
    state.lines = QStringList{line};
    QCOMPARE(writeTextBoxEntry(state).toHex(' '), file.toHex(' '));

    // The second input is made from a copy, because file itself is still needed as the expected
    // output. Both inputs must read to the same line and be written back as file.
    for (const QByteArray &bytes : {file, QByteArray(file).replace(value, another)}) {
        TextBoxProperties back = TextBoxProperties::designed();
        QCOMPARE(readError(bytes, back), QString());
        QCOMPARE(back.lines, QStringList{line});
        QCOMPARE(writeTextBoxEntry(back).toHex(' '), file.toHex(' '));
    }
}

void TestTextBoxEntry::entryEncoding_data()
{
    QTest::addColumn<Prop>("prop");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value"); // empty: the entry is not written

    QTest::newRow("pure red is clRed") << Prop::FontColor << 0x000000FF << QByteArray("Font.Color")
                                       << hex("0705") + "clRed";
    // A colour is stored low byte first with red lowest: 0x00030201 becomes 01 02 03 00, that is
    // red 1, green 2, blue 3.
    QTest::newRow("unnamed colour, tag 4") << Prop::FontColor << 0x00030201
                                           << QByteArray("Font.Color") << hex("0401020300");
    // Integers take the smallest signed size that holds them. 163 is above 127, so one byte would
    // read back as a negative number, and two bytes are used.
    QTest::newRow("charset 163, tag 3") << Prop::FontCharset << 163
                                        << QByteArray("Font.Charset") << hex("03a300");
    // -80 lies within -128 to 127 and fits one byte, b0. The next row's -133 does not and becomes
    // the two bytes 7b ff.
    QTest::newRow("height -80, tag 2") << Prop::FontHeight << -80 << QByteArray("Font.Height")
                                       << hex("02b0");
    QTest::newRow("height -133, tag 3") << Prop::FontHeight << -133
                                        << QByteArray("Font.Height") << hex("037bff");
    // Set members are written by name in the order of their bits, whatever order they were
    // combined in; an empty name, 00, ends the set.
    QTest::newRow("style members in bit order")
        << Prop::FontStyle << (fsStrikeOut | fsBold) << QByteArray("Font.Style")
        << hex("0b06") + "fsBold" + hex("0b") + "fsStrikeOut" + hex("00");
    QTest::newRow("pitch only when not fpDefault") << Prop::FontPitch << 2
                                                   << QByteArray("Font.Pitch") << hex("0707") + "fpFixed";
    QTest::newRow("ParentFont True drops the font")
        << Prop::ParentFont << 1 << QByteArray("Font.Charset") << QByteArray();
    // A true flag is the tag 09 alone, with no value byte after it.
    QTest::newRow("ParentColor True drops the colour")
        << Prop::ParentColor << 1 << QByteArray("ParentColor") << hex("09");
    QTest::newRow("TabOrder -1 is the default") << Prop::TabOrder << -1 << QByteArray("TabOrder")
                                                << QByteArray();
    QTest::newRow("WantReturns True is the default")
        << Prop::WantReturns << 1 << QByteArray("WantReturns") << QByteArray();
    // 15 sets all four anchors, which alClient implies, and 3 in the next row is left and top.
    // Neither is written; 12, right and bottom, is written as names.
    QTest::newRow("anchors implied by alClient") << Prop::Anchors << 15 << QByteArray("Anchors")
                                                 << QByteArray();
    QTest::newRow("anchors [akLeft, akTop]") << Prop::Anchors << 3 << QByteArray("Anchors")
                                             << QByteArray();
    QTest::newRow("other anchors") << Prop::Anchors << 12 << QByteArray("Anchors")
                                   << hex("0b07") + "akRight" + hex("08") + "akBottom" + hex("00");
}

void TestTextBoxEntry::entryEncoding()
{
    QFETCH(Prop, prop);
    QFETCH(int, number);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);

    TextBoxProperties state = TextBoxProperties::designed();
    state.setNumber(prop, number);
    const QByteArray bytes = writeTextBoxEntry(state);
    if (value.isEmpty())
        QVERIFY(!bytes.contains(ss(name)));
    else
        QVERIFY2(bytes.contains(entry(name, value)), bytes.toHex(' ').constData());
}

// A value other than its default, for every property a file can carry; read back into
// properties at the class's defaults, each must come back as it was.
void TestTextBoxEntry::everyPropertyTravelsBack()
{
    TextBoxProperties state = TextBoxProperties::designed();
    // Each value is derived from the default and, where the kind allows it, from the property's
    // id, so that a lost entry and two mixed-up properties both show. The skipped entries are
    // never stored or are mere containers such as the font.
    for (const PropertyInfo &info : propertyTable()) {
        if (info.stored == Stored::Never || info.kind == PropertyKind::Object)
            continue;
        const qint32 d = info.defaultValue;
        switch (info.kind) {
        case PropertyKind::Integer:
            state.setNumber(info.id, d + 1000 + int(info.id));
            break;
        case PropertyKind::Boolean:
        case PropertyKind::Enumeration:
            // Steps to the next name and wraps round, so a flag whose default is True (1 of two
            // names) becomes 0.
            state.setNumber(info.id, (d + 1) % qint32(info.names.size()));
            break;
        case PropertyKind::Set:
            // Flips two bits, which always differs from the default: 0b0011 becomes 0b1001.
            state.setNumber(info.id, d ^ 0b1010);
            break;
        case PropertyKind::Text:
            state.setText(info.id, QStringLiteral("値 %1").arg(int(info.id)));
            break;
        case PropertyKind::Text8:
            // These characters exist in code page 932, so a property narrowed to it on reading
            // still comes back unchanged.
            state.setText(info.id, QStringLiteral("名前%1").arg(int(info.id)));
            break;
        case PropertyKind::Colour:
            state.setNumber(info.id, 0x00010203 + int(info.id));
            break;
        case PropertyKind::Cursor:
            state.setNumber(info.id, -21); // crHandPoint
            break;
        case PropertyKind::Charset:
            state.setNumber(info.id, 163);
            break;
        case PropertyKind::Reference:
            state.setText(info.id, QStringLiteral("frm_Other.Menu2"));
            break;
        // Any other kind keeps its designed value and is still compared after the read.
        default:
            break;
        }
    }
    // The parent flags off, so that what they govern is written too.
    for (Prop p : {Prop::ParentBiDiMode, Prop::ParentColor, Prop::ParentCtl3D, Prop::ParentFont,
                   Prop::ParentShowHint})
        state.setNumber(p, 0);
    state.lines = QStringList{"one", "二"};

    TextBoxProperties back = TextBoxProperties::defaults();
    QList<PendingReference> pending;
    QCOMPARE(messageOf([&] { readTextBoxEntry(writeTextBoxEntry(state), back, pending); }), QString());
    // The lookup finds everything and returns the name as asked, so the reference regains its text
    // only if it was collected and split at its dot correctly.
    resolveReferences(back, pending, [](const QString &window, const QString &component) {
        return ComponentLookup{ComponentLookup::Found, window + u'.' + component};
    });

    for (const PropertyInfo &info : propertyTable()) {
        if (info.stored == Stored::Never || info.kind == PropertyKind::Object)
            continue;
        // Values are compared by property id, and the property's path names the culprit when one
        // differs.
        QVERIFY2(back.values[size_t(info.id)] == state.values[size_t(info.id)],
                 qPrintable(propertyPath(info.id)));
    }
    QCOMPARE(back.lines, state.lines);
}

void TestTextBoxEntry::eightBitTextReadBack_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<Prop>("prop");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");

    const QString longFace = QStringLiteral("Noto Sans CJK JP DemiLight Condensed");
    const QString korean = QStringLiteral("Noto Sans CJK 한국어");
    // The name has 36 characters and must not be cut short; the row after it has Korean letters
    // that code page 932 lacks. Font names keep both.
    QTest::newRow("face longer than 31 bytes, whole")
        << QByteArray("Font.Name") << Prop::FontName << longFace << longFace;
    QTest::newRow("face outside code page 932, whole")
        << QByteArray("Font.Name") << Prop::FontName << korean << korean;
    // Other 8-bit properties lose what the code page lacks: each of the three Korean letters turns
    // into a question mark, while the rest stays.
    QTest::newRow("ImeName narrowed to code page 932")
        << QByteArray("ImeName") << Prop::ImeName << QStringLiteral("한국어 IME 日本") << QStringLiteral("??? IME 日本");
    QTest::newRow("HelpKeyword narrowed to code page 932")
        << QByteArray("HelpKeyword") << Prop::HelpKeyword << QStringLiteral("Ö") << QStringLiteral("?");
}

void TestTextBoxEntry::eightBitTextReadBack()
{
    QFETCH(QByteArray, name);
    QFETCH(Prop, prop);
    QFETCH(QString, stored);
    QFETCH(QString, read);

    // Every row is encoded by the same call, and the font rows come back whole. The question marks
    // therefore arise when ImeName and HelpKeyword are read, not in the bytes built here.
    StreamWriter value;
    value.writeText(stored);
    TextBoxProperties state = TextBoxProperties::designed();
    QCOMPARE(readError(stream(entry(name, value.bytes())), state), QString());
    QCOMPARE(state.text(prop), read);
}

void TestTextBoxEntry::acceptedVariations_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("fontHeight");

    const QByteArray abc = entry("Lines.Strings", hex("01 0603") + "abc" + hex("00"));
    // Neither the class nor the object name in the file decides whether it is read. The closing
    // 0000 ends first the properties, then the children. The height of -80 here and in later rows
    // is the design's, untouched by the file.
    QTest::newRow("other class and object names")
        << "TPF0" + ss("TMemo") + ss("SomethingElse") + abc + hex("0000") << QStringList{"abc"} << -80;
    // An optional prefix byte, here followed by the integer 5, may precede the class name; the
    // reader has to step over both.
    QTest::newRow("prefix byte with an integer")
        << "TPF0" + hex("f2 0205") + ss("TTntMemo") + ss("mem_Text") + abc + hex("0000")
        << QStringList{"abc"} << -80;
    // Property paths and identifiers match regardless of case, and a charset may be given by name
    // instead of number. The byte f0 is the signed value -16.
    QTest::newRow("names and identifiers in any case")
        << stream(entry("font.HEIGHT", hex("02f0")) + entry("LINES.strings", hex("01 0602") + "ok" + hex("00"))
                  + entry("align", hex("07 08") + "ALCLIENT") + entry("Font.Charset", hex("07 10") + "shiftjis_charset"))
        << QStringList{"ok"} << -16;
    // CR LF, a single CR and a single LF each end a line. The final break adds no empty fourth
    // line.
    QTest::newRow("lines as one text, split at its breaks")
        << stream(entry("Lines.Strings", hex("06 07") + "a\r\nb\rc\n")) << QStringList{"a", "b", "c"} << -80;
    // Short strings in Lines.Strings are read as code page 932: 8740 is ①, which plain Shift_JIS
    // lacks, and 8160 is the fullwidth tilde.
    QTest::newRow("8-bit lines in code page 932, beyond plain Shift_JIS")
        << stream(entry("Lines.Strings", hex("01 0604 87408160 00"))) << QStringList{QStringLiteral("①～")} << -80;
    QTest::newRow("Lines.WideStrings")
        << stream(entry("Lines.WideStrings", hex("01 0601") + "w" + hex("00"))) << QStringList{"w"} << -80;
    // The same short-string tag holds UTF-8 under this property name, so the name decides how the
    // bytes are decoded.
    QTest::newRow("Lines.WideStringsW, UTF-8, when there are no lines")
        << stream(entry("Lines.WideStringsW", hex("01 0603 e5868600")))
        << QStringList{QStringLiteral("円")} << -80;
    // The three bytes efbbbf are part of the text and are not dropped as a byte order mark.
    QTest::newRow("Lines.WideStringsW keeps a leading U+FEFF")
        << stream(entry("Lines.WideStringsW", hex("01 0606 efbbbf e58686 00")))
        << QStringList{QStringLiteral("\uFEFF円")} << -80;
    // The entry is a fallback that counts only while there are no lines, so lines read earlier win
    // and nothing is appended.
    QTest::newRow("Lines.WideStringsW after lines is skipped")
        << stream(abc + entry("Lines.WideStringsW", hex("01 0603 e5868600"))) << QStringList{"abc"} << -80;
    // These names are known and their values are consumed without effect. Each must be skipped at
    // its exact length, or the Lines.Strings entry after them could not be found.
    QTest::newRow("names only read, values ignored")
        << stream(entry("HintW", hex("1201000000 4100")) + entry("Hint_UTF7", hex("0601") + "x")
                  + entry("IsControl", hex("09")) + entry("DesignSize", hex("01 024f 0281 00"))
                  + entry("Lines.WideStrings_UTF7", hex("01 00")) + abc)
        << QStringList{"abc"} << -80;
    // The size in points becomes a negative pixel height: 12 * 96 / 72 = 16, hence -16.
    QTest::newRow("Font.Size sets the height")
        << stream(entry("Font.Size", hex("020c"))) << QStringList{} << -16;
    // An event without a handler is harmless and accepted; the same event with a handler name is
    // an error in damagedFiles_data().
    QTest::newRow("nil handler, stored name ignored")
        << stream(entry("OnClick", hex("0d")) + entry("Name", hex("0605") + "Other")) << QStringList{} << -80;
    QTest::newRow("anything after the entry")
        << stream(abc) + "trailing bytes" << QStringList{"abc"} << -80;
}

void TestTextBoxEntry::acceptedVariations()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(int, fontHeight);

    TextBoxProperties state = TextBoxProperties::designed();
    QCOMPARE(readError(bytes, state), QString());
    QCOMPARE(state.lines, lines);
    QCOMPARE(state.number(Prop::FontHeight), fontHeight);
}

void TestTextBoxEntry::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("lines"); // the lines after the failed read
    QTest::addColumn<int>("fontHeight");

    const QStringList kept{"kept"};
    const QString invalidValue = QStringLiteral("不正なプロパティの値です");
    const QString invalidImage = QStringLiteral("不正なイメージ リスト");

    TextBoxProperties three = exampleState();
    three.lines = QStringList{"one", "two", "three"};
    const QByteArray full = writeTextBoxEntry(three);
    // Leaves the first two letters of "three" in the file, so the cut falls inside the third line
    // after two complete ones.
    const qsizetype cut = full.indexOf("three") + 2;

    // Four bytes that are not the signature make the content invalid. With fewer than four, as in
    // the next two rows, the signature cannot be read at all and the result is a read error.
    QTest::newRow("other content") << QByteArray("MZ\x90\x01 not a stream") << invalidImage << kept << -80;
    QTest::newRow("empty file") << QByteArray() << kReadError << kept << -80;
    QTest::newRow("fewer than 4 bytes") << QByteArray("TPF") << kReadError << kept << -80;
    // Nothing is rolled back: the height of -133 and two complete lines stay, and the incomplete
    // third is left out.
    QTest::newRow("cut inside Lines.Strings: bounds, font and lines so far applied")
        << full.left(cut) << wrapped("Lines.Strings", kReadError) << QStringList{"one", "two"} << -133;
    // The height before the bad entry is applied, e0 being -32. The message names just the part
    // that failed to resolve, while its prefix carries the whole path.
    QTest::newRow("Font.Colour")
        << stream(entry("Font.Height", hex("02e0")) + entry("Font.Colour", hex("0705") + "clRed"))
        << wrapped("Font.Colour", QStringLiteral("プロパティ Colour は存在しません")) << kept << -32;
    QTest::newRow("unknown object on the path")
        << stream(entry("Frame.Color", hex("0705") + "clRed"))
        << wrapped("Frame.Color", QStringLiteral("プロパティ Frame は存在しません")) << kept << -80;
    QTest::newRow("wrong tag") << stream(entry("Left", hex("0601") + "0"))
                               << wrapped("Left", invalidValue) << kept << -80;
    QTest::newRow("name outside the enumeration")
        << stream(entry("Align", hex("0708") + "alMiddle")) << wrapped("Align", invalidValue) << kept << -80;
    QTest::newRow("set member outside the set")
        << stream(entry("Font.Style", hex("0b08") + "fsShadow" + hex("00")))
        << wrapped("Font.Style", invalidValue) << kept << -80;
    QTest::newRow("colour name unknown")
        << stream(entry("Color", hex("0706") + "clPink")) << wrapped("Color", invalidValue) << kept << -80;
    QTest::newRow("a handler the text box does not have")
        << stream(entry("OnClick", hex("0707") + "Clicked")) << wrapped("OnClick", invalidValue) << kept << -80;
    QTest::newRow("path through a non-object")
        << stream(entry("Left.Value", hex("0201")))
        << wrapped("Left.Value", QStringLiteral("不正なプロパティのパスです")) << kept << -80;
    // The length claims 0x7fffffff bytes and two follow, which must end as an early end of the
    // stream. The old lines are already gone, because the list is emptied before its first item is
    // read.
    QTest::newRow("huge length")
        << stream(entry("Lines.Strings", hex("01 0cffffff7f") + "ab"))
        << wrapped("Lines.Strings", kReadError) << QStringList{} << -80;
    // The name announces 11 bytes and 7 are present; the error shows the part that could be read.
    QTest::newRow("cut inside a property name")
        << "TPF0" + ss("TTntMemo") + ss("mem_Text") + hex("0b") + "Font.He"
        << wrapped("Font.He", kReadError) << kept << -80;
    // Without its last byte the stream lacks the end of the child list. No property is being read
    // at that point, so the message has no prefix.
    QTest::newRow("no child list") << stream({}).chopped(1) << kReadError << kept << -80;
    QTest::newRow("a child entry")
        << stream({}).chopped(1) + ss("TTntMemo") + ss("child") + hex("0000") + hex("00")
        << invalidImage << kept << -80;
}

void TestTextBoxEntry::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QStringList, lines);
    QFETCH(int, fontHeight);

    TextBoxProperties state = TextBoxProperties::designed();
    // A marker line: it survives wherever the failure comes before the reader starts on the lines.
    state.lines = QStringList{"kept"};
    QCOMPARE(readError(bytes, state), message);
    QCOMPARE(state.lines, lines);
    QCOMPARE(state.number(Prop::FontHeight), fontHeight);
}

// Wherever the file ends, reading stops with the read error, wrapped inside a property.
void TestTextBoxEntry::everyCutIsAnEarlyEnd()
{
    const QByteArray bytes = example();
    // The property prefix is optional, and the path within it may be partial or empty, since a cut
    // can fall inside a property name.
    const QRegularExpression expected(
        QStringLiteral("^(mem_Text\\.[A-Za-z.]* の読み込み中のエラー : )?ストリームからの読み込みエラー$"));
    // Tries each proper prefix, from no bytes to one short of the full file. The complete length
    // is left out because it reads without error.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TextBoxProperties state = TextBoxProperties::designed();
        const QString message = readError(bytes.left(n), state);
        QVERIFY2(expected.match(message).hasMatch(), qPrintable(QString::number(n) + u' ' + message));
    }
}

void TestTextBoxEntry::overlongLineIsRefused()
{
    TextBoxProperties state = TextBoxProperties::designed();
    // 65,535 code units is the longest line accepted. One more, below, must raise an error, not be
    // cut or written.
    state.lines = QStringList{"short", QString(65535, u'x')};
    QVERIFY(!writeTextBoxEntry(state).isEmpty());

    state.lines.append(QString(65536, u'x'));
    try {
        writeTextBoxEntry(state);
        QFAIL("a line of 65,536 code units was written");
    } catch (const Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("行が長すぎます"));
    }
}

void TestTextBoxEntry::referencesResolveAfterReading_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("lookup");
    QTest::addColumn<QString>("popupMenu");

    // The reference is spelled unlike the window's own name, to show that the file's spelling goes
    // to the lookup and the lookup's spelling ends up in the property. 0x13 is its length, 19.
    const QByteArray ref = hex("0713") + "FRM_MAIN.popupmenu1";
    QTest::newRow("found: set, as the window spells it")
        << ref << int(ComponentLookup::Found) << QStringLiteral("frm_Main.PopupMenu1");
    // The two failures differ: a window that lacks the component clears the property, while a
    // missing window leaves the earlier value in place.
    QTest::newRow("window without the component: cleared")
        << ref << int(ComponentLookup::NoSuchComponent) << QString();
    QTest::newRow("no such window: keeps its value")
        << ref << int(ComponentLookup::NoSuchWindow) << QStringLiteral("frm_Main.Before");
    QTest::newRow("nil clears at once") << hex("0d") << int(ComponentLookup::Found) << QString();
}

void TestTextBoxEntry::referencesResolveAfterReading()
{
    QFETCH(QByteArray, value);
    QFETCH(int, lookup);
    QFETCH(QString, popupMenu);

    TextBoxProperties state = TextBoxProperties::designed();
    // An earlier value is needed to tell a property that was cleared from one that was never
    // touched.
    state.setText(Prop::PopupMenu, QStringLiteral("frm_Main.Before"));
    QList<PendingReference> pending;
    QCOMPARE(messageOf([&] { readTextBoxEntry(stream(entry("PopupMenu", value)), state, pending); }), QString());

    QStringList asked;
    resolveReferences(state, pending, [&](const QString &window, const QString &component) {
        asked << window + u'|' + component;
        return ComponentLookup{ComponentLookup::Result(lookup), QStringLiteral("frm_Main.PopupMenu1")};
    });
    QCOMPARE(state.text(Prop::PopupMenu), popupMenu);
    // An identifier, tag 07, causes exactly one lookup with window and component apart. Nil clears
    // the property during the read and leaves nothing to ask for.
    QCOMPARE(asked, value.startsWith('\x07') ? QStringList{"FRM_MAIN|popupmenu1"} : QStringList{});
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestTextBoxEntry)
#include "test_textboxentry.moc"
