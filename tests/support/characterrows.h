#pragma once

// Lines holding the characters that Qt's plain-text conversions and its text document
// alter, for the tests of the text box and of its file.

#include <QString>
#include <QTest>

inline void addCharacterRows()
{
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QTest::addColumn<QString>("line");
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b");
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b");
    QTest::newRow("object replacement character") << QStringLiteral("a\uFFFCb");
    QTest::newRow("tab") << QStringLiteral("a\tb");
    QTest::newRow("zero-width space") << QStringLiteral("a\u200Bb");
    QTest::newRow("emoji") << QStringLiteral("a") + emoji + QStringLiteral("b");
    // Drawn from the colour face through formats alone: the characters stay.
    QTest::newRow("emoji sequences: flag, ZWJ, skin tone, keycap, text style")
        << QString::fromUcs4(U"\U0001F600\U0001F44D\U0001F1EF\U0001F1F5 \U0001F469\u200D\U0001F469"
                             U"\u200D\U0001F467\U0001F44D\U0001F3FD1\uFE0F\u20E3\u263A\uFE0E\u263A\uFE0F");
    QTest::newRow("U+FDD0") << QStringLiteral("a\uFDD0b");
    QTest::newRow("U+FDD1") << QStringLiteral("a\uFDD1b");
    QTest::newRow("only a separator") << QStringLiteral("\u2029");
    QTest::newRow("all together, at both ends, side by side")
        << QStringLiteral("\u2028日本\u00A0\u2029\u2029\uFFFC\t\u200B") + emoji
               + QStringLiteral("\uFDD0\uFDD1x\u2028");
}
