/*
 * Checks the two steps that turn a typed line into a search URL: utf16ToUtf8 makes bytes of the
 * text, then EncodeQueryText escapes those bytes. queryText runs both in turn and expects
 * webSearchUrl to give a fixed prefix followed by the same query. everyByte tries the escaping
 * alone and utf8 the conversion alone, so a failure there tells which step went wrong.
 */
#include "links/encodequery.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEncodeQuery : public QObject
{
    Q_OBJECT
private slots:
    // The first line as typed, and the query text that follows q= in the URL.
    void queryText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("space") << u"a b"_s << "a+b"_ba;
        QTest::newRow("Japanese") << u"日本"_s << "%E6%97%A5%E6%9C%AC"_ba;
        QTest::newRow("two-byte UTF-8") << u"\u00E9"_s << "%C3%A9"_ba;
        QTest::newRow("reserved signs") << u"A+B & ~"_s << "A%2BB+%26+%7E"_ba;
        QTest::newRow("percent") << u"100%"_s << "100%25"_ba;
        QTest::newRow("URL syntax") << u"a/b?c=d#e"_s << "a%2Fb%3Fc%3Dd%23e"_ba;
        QTest::newRow("ten kept signs") << u"!$'()*-.@_"_s << "!$'()*-.@_"_ba;
        QTest::newRow("tab") << u"\t"_s << "%09"_ba;
        // U+1F600 is two UTF-16 units but one UTF-8 sequence of four bytes, so the halves must be
        // joined before they are escaped.
        QTest::newRow("surrogate pair is one code point")
            << QString::fromUtf16(u"\xD83D\xDE00") << "%F0%9F%98%80"_ba;
        // Half a pair has no UTF-8 form; U+FFFD, bytes EF BF BD, takes its place.
        QTest::newRow("lone high surrogate")
            << QString::fromUtf16(u"\xD800") << "%EF%BF%BD"_ba;
        QTest::newRow("only spaces") << u"   "_s << "+++"_ba;
        QTest::newRow("empty") << QString() << QByteArray();
        // The literal holds all five units, and the conversion keeps a NUL (see utf8_data), so it
        // is EncodeQueryText that ends there.
        QTest::newRow("NUL ends the query") << u"ab\0cd"_s << "ab"_ba;
        QTest::newRow("DEL") << u"\x7F"_s << "%7F"_ba;
    }
    void queryText()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, query);
        QCOMPARE(EncodeQueryText(utf16ToUtf8(line)), query);
        QCOMPARE(webSearchUrl(line), "https://www.google.co.jp/search?hl=ja&q="_ba + query);
    }

    // Every byte value: the 72 kept ones pass, a space is "+", the rest "%XX" upper-case.
    void everyByte()
    {
        const QByteArray kept =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$'()*-.@_";
        int passedAsTheyAre = 0;
        // Starts at 1 because a zero byte ends the query and has no escaped form. The padding
        // matters below 16: a tab is 9, so "9" becomes "09" and then "%09".
        for (int b = 1; b < 256; ++b) {
            const QByteArray in(1, char(b));
            QByteArray expected;
            if (kept.contains(char(b)))
                expected = in;
            else if (b == ' ')
                expected = "+";
            else
                expected = "%" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
            QCOMPARE(EncodeQueryText(in), expected);
            // A space does not count, since it comes out as "+"; a "+" comes out as "%2B". That
            // leaves 62 letters and digits and 10 signs.
            passedAsTheyAre += EncodeQueryText(in) == in;
        }
        // What shows readable in the address: exactly 72 byte values.
        QCOMPARE(passedAsTheyAre, 72);
    }

    void utf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ASCII") << u"Az~"_s << "Az~"_ba;
        QTest::newRow("U+0080") << u"\u0080"_s << "\xC2\x80"_ba;
        // The last code point of two bytes; the next row is the first of three. U+FFFF and U+10000
        // meet in the same way at three and four bytes.
        QTest::newRow("U+07FF") << u"\u07FF"_s << "\xDF\xBF"_ba;
        QTest::newRow("U+0800") << u"\u0800"_s << "\xE0\xA0\x80"_ba;
        QTest::newRow("U+FFFF") << u"\uFFFF"_s << "\xEF\xBF\xBF"_ba;
        QTest::newRow("U+10000") << QString::fromUtf16(u"\xD800\xDC00") << "\xF0\x90\x80\x80"_ba;
        QTest::newRow("U+10FFFF") << QString::fromUtf16(u"\xDBFF\xDFFF") << "\xF4\x8F\xBF\xBF"_ba;
        QTest::newRow("lone low surrogate") << QString::fromUtf16(u"a\xDC00z") << "a\xEF\xBF\xBDz"_ba;
        QTest::newRow("high surrogate at the end") << QString::fromUtf16(u"a\xD83D") << "a\xEF\xBF\xBD"_ba;
        QTest::newRow("pair in the wrong order")
            << QString::fromUtf16(u"\xDE00\xD83D") << "\xEF\xBF\xBD\xEF\xBF\xBD"_ba;
        // The first high surrogate is not followed by a low one and is replaced alone; the second
        // must still pair with the low one after it.
        QTest::newRow("two high surrogates, then a low one")
            << QString::fromUtf16(u"\xD83D\xD83D\xDE00") << "\xEF\xBF\xBD\xF0\x9F\x98\x80"_ba;
        QTest::newRow("NUL") << u"a\0b"_s << "a\0b"_ba;
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void utf8()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, utf8);
        QCOMPARE(utf16ToUtf8(text), utf8);
    }
};

// Only strings and bytes are handled, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestEncodeQuery)
#include "test_encodequery.moc"
