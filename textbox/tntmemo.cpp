#include "textbox/tntmemo.h"

#include "measure/emojiruns.h"
#include "measure/textmeasurer.h"
#include "platform/textlines.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {
bool isLineBreakKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Characters a QTextDocument cannot hold inside a line: inserting U+2029, U+FDD0 or U+FDD1
// starts a new block, and the layout breaks the line at U+2028. The text box holds each as
// a U+FFFC of an object type of its own. No handler is registered for those types, so the
// layout treats them exactly as a plain U+FFFC, drawn as nothing, and a plain QTextLayout
// measures the U+FFFC alike (a handler of zero size would make the text box's object a
// pixel wider than QTextLayout's U+FFFC).
bool isHeldAsObject(QChar c)
{
    switch (c.unicode()) {
    case 0x2028:
    case 0x2029:
    case 0xFDD0:
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

bool holdsObjectCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), isHeldAsObject);
}

int objectTypeFor(QChar c)
{
    return QTextFormat::UserObject + c.unicode();
}

// The character a fragment of this format stands for; null for ordinary text.
QChar heldCharacter(const QTextCharFormat &format)
{
    const int type = format.objectType();
    if (type <= QTextFormat::UserObject || type > QTextFormat::UserObject + 0xFFFF)
        return QChar();
    const QChar c(char16_t(type - QTextFormat::UserObject));
    return isHeldAsObject(c) ? c : QChar();
}

// The block's characters as they were given.
QString blockText(const QTextBlock &block)
{
    QString text = block.text();
    if (!text.contains(QChar::ObjectReplacementCharacter))
        return text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QChar held = heldCharacter(fragment.charFormat());
        if (held.isNull())
            continue;
        const int start = fragment.position() - block.position();
        for (int i = start; i < start + fragment.length(); ++i) {
            if (text[i] == QChar::ObjectReplacementCharacter)
                text[i] = held;
        }
    }
    return text;
}

// Inserts the text at the cursor in one undo step: CR, LF and CR LF start a new line,
// every other character stays in its line.
void insertExact(QTextCursor &cursor, const QString &text)
{
    const QString lines = normalizeLineBreaks(text);
    QTextCharFormat plain = cursor.charFormat();
    plain.clearProperty(QTextFormat::ObjectType);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= lines.size(); ++i) {
        if (i < lines.size() && !isHeldAsObject(lines[i]))
            continue;
        if (i > runStart)
            cursor.insertText(lines.mid(runStart, i - runStart), plain);
        if (i < lines.size()) {
            QTextCharFormat object = plain;
            object.setObjectType(objectTypeFor(lines[i]));
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
        }
        runStart = i + 1;
    }
    cursor.endEditBlock();
}

// Whether QPlainTextEdit inserts a key's text as it is: when it begins with a printable
// character or a tab.
bool insertsAsTyped(const QString &text)
{
    return !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t');
}

QString withoutLineBreaks(const QString &text)
{
    return normalizeLineBreaks(text).remove(u'\n');
}

// Qt takes each character from the first face that holds it, so a text face that holds some
// emoji draws them grey and draws flags as missing glyphs. Emoji get the colour face
// through formats of the layout alone: the characters, and so copying and saving, stay as
// they are.
class EmojiHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        for (const QTextLayout::FormatRange &run : emojiFormats(text))
            setFormat(run.start, run.length, run.format);
    }
};
} // namespace

// Qt's plain text layout offers one offset for every line, the document margin, and changing
// it is an edit that undo would take back. The first line is moved here instead, after Qt lays
// it out: caret, selection and clicks go by the line's position, so they follow it. Every
// use of a block's place asks for its bounding rectangle first, which is where it is moved.
FirstLineLayout::FirstLineLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

void FirstLineLayout::setFirstLineShift(QPoint shift)
{
    if (shift == m_shift)
        return;
    m_shift = shift;
    emit documentSizeChanged(documentSize());
    emit update();
}

QRectF FirstLineLayout::blockBoundingRect(const QTextBlock &block) const
{
    const QRectF laidOut = QPlainTextDocumentLayout::blockBoundingRect(block); // lays it out
    if (block != document()->firstBlock() || !moveFirstLine(block))
        return laidOut;
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

QSizeF FirstLineLayout::documentSize() const
{
    return QPlainTextDocumentLayout::documentSize() + QSizeF(m_shift.x(), 0);
}

// Whether the line had to be moved: Qt lays a block out afresh at its own place.
bool FirstLineLayout::moveFirstLine(const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return false;
    QTextLine line = layout->lineAt(0);
    const QPointF place(document()->documentMargin() + m_shift.x(), m_shift.y());
    if (line.position() == place)
        return false;
    line.setPosition(place);
    return true;
}

TTntMemo::TTntMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    auto *doc = new QTextDocument(this);
    m_layout = new FirstLineLayout(doc);
    doc->setDocumentLayout(m_layout);
    setDocument(doc);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFrameStyle(QFrame::NoFrame);
    setViewportMargins(0, 0, 0, 0);
    document()->setDocumentMargin(kInset);
    new EmojiHighlighter(document());
    setContextMenuPolicy(Qt::DefaultContextMenu);
    m_font.pixelsPerInch = screenPixelsPerInch();
    setMinimumSize(1, 1); // the window may shrink the text box below any font's height
    connect(document(), &QTextDocument::contentsChanged, this, &TTntMemo::placeFirstLine);
}

