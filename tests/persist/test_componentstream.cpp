/*
 * Pins the byte form of tagged values in a component stream and what reading makes of damaged
 * ones. Text, integers and identifiers are tested both ways: a StreamWriter must give exactly the
 * listed bytes, then a StreamReader gets the listed bytes, not the writer's, so a mistake made
 * alike on both sides still shows. The other tests feed hand-made bytes to the reader alone. The
 * payload readers are handed a tag already taken with readByte, while skipValue takes the tag
 * itself.
 */
#include "persist/formats/componentstream.h"
#include "platform/exception.h"

#include <QtTest>

#include "tests/support/streambytes.h"

// Qt Test pairs the slots by name: the one ending in _data builds the table, and its namesake runs
// once for each row. Renaming one of a pair alone leaves QFETCH without its columns.
class TestComponentStream : public QObject
{
    Q_OBJECT

private slots:
    void textTakesTheSmallestForm_data();
    void textTakesTheSmallestForm();
    void integerTakesTheSmallestTag_data();
    void integerTakesTheSmallestTag();
    void identifiersTakeBareTags_data();
    void identifiersTakeBareTags();
    void utf8ReadsEitherForm_data();
    void utf8ReadsEitherForm();
    void lengthsAreNotTrusted_data();
    void lengthsAreNotTrusted();
    void skipValueSkipsWholeValues_data();
    void skipValueSkipsWholeValues();
    void skipValueFailsOnDamage_data();
    void skipValueFailsOnDamage();
    void eightBitTextIsCodePage932_data();
    void eightBitTextIsCodePage932();
};

namespace {
// The payload expected after tag 12 and its count: the code units, low byte first, with no byte
// order mark. こ, U+3053, gives 53 30; a surrogate pair passes as two units, four bytes.
QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

void TestComponentStream::textTakesTheSmallestForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    const QString kanji = QStringLiteral("こんにちは");
    const QString size = QStringLiteral("Size: 100円");
    const QString ascii300(300, u'x');
    const QString loneSurrogate = QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("cd");

    QTest::newRow("ascii") << QStringLiteral("abc") << hex("0603616263");
    QTest::newRow("255 ascii, 1-byte length")
        << QString(255, u'y') << hex("06ff") + QByteArray(255, 'y');
    // One character past 255 the single length byte of tag 06 no longer holds the length. Tag 0c
    // has four, low byte first: 300 is 0x012c, so 2c 01 00 00.
    QTest::newRow("300 ascii, 4-byte length")
        << ascii300 << hex("0c2c010000") + QByteArray(300, 'x');
    // Empty text does not take the short form 06 00, though that is smaller.
    QTest::newRow("empty is UTF-16") << QString() << hex("1200000000");
    // Tag 12 counts code units, not bytes: count 5 stands for ten bytes here. UTF-8 would take
    // fifteen.
    QTest::newRow("Japanese is UTF-16") << kanji << hex("1205000000") + utf16(kanji);
    // Tag 14 counts bytes: nine ASCII characters and three bytes for 円 make 12, or 0c, against 20
    // in UTF-16.
    QTest::newRow("mostly ascii is UTF-8") << size << hex("140c000000") + size.toUtf8();
    // A tie goes to UTF-16: é takes two bytes in either form.
    QTest::newRow("UTF-8 as long as UTF-16") << QStringLiteral("é") << hex("1201000000e900");
    QTest::newRow("surrogate pair, 4 bytes either way")
        << QStringLiteral("😀") << hex("1202000000") + utf16(QStringLiteral("😀"));
    QTest::newRow("leading U+FEFF is text, not a byte order mark")
        << QStringLiteral("\uFEFFabc") << hex("1406000000 efbbbf 616263");
    // The platform's UTF-8 gives each code unit its own sequence: a lone surrogate takes
    // three bytes, and a pair six, which decides the tag.
    QTest::newRow("lone surrogate, UTF-8 of its own")
        << loneSurrogate << hex("1407000000 6162 eda080 6364");
    // Three ASCII bytes and six for the pair make 9, under the 10 of five UTF-16 units, so UTF-8
    // wins narrowly.
    QTest::newRow("pair in mostly ascii, six bytes")
        << QStringLiteral("Hi 😀") << hex("1409000000 486920 eda0bd edb880");
    // Here 2 + 6 equals the 8 bytes of four UTF-16 units, and the tie gives tag 12. Counting the
    // pair as four bytes would make 6 and choose the wrong tag.
    QTest::newRow("pair as long as UTF-16 in the platform's UTF-8")
        << QStringLiteral("ab😀") << hex("1204000000 61006200 3dd800de");
}

