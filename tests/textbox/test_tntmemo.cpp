#include "measure/textmeasurer.h"
#include "platform/colortable.h"
#include "platform/textlines.h"
#include "textbox/tntmemo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

#include "tests/support/characterrows.h"
#include "tests/support/messageof.h"

using namespace Qt::StringLiterals;

namespace {
std::unique_ptr<TTntMemo> shownMemo()
{
    auto memo = std::make_unique<TTntMemo>();
    memo->resize(600, 150);
    QFont font(QStringLiteral("IPAPMincho"));
    font.setPixelSize(60);
    memo->setFont(font);
    memo->show();
    return memo;
}

// The text box's own layout of its first line.
QTextLine laidOutLine(TTntMemo &memo, int *lineCount = nullptr)
{
    const QTextBlock block = memo.document()->firstBlock();
    memo.document()->documentLayout()->blockBoundingRect(block); // lays the block out
    if (lineCount)
        *lineCount = block.layout()->lineCount();
    return block.layout()->lineAt(0);
}

void sendKey(QWidget &target, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
}

void sendInputMethod(QWidget &target, const QString &preedit, const QString &commit,
                     int replaceFrom = 0, int replaceLength = 0)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit, replaceFrom, replaceLength);
    QApplication::sendEvent(&target, &event);
}
QString familyAndPixels(const QFont &font)
{
    return QStringLiteral("%1 %2").arg(font.family()).arg(font.pixelSize());
}

// Lists the font of the box each time it changes.
class FontChanges : public QObject
{
public:
    explicit FontChanges(QStringList &fonts) : m_fonts(fonts) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            m_fonts.append(familyAndPixels(static_cast<QWidget *>(watched)->font()));
        return false;
    }

private:
    QStringList &m_fonts;
};
} // namespace

class TestTntMemo : public QObject
{
    Q_OBJECT
private slots:
    void everyCharacterIsKept_data() { addCharacterRows(); }
    void everyCharacterIsKept()
    {
        QFETCH(QString, line);
        auto memo = shownMemo();
        memo->setLines({line, QStringLiteral("second")});
        QCOMPARE(memo->lines(), (QStringList{line, QStringLiteral("second")}));
        QCOMPARE(memo->text(), line + QStringLiteral("\nsecond"));
        QCOMPARE(memo->lineText(0), line);
        QCOMPARE(memo->lineAsLaidOut(0).size(), line.size());
        // Shown as one line of the text box, as it is one line of the text.
        QCOMPARE(memo->document()->blockCount(), 2);
        int lineCount = 0;
        laidOutLine(*memo, &lineCount);
        QCOMPARE(lineCount, 1);
        // The cut of the start-up keeps the line whole.
        memo->setText(memo->lineText(0));
        QCOMPARE(memo->lines(), QStringList{line});
    }

    // What the fitting measures is what the text box draws: its own layout of the line.
    void laidOutLineMeasuresAsDrawn_data() { addCharacterRows(); }
    void laidOutLineMeasuresAsDrawn()
    {
        QFETCH(QString, line);
        auto memo = shownMemo();
        memo->setText(line);
        const QTextLine drawn = laidOutLine(*memo);
        const QSize advances(int(std::ceil(drawn.naturalTextWidth())),
                             int(std::ceil(drawn.height())));
        const QMargins ink = TextMeasurer::inkOverhang(memo->font(), memo->lineAsLaidOut(0));
        QCOMPARE(TextMeasurer::measure(memo->font(), memo->lineAsLaidOut(0)),
                 advances.grownBy(ink));
    }

