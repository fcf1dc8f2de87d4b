/*
 * Plays lists of named steps on a text box and the clipboard and, after each step, records two
 * lines: one from the flags the edit state keeps, one from asking the box and the clipboard
 * afresh. The two lists are compared once, after the last step. No row states expected flags; the
 * fresh answers are the expectation, so a row is only a sequence of steps.
 */
#include "app/editstate.h"
#include "textbox/tntmemo.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>

using namespace Qt::StringLiterals;

// What the edit state keeps against what the box and the clipboard answer when asked, after
// every step of the person's and the program's changes: a change whose signal it missed
// would leave it stale, and a menu would grey an edit command that can run.
class TestEditState : public QObject
{
    Q_OBJECT
private:
    // Steps that carry a value are matched by prefix and the rest of the string is the value:
    // "type ab" types "ab", and "set " with nothing after it sets an empty text. The number given
    // to mid() is the prefix's length, its trailing space included.
    static void perform(TTntMemo &box, const QString &step)
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (step.startsWith(u"type "_s)) {
            QTest::keyClicks(&box, step.mid(5));
        } else if (step.startsWith(u"set "_s)) {
            box.setText(step.mid(4));
        } else if (step.startsWith(u"clipboard text "_s)) {
            clipboard->setText(step.mid(15));
        } else if (step == u"clipboard image"_s) {
            // The clipboard takes ownership of the data, so it is not deleted here.
            auto *data = new QMimeData;
            data->setImageData(QImage(1, 1, QImage::Format_RGB32));
            clipboard->setMimeData(data);
        } else if (step == u"clipboard cleared"_s) {
            clipboard->clear();
        } else if (step == u"select all"_s) {
            box.selectAll();
        } else if (step == u"select left"_s) {
            QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
        } else if (step == u"home"_s) {
            QTest::keyClick(&box, Qt::Key_Home);
        } else if (step == u"backspace"_s) {
            QTest::keyClick(&box, Qt::Key_Backspace);
        } else if (step == u"cut"_s) {
            box.cut();
        } else if (step == u"copy"_s) {
            box.copy();
        } else if (step == u"paste"_s) {
            box.paste();
        } else if (step == u"undo"_s) {
            box.undo();
        } else if (step == u"redo"_s) {
            box.redo();
        } else {
            // Aborts, because a misspelled step that did nothing would leave both sides equal and
            // the row would pass untested.
            qFatal("unknown step %s", qPrintable(step));
        }
    }

    static QString kept(const QString &step, const EditState &state)
    {
        return describe(step, state.boxHasSelection(), state.boxHasText(), state.clipboardHasText());
    }

    static QString asked(const QString &step, const TTntMemo &box)
    {
        // The clipboard may have no data object at all, which counts as no text.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return describe(step, box.textCursor().hasSelection(), !box.text().isEmpty(),
                        data && data->hasText());
    }

    // Both sides are worded here, so their lines for one step can differ only in a flag.
    static QString describe(const QString &step, bool selection, bool text, bool clipboardText)
    {
        return u"%1: selection %2, text %3, clipboard text %4"_s.arg(step).arg(selection).arg(text).arg(
            clipboardText);
    }

private slots:
    void followsEveryChange_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("typing, and selecting by keys")
            << QStringList{u"type ab"_s, u"select left"_s, u"home"_s, u"select all"_s, u"backspace"_s,
                           u"undo"_s, u"redo"_s, u"undo"_s};
        // The last step sets the very text that is already there and selected, so the selection
        // can change while the content does not.
        QTest::newRow("the program's own text over a selection")
            << QStringList{u"select all"_s, u"set xyz"_s, u"select all"_s, u"set "_s, u"undo"_s,
                           u"set a\nb"_s, u"select all"_s, u"set a\nb"_s};
        QTest::newRow("cut, copy and paste")
            << QStringList{u"select all"_s, u"cut"_s, u"paste"_s, u"select all"_s, u"copy"_s,
                           u"clipboard cleared"_s, u"paste"_s, u"select all"_s, u"cut"_s, u"undo"_s};
        // Includes an empty text and a lone line break, where whether the clipboard has text is
        // left to its own answer.
        QTest::newRow("the clipboard with and without text")
            << QStringList{u"clipboard image"_s, u"clipboard text x"_s, u"clipboard text "_s,
                           u"clipboard cleared"_s, u"clipboard text \n"_s, u"clipboard image"_s};
    }
    void followsEveryChange()
    {
        QFETCH(QStringList, steps);
        // What the box and the clipboard held before the state was made counts too.
        QGuiApplication::clipboard()->setText(u"held before"_s);
        TTntMemo box;
        box.setText(u"start"_s);
        box.selectAll();
        const EditState state(box, nullptr);

        // Compared once before any step, which tests the flags the state starts with rather than
        // those it learns from signals.
        QStringList keptStates{kept(u"made"_s, state)};
        QStringList askedStates{asked(u"made"_s, box)};
        for (const QString &step : steps) {
            perform(box, step);
            keptStates.append(kept(step, state));
            askedStates.append(asked(step, box));
        }
        QCOMPARE(keptStates, askedStates);
    }
};

QTEST_MAIN(TestEditState)
#include "test_editstate.moc"