void TestComponentStream::textTakesTheSmallestForm()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    StreamWriter out;
    out.writeText(text);
    QCOMPARE(out.bytes().toHex(' '), bytes.toHex(' '));

    StreamReader in(bytes);
    QString read;
    // An empty message means the read raised no error; checking it first keeps a failed read from
    // showing up only as a wrong text.
    QCOMPARE(messageOf([&] { read = in.readTextPayload(in.readByte()); }), QString());
    QCOMPARE(read, text);
    // A reader that stops short of the payload's end would take the leftover bytes for the next
    // value's tag.
    QCOMPARE(in.remaining(), 0);
}

void TestComponentStream::integerTakesTheSmallestTag_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");

    // Tags 02, 03 and 04 hold one, two and four bytes, signed and low byte first. The rows sit on
    // both sides of each limit: -128 still fits one byte, while -129 is 0xff7f in two and so is
    // written 7f ff.
    QTest::newRow("-80") << -80 << hex("02b0");
    QTest::newRow("127") << 127 << hex("027f");
    QTest::newRow("-128") << -128 << hex("0280");
    QTest::newRow("128") << 128 << hex("038000");
    QTest::newRow("-129") << -129 << hex("037fff");
    QTest::newRow("-133") << -133 << hex("037bff");
    QTest::newRow("335") << 335 << hex("034f01");
    QTest::newRow("32767") << 32767 << hex("03ff7f");
    QTest::newRow("-32768") << -32768 << hex("030080");
    QTest::newRow("32768") << 32768 << hex("0400800000");
    QTest::newRow("$00030201") << 0x00030201 << hex("0401020300");
    // As an int this colour is negative, -16777208, far below -32768, so it needs all four bytes.
    QTest::newRow("clWindowText") << int(0xFF000008) << hex("04080000ff");
}

void TestComponentStream::integerTakesTheSmallestTag()
{
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);

    StreamWriter out;
    out.writeInteger(value);
    QCOMPARE(out.bytes().toHex(' '), bytes.toHex(' '));

    StreamReader in(bytes);
    int read = 0;
    QCOMPARE(messageOf([&] { read = in.readIntegerPayload(in.readByte()); }), QString());
    QCOMPARE(read, value);
    QCOMPARE(in.remaining(), 0);
}

void TestComponentStream::identifiersTakeBareTags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // These four names are a tag and nothing more, whatever their case. Any other name follows tag
    // 07 with a one-byte length, 8 for alClient.
    QTest::newRow("False") << QStringLiteral("False") << hex("08");
    QTest::newRow("true, any case") << QStringLiteral("true") << hex("09");
    QTest::newRow("NIL") << QStringLiteral("NIL") << hex("0d");
    QTest::newRow("Null") << QStringLiteral("Null") << hex("00");
    QTest::newRow("other names") << QStringLiteral("alClient") << hex("0708") + "alClient";
}

void TestComponentStream::identifiersTakeBareTags()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);

    StreamWriter out;
    out.writeIdent(name);
    QCOMPARE(out.bytes().toHex(' '), bytes.toHex(' '));

    StreamReader in(bytes);
    QString read;
    QCOMPARE(messageOf([&] { read = in.readIdentPayload(in.readByte()); }), QString());
    // A bare tag does not keep the spelling it was written from, so only the letters can be
    // compared, not their case.
    QCOMPARE(read.toLower(), name.toLower());
}

