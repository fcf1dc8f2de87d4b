/*
 * Adapts a plain text edit to hold unwrapped lines in a recorded font and colour. Text that is
 * set, pasted or committed by an input method passes through normalizeLineBreaks, so each break
 * starts a new text block and lineText can find a line by block number. Keys without Alt are
 * claimed in event, then reach keyPressEvent, where the shortcut handler comes before the box's
 * own rules. Both handlers are optional.
 */
#include "platform/tntmemo.h"

#include "platform/exception.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace {
bool isLineBreakKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

TTntMemo::TTntMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFrameStyle(QFrame::NoFrame);
    setViewportMargins(0, 0, 0, 0);
    // With no frame and zero viewport margins, this is the whole inset: 3 on each side, 6 across.
    document()->setDocumentMargin(kInset);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    m_font.pixelsPerInch = screenPixelsPerInch();
    setMinimumSize(1, 1); // the window may shrink the box below any font's height
}

void TTntMemo::setFontRecord(const FontRecord &font)
{
    m_font.assign(font);
    // A QFont carries no colour, so the palette is set separately afterwards.
    setFont(m_font.toQFont());
    applyColor();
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
}

QString TTntMemo::text() const
{
    return toPlainText();
}

QString TTntMemo::normalizeLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    // Qt keeps a line separator inside a block, which would leave two visible lines under one
    // block number.
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void TTntMemo::setText(const QString &text)
{
    setPlainText(normalizeLineBreaks(text));
}

QString TTntMemo::lineText(int index) const
{
    const QTextBlock block = document()->findBlockByNumber(index);
    if (!block.isValid())
        return QString();
    // A block's length counts its closing separator: a line of 65535 units has length 65536 and
    // still passes.
    if (block.length() - 1 > kMaxLineLength)
        throw Exception(QStringLiteral("行が長すぎます"));
    return block.text();
}

QStringList TTntMemo::lines() const
{
    const QString all = toPlainText();
    if (all.isEmpty())
        return {};
    QStringList result = all.split(u'\n');
    // Only one trailing empty line goes: "a\n" gives one line, "a\n\n" gives "a" and an empty
    // line.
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
    // The menu bar's access keys stay Qt's; everything else is left to keyPressEvent,
    // so no Qt shortcut can run a second route beside ours.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt send the key on as an ordinary key press instead of
        // triggering a shortcut.
        if (!(key->modifiers() & Qt::AltModifier)) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void TTntMemo::keyPressEvent(QKeyEvent *event)
{
    // Runs before the line break test, so the handler can act on Enter too.
    if (m_shortcutHandler && m_shortcutHandler(event)) {
        event->accept();
        return;
    }
    if (isLineBreakKey(event->key())) {
        event->accept(); // a typed line break never enters the box
        return;
    }
    // The modifiers must be exactly Shift; with Ctrl added, the key goes on to the base class.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        if (m_contextMenuHandler)
            m_contextMenuHandler(mapToGlobal(QPoint(0, 0)));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TTntMemo::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.contains(u'\n') || commit.contains(u'\r') || commit.contains(QChar::LineSeparator)
        || commit.contains(QChar::ParagraphSeparator)) {
        QString cleaned = normalizeLineBreaks(commit);
        cleaned.remove(u'\n');
        // The copy keeps the preedit text, attributes and replacement range, so only the committed
        // text changes: "a\r\nb" enters as "ab".
        QInputMethodEvent copy(event->preeditString(), event->attributes());
        copy.setCommitString(cleaned, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&copy);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TTntMemo::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenuHandler) {
        // A menu asked for from the keyboard has no pointer position, so it opens at the box's top
        // left corner.
        const QPoint at = event->reason() == QContextMenuEvent::Mouse
                              ? event->globalPos()
                              : mapToGlobal(QPoint(0, 0));
        m_contextMenuHandler(at);
    }
    event->accept(); // the edit box's own menu never shows
}

void TTntMemo::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    // Only the plain text is taken, replacing any selection; its line breaks stay, unlike those of
    // an input method.
    textCursor().insertText(normalizeLineBreaks(source->text()));
    ensureCursorVisible();
}