    // Ink left of the first line's start or above it moves the line right and down by as much;
    // the caret and a click follow the line, and a line without such ink is not moved.
    void firstLineMovesByItsOverhang_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("right"); // whether the line moves right
        QTest::addColumn<bool>("down");
        QTest::newRow("plain") << "Zorbel" << false << false << false;
        QTest::newRow("slanted descender") << "jpg" << true << true << false;
        QTest::newRow("marks above") << "\u1EB6\u01FA" << false << false << true;
    }
    void firstLineMovesByItsOverhang()
    {
        QFETCH(QString, line);
        QFETCH(bool, italic);
        QFETCH(bool, right);
        QFETCH(bool, down);
        auto memo = shownMemo();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(60);
        font.setItalic(italic);
        memo->setFont(font);
        memo->setText(line);
        const QMargins ink = TextMeasurer::inkOverhang(memo->document()->defaultFont(), line);
        QCOMPARE(memo->firstLineShift(), QPoint(ink.left(), ink.top()));
        QCOMPARE(ink.left() > 0, right);
        QCOMPARE(ink.top() > 0, down);

        // The caret at the line's start stands where the line starts, moved by the shift.
        const QPoint start(TTntMemo::kInset + ink.left(), TTntMemo::kInset + ink.top());
        const QRect caret = memo->cursorRect(QTextCursor(memo->document()));
        QCOMPARE(memo->viewport()->mapTo(memo.get(), caret.topLeft()), start);
        // A click just right of the start puts the caret before the first character.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {},
                          memo->viewport()->mapFrom(memo.get(), start + QPoint(2, 20)));
        QCOMPARE(memo->textCursor().position(), 0);
    }

    // Moving the line is no edit: typing undoes and redoes as it did.
    void movingTheLineLeavesUndo()
    {
        auto memo = shownMemo();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(60);
        font.setItalic(true);
        memo->setFont(font);
        memo->setText(QStringLiteral("ab"));
        sendKey(*memo, QStringLiteral("j")); // at the start: the line now reaches left
        QVERIFY(memo->firstLineShift().x() > 0);
        QCOMPARE(memo->text(), QStringLiteral("jab"));
        memo->undo();
        QCOMPARE(memo->text(), QStringLiteral("ab"));
        QCOMPARE(memo->firstLineShift(), QPoint());
        QVERIFY(memo->document()->isRedoAvailable());
        memo->redo();
        QCOMPARE(memo->text(), QStringLiteral("jab"));
        QVERIFY(memo->firstLineShift().x() > 0);
        memo->undo();
        QCOMPARE(memo->text(), QStringLiteral("ab"));
        QVERIFY(!memo->document()->isUndoAvailable());
    }

    void copyAndPasteKeepTheLine_data() { addCharacterRows(); }
    void copyAndPasteKeepTheLine()
    {
        QFETCH(QString, line);
        auto memo = shownMemo();
        memo->setText(line);
        memo->selectAll();
        memo->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), line);
        memo->setText(QStringLiteral("[]"));
        memo->moveCursor(QTextCursor::NextCharacter);
        memo->paste();
        QCOMPARE(memo->lines(), QStringList{u'[' + line + u']'});
    }

    // Only CR, LF and CR LF break lines.
    void pastedLineBreaks()
    {
        auto memo = shownMemo();
        QGuiApplication::clipboard()->setText(QStringLiteral("a\u2028b\r\nc\rd\ne\u2029f"));
        memo->paste();
        QCOMPARE(memo->lines(), (QStringList{"a\u2028b", "c", "d", "e\u2029f"}));
        memo->selectAll();
        memo->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\u2028b\nc\nd\ne\u2029f"));
    }

    // A key's text is typed into the line; CR and LF in it never break the line.
    void typedCharactersStayInTheLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("line separator") << QStringLiteral("\u2028") << QStringLiteral("\u2028");
        QTest::newRow("paragraph separator") << QStringLiteral("\u2029") << QStringLiteral("\u2029");
        QTest::newRow("no-break space") << QStringLiteral("\u00A0") << QStringLiteral("\u00A0");
        QTest::newRow("U+FDD0") << QStringLiteral("\uFDD0") << QStringLiteral("\uFDD0");
        QTest::newRow("CR after a character") << QStringLiteral(" \r\r") << QStringLiteral(" ");
        QTest::newRow("LF and CR LF inside") << QStringLiteral("x\ny\r\nz") << QStringLiteral("xyz");
        QTest::newRow("a control character alone") << QStringLiteral("\n") << QString();
    }
    void typedCharactersStayInTheLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        auto memo = shownMemo();
        sendKey(*memo, QStringLiteral("a"));
        sendKey(*memo, typed);
        sendKey(*memo, QStringLiteral("b"));
        QCOMPARE(memo->lines(), QStringList{u'a' + kept + u'b'});
        QCOMPARE(memo->document()->blockCount(), 1);
    }

    void inputMethodNeverBreaksTheLine()
    {
        auto memo = shownMemo();
        memo->setText(QStringLiteral("abc"));
        memo->moveCursor(QTextCursor::End);
        sendInputMethod(*memo, QStringLiteral("ぷ"), QStringLiteral("x\u2029y\r\nz"));
        QCOMPARE(memo->text(), QStringLiteral("abcx\u2029yz"));
        // The commit replaced the character before the caret; the preedit then commits.
        sendInputMethod(*memo, QString(), QStringLiteral("\u2028"), -1, 1);
        QCOMPARE(memo->text(), QStringLiteral("abcx\u2029y\u2028"));
        sendInputMethod(*memo, QString(), QStringLiteral("ぷ"));
        QCOMPARE(memo->lines(), QStringList{QStringLiteral("abcx\u2029y\u2028ぷ")});
        // Typing after a kept character gives ordinary text, even a plain U+FFFC.
        sendKey(*memo, QStringLiteral("\uFFFC"));
        QCOMPARE(memo->text(), QStringLiteral("abcx\u2029y\u2028ぷ\uFFFC"));
    }

    // A kept font is drawn once, when the text box is shown, unless a font set after it comes
    // first; meanwhile the box draws nothing of it, text given or not, polished or not.
    void keptFontIsDrawnOnce_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("drawn"); // the fonts the box took, in order
        QTest::newRow("text, then shown")
            << QStringList{u"keep mincho"_s, u"text"_s, u"show"_s} << QStringList{u"IPAPMincho 80"_s};
        QTest::newRow("text, polished, then another font, as a start fits it")
            << QStringList{u"keep mincho"_s, u"text"_s, u"polish"_s, u"set gothic"_s, u"show"_s}
            << QStringList{u"IPAPGothic 40"_s};
        QTest::newRow("another font, then text")
            << QStringList{u"keep mincho"_s, u"set gothic"_s, u"text"_s, u"show"_s} << QStringList{u"IPAPGothic 40"_s};
        QTest::newRow("shown without text") << QStringList{u"keep mincho"_s, u"show"_s} << QStringList{u"IPAPMincho 80"_s};
        QTest::newRow("kept while shown")
            << QStringList{u"show"_s, u"keep gothic"_s, u"text"_s} << QStringList{u"IPAPGothic 40"_s};
        QTest::newRow("kept again, then text")
            << QStringList{u"keep mincho"_s, u"keep gothic"_s, u"text"_s, u"show"_s} << QStringList{u"IPAPGothic 40"_s};
    }
    void keptFontIsDrawnOnce()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, drawn);
        const auto record = [](const QString &name, int pixels) {
            return FontRecord::make(name, -pixels, 128, clWindowText);
        };
        QWidget window;
        window.setFont(QFont(u"DejaVu Sans"_s, 9));
        auto *memo = new TTntMemo(&window);
        QStringList fonts;
        FontChanges changes(fonts);
        memo->installEventFilter(&changes);
        for (const QString &step : steps) {
            if (step == u"keep mincho"_s)
                memo->keepFontRecord(record(u"IPAPMincho"_s, 80));
            else if (step == u"keep gothic"_s)
                memo->keepFontRecord(record(u"IPAPGothic"_s, 40));
            else if (step == u"set gothic"_s)
                memo->setFontRecord(record(u"IPAPGothic"_s, 40));
            else if (step == u"text"_s)
                memo->setText(u"\u1EB6\u01FA"_s); // marks above: the line moves down
            else if (step == u"polish"_s)
                window.ensurePolished();
            else if (step == u"show"_s)
                window.show();
        }
        QCOMPARE(fonts, drawn);
        const QFont laidOut = memo->document()->defaultFont();
        QCOMPARE(familyAndPixels(laidOut), drawn.last());
        // The line is placed by the ink of the font it is drawn in.
        const QMargins ink = TextMeasurer::inkOverhang(laidOut, memo->lineAsLaidOut(0));
        QCOMPARE(memo->firstLineShift(), QPoint(ink.left(), ink.top()));
    }

    void overlongLineIsRefused()
    {
        auto memo = shownMemo();
        memo->setText(QString(kMaxLineLength, u'\u2028') + QStringLiteral("x\nshort"));
        QCOMPARE(messageOf([&] { memo->lineText(0); }), QStringLiteral("行が長すぎます"));
        QCOMPARE(messageOf([&] { memo->lineAsLaidOut(0); }), QStringLiteral("行が長すぎます"));
        QCOMPARE(memo->lineText(1), QStringLiteral("short"));
    }
};

QTEST_MAIN(TestTntMemo)
#include "test_tntmemo.moc"