// Tag 20 as the platform writes it (a sequence per UTF-16 code unit) and as UTF-8 is
// written elsewhere (four bytes above U+FFFF) reads to the same text; what is neither is
// replaced, one U+FFFD for each malformed sequence, and the rest is read on.
void TestComponentStream::utf8ReadsEitherForm_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("text");

    const QChar bad = QChar::ReplacementCharacter;
    const QString grin = QStringLiteral("😀");
    QTest::newRow("pair, one sequence per surrogate") << hex("eda0bd edb880") << grin;
    QTest::newRow("pair, four bytes") << hex("f09f9880") << grin;
    QTest::newRow("both forms in one text")
        << hex("f09f9880 20 eda0bd edb880") << grin + u' ' + grin;
    QTest::newRow("lone high surrogate") << hex("61 eda080 62") << QStringLiteral("a") + QChar(0xD800) + u'b';
    QTest::newRow("lone low surrogate") << hex("edb880") << QString(QChar(0xDE00));
    // Only a high surrogate followed by a low one makes a pair; joining these two would change the
    // text.
    QTest::newRow("low before high stays in that order")
        << hex("edb880 eda0bd") << QString(QChar(0xDE00)) + QChar(0xD83D);
    QTest::newRow("highest character") << hex("f48fbfbf") << QString::fromUcs4(U"􏿿");
    // After f4 the second byte may be at most 8f, so f4 90 starts no sequence and each of the four
    // bytes is replaced by itself.
    QTest::newRow("past U+10FFFF") << hex("f4908080 61") << QString(4, bad) + u'a';
    // Overlong forms are refused byte by byte: two and three bytes give five replacements.
    QTest::newRow("overlong") << hex("c080 e08080") << QString(5, bad);
    // A sequence cut short is replaced as a whole: f0 9f 98 gives one U+FFFD. So does ed a0 at the
    // end, since here it is the valid start of a surrogate's three bytes.
    QTest::newRow("cut sequence, then text") << hex("f09f98 61 eda0") << QString(bad) + u'a' + bad;
    QTest::newRow("stray continuation byte") << hex("80 61") << QString(bad) + u'a';
}

void TestComponentStream::utf8ReadsEitherForm()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, text);

    // The size goes into the lowest of the four length bytes alone, so a row's bytes must number
    // at most 127 to be clear of any sign, and never more than 255.
    const QByteArray bytes = hex("14") + QByteArray(1, char(utf8.size())) + hex("000000") + utf8;
    StreamReader in(bytes);
    QString read;
    QCOMPARE(messageOf([&] { read = in.readTextPayload(in.readByte()); }), QString());
    QCOMPARE(read, text);
    QCOMPARE(in.remaining(), 0);
}

void TestComponentStream::lengthsAreNotTrusted_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("8-bit, 2 GB") << hex("0cffffff7f") + "abc";
    QTest::newRow("8-bit, 4 GB") << hex("0cffffffff") + "abc";
    // The count 4294967295 doubled is 8589934590 bytes. In 32 bits that wraps to 4294967294, so
    // the check must be made in a wider type or before doubling.
    QTest::newRow("UTF-16, count doubles past 4 GB") << hex("12ffffffff") + "abcd";
    QTest::newRow("UTF-8") << hex("1410000000") + "abc";
    QTest::newRow("short string") << hex("06c8") + "abc";
    // Only two of the count's four bytes are there, so the read fails before any length is known.
    QTest::newRow("count itself cut") << hex("120500");
    QTest::newRow("no tag at all") << QByteArray();
}

void TestComponentStream::lengthsAreNotTrusted()
{
    QFETCH(QByteArray, bytes);

    StreamReader in(bytes);
    // Whatever is cut, the message is the same; with no tag at all it is readByte that fails.
    QCOMPARE(messageOf([&] { in.readTextPayload(in.readByte()); }),
             QStringLiteral("ストリームからの読み込みエラー"));
}

