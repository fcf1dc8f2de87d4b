/*
 * Checks three conversions around one integer shortcut code, which combines modifier flags with a
 * key code: text to code, code to text, and key event to code. 0 means no shortcut: unreadable
 * text and a key without a code give it, and it turns into empty text. Each data slot supplies the
 * rows for the slot of the same name.
 */
#include "platform/shortcut.h"

#include <QKeyEvent>
#include <QTest>

class TestShortcut : public QObject
{
    Q_OBJECT
private slots:
    void textToShortCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("Enter") << "Enter" << 13;
        QTest::newRow("case ignored") << "eNTER" << 13;
        QTest::newRow("Ctrl+M") << "Ctrl+M" << (scCtrl | 'M');
        QTest::newRow("caret for Ctrl") << "^m" << (scCtrl | 'M');
        QTest::newRow("prefixes in any order and case")
            << "alt+SHIFT+ctrl+Del" << (scShift | scCtrl | scAlt | 0x2E);
        QTest::newRow("function key") << "F24" << 0x87;
        QTest::newRow("named key") << "PgDn" << 0x22;
        QTest::newRow("digit") << "Shift+7" << (scShift | '7');
        // The code holds the key's 0xBA, not the character ';' (0x3B), unlike letters and digits,
        // whose codes equal their characters.
        QTest::newRow("punctuation by its key name") << "Ctrl+;" << (scCtrl | 0xBA);
        QTest::newRow("empty rest") << "Ctrl+" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("unknown name") << "Ctrl+Bogus" << 0;
        QTest::newRow("blank before the name") << "Ctrl+ M" << 0;
    }
    void textToShortCut()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        // The :: reaches the tested function; without it the name would find this slot, which
        // takes no argument.
        QCOMPARE(::textToShortCut(text), code);
    }

    void shortCutToText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // 16461 is 16384 for Ctrl plus 77 for 'M'.
        QTest::newRow("Ctrl+M") << 16461 << "Ctrl+M";
        QTest::newRow("Ctrl+O") << 16463 << "Ctrl+O";
        QTest::newRow("F1") << 112 << "F1";
        // Flags carry no order, so the text has a fixed one: Shift, Ctrl, Alt, however it was
        // typed.
        QTest::newRow("all modifiers") << (scShift | scCtrl | scAlt | 0x0D) << "Shift+Ctrl+Alt+Enter";
        QTest::newRow("no name") << 0 << "";
    }
    void shortCutToText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(::shortCutToText(code), text);
    }

    void fromKeyEvent_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 13;
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << int(Qt::ControlModifier) << 16461;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << (scShift | 13);
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 112;
        // The keypad flag turns '5' (0x35) into a code of its own, 0x65, whereas both Enter keys
        // share 13.
        QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << 0x65;
        QTest::newRow("no virtual key") << int(Qt::Key_unknown) << 0 << 0;
    }
    void fromKeyEvent()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shortCutFromKeyEvent(event), code);
    }
};

QTEST_APPLESS_MAIN(TestShortcut)
#include "test_shortcut.moc"