// The fitting counts the first line's ink left of its start and above its line, and the
// text box moves the line right and down by as much, so that the ink falls inside the
// margin counted. A line without such ink stays where it always was.
void TTntMemo::placeFirstLine()
{
    if (m_fontKept)
        return; // the line is placed when its own font is drawn
    const QString line = document()->firstBlock().text();
    const QFont lineFont = document()->defaultFont();
    if (line == m_placedLine && lineFont == m_placedFont)
        return;
    m_placedLine = line;
    m_placedFont = lineFont;
    m_shift = TextMeasurer::inkBeforeAndAbove(lineFont, line);
    m_layout->setFirstLineShift(m_shift);
}

void TTntMemo::setFontRecord(const FontRecord &font)
{
    m_font.assign(font);
    drawFont();
}

void TTntMemo::keepFontRecord(const FontRecord &font)
{
    m_font.assign(font);
    m_fontKept = true;
    if (isVisible())
        drawFont(); // shown already: no later show would draw it
}

void TTntMemo::drawFont()
{
    m_fontKept = false;
    setFont(m_font.toQFont());
    applyColor();
    placeFirstLine();
}

void TTntMemo::applyColor()
{
    QPalette p = palette();
    const QColor c = toQColor(m_font.color, QPalette());
    p.setColor(QPalette::Text, c);
    setPalette(p);
}

void TTntMemo::changeEvent(QEvent *event)
{
    // A system colour follows the desktop's palette when it changes.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColor();
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeFirstLine();
}

QString TTntMemo::text() const
{
    return textBetween(0, document()->characterCount() - 1);
}

// The characters between two document positions, lines joined by LF.
QString TTntMemo::textBetween(int start, int end) const
{
    QStringList parts;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        const QString line = blockText(block);
        const int from = qMax(0, start - block.position());
        const int to = qMin(int(line.size()), end - block.position());
        parts.append(line.mid(from, to - from));
    }
    return parts.join(u'\n');
}

void TTntMemo::setText(const QString &text)
{
    setPlainText(QString()); // a new text starts a new undo history, with the caret at the start
    QTextDocument *doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    insertExact(cursor, text);
    doc->setUndoRedoEnabled(undo);
    setTextCursor(QTextCursor(doc));
}

QTextBlock TTntMemo::checkedBlock(int index) const
{
    const QTextBlock block = document()->findBlockByNumber(index);
    if (block.isValid())
        checkLineLength(block.length() - 1);
    return block;
}

QString TTntMemo::lineText(int index) const
{
    const QTextBlock block = checkedBlock(index);
    return block.isValid() ? blockText(block) : QString();
}

QString TTntMemo::lineAsLaidOut(int index) const
{
    const QTextBlock block = checkedBlock(index);
    return block.isValid() ? block.text() : QString();
}

QStringList TTntMemo::lines() const
{
    QStringList result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result.append(blockText(block));
    if (result.last().isEmpty())
        result.removeLast();
    return result;
}

void TTntMemo::setLines(const QStringList &lines)
{
    setText(lines.join(u'\n'));
}

void TTntMemo::setShortcutHandler(std::function<bool(QKeyEvent *)> handler)
{
    m_shortcutHandler = std::move(handler);
}

void TTntMemo::setContextMenuHandler(std::function<void(const QPoint &)> handler)
{
    m_contextMenuHandler = std::move(handler);
}

bool TTntMemo::event(QEvent *event)
{
    if (event->type() == QEvent::Show && m_fontKept)
        drawFont();
    // The menu bar's access keys stay Qt's; everything else is left to keyPressEvent,
    // so no Qt shortcut can run a second route beside ours.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & Qt::AltModifier)) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void TTntMemo::keyPressEvent(QKeyEvent *event)
{
    if (m_shortcutHandler && m_shortcutHandler(event)) {
        event->accept();
        return;
    }
    if (isLineBreakKey(event->key())) {
        event->accept(); // a typed line break never enters the text box
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        if (m_contextMenuHandler)
            m_contextMenuHandler(mapToGlobal(QPoint(0, 0)));
        event->accept();
        return;
    }
    // Typed, the separators Qt would break the line at are characters of the line, and a CR
    // or LF that Qt would insert after a printable character is dropped.
    const QString text = event->text();
    if (holdsObjectCharacter(text)
        || (insertsAsTyped(text) && (text.contains(u'\n') || text.contains(u'\r')))) {
        insertAtCaret(withoutLineBreaks(text));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// An input method never starts a new line. A commit that Qt would break into lines is
// made here; Qt then takes the rest of the event (the preedit) with nothing to commit.
void TTntMemo::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (!commit.contains(u'\n') && !commit.contains(u'\r') && !holdsObjectCharacter(commit)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    QTextCursor replaced = cursor;
    replaced.setPosition(cursor.position() + event->replacementStart());
    replaced.setPosition(replaced.position() + event->replacementLength(), QTextCursor::KeepAnchor);
    insertExact(replaced, withoutLineBreaks(commit));
    cursor.endEditBlock();
    setTextCursor(cursor);
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&rest);
    event->accept();
}

void TTntMemo::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenuHandler) {
        const QPoint at = event->reason() == QContextMenuEvent::Mouse
                              ? event->globalPos()
                              : mapToGlobal(QPoint(0, 0));
        m_contextMenuHandler(at);
    }
    event->accept(); // QPlainTextEdit's own menu never shows
}

void TTntMemo::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    insertAtCaret(source->text());
}

// Copy and drag carry the characters as the text box holds them, not Qt's plain-text form
// of them (which turns a no-break space into a space).
QMimeData *TTntMemo::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void TTntMemo::insertAtCaret(const QString &text)
{
    QTextCursor cursor = textCursor();
    insertExact(cursor, text);
    setTextCursor(cursor);
    ensureCursorVisible();
}