void TestComponentStream::skipValueSkipsWholeValues_data()
{
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("integer") << hex("037bff");
    QTest::newRow("extended") << hex("05") + QByteArray(10, '\1');
    QTest::newRow("ident") << hex("0703") + "abc";
    QTest::newRow("binary") << hex("0a03000000") + "xyz";
    // A set is a run of short strings, here ab and c, closed by an empty one; it has no count in
    // front.
    QTest::newRow("set") << hex("0b0261620163") + hex("00");
    QTest::newRow("UTF-16") << hex("12020000003000f000");
    QTest::newRow("int64") << hex("13") + QByteArray(8, '\xff');
    // The outer list holds 5, an inner list and True. The inner one holds the string a and an
    // empty list, so two 00 bytes close in a row before 09.
    QTest::newRow("nested lists") << hex("01 02 05 01 06 01 61 01 00 00 09 00");
    // Each item is an optional integer index, then 01, name and value pairs, and 00. Top has a
    // list as its value, so the last three 00 bytes close that list, the item and the collection.
    QTest::newRow("collection, items with and without index")
        << hex("0e 02 07 01 04") + "Left" + hex("02 01 00 01 03") + "Top" + hex("01 02 00 00 00 00");
}

void TestComponentStream::skipValueSkipsWholeValues()
{
    QFETCH(QByteArray, value);

    // The byte after the value shows where skipping stopped: one byte too few or too many and
    // readByte does not give AA.
    const QByteArray bytes = value + '\xAA';
    StreamReader in(bytes);
    quint8 next = 0;
    QCOMPARE(messageOf([&] {
                 in.skipValue();
                 next = in.readByte();
             }),
             QString());
    QCOMPARE(next, quint8(0xAA));
}

void TestComponentStream::skipValueFailsOnDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString readError = QStringLiteral("ストリームからの読み込みエラー");
    // A million open lists must neither exhaust the stack nor loop.
    QTest::newRow("endless nesting") << QByteArray(1000000, '\x01') << readError;
    // Each four bytes open a collection, an item and a property named A, whose value is the next
    // collection. This nests through another path than plain lists do.
    QTest::newRow("collections nested in item properties")
        << hex("0e010141").repeated(250000) << readError;
    QTest::newRow("list without end") << hex("01 02 01 02 02") << readError;
    QTest::newRow("unknown tag") << hex("01 15 00") << QStringLiteral("不正なプロパティの値です");
    // After the index 1 an item must open with 01; 06 stands there instead.
    QTest::newRow("collection item without list")
        << hex("0e 02 01 06") << QStringLiteral("不正なプロパティの値です");
}

void TestComponentStream::skipValueFailsOnDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    StreamReader in(bytes);
    QCOMPARE(messageOf([&] { in.skipValue(); }), message);
}

// 8-bit text is what the Windows program wrote in code page 932, which differs from plain
// Shift_JIS: NEC and IBM extensions such as ①, and other characters for some pairs and bytes.
void TestComponentStream::eightBitTextIsCodePage932_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("①～: an NEC extension, and the full-width tilde")
        << hex("0604 87408160") << QStringLiteral("①～");
    QTest::newRow("long string form") << hex("0c04000000 87408160") << QStringLiteral("①～");
    // The same pairs are where tables differ: 81 7c must give the full-width hyphen-minus U+FF0D,
    // not the minus sign U+2212 of other Shift_JIS tables.
    QTest::newRow("IBM extension, full-width backslash, minus sign")
        << hex("0606 fa40815f817c") << QStringLiteral("ⅰ＼－");
    QTest::newRow("backslash and tilde stay ASCII") << hex("0602 5c7e") << QStringLiteral("\\~");
    QTest::newRow("shared: kanji and half-width katakana") << hex("0603 93fab1") << QStringLiteral("日ｱ");
}

void TestComponentStream::eightBitTextIsCodePage932()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    StreamReader in(bytes);
    QString read;
    QCOMPARE(messageOf([&] { read = in.readTextPayload(in.readByte()); }), QString());
    QCOMPARE(read, text);
}

// No application object is made, as the tests work on bytes and strings alone.
QTEST_APPLESS_MAIN(TestComponentStream)
#include "test_componentstream.moc"
