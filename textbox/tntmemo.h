#pragma once

#include "platform/fontrecord.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

class QKeyEvent;
class QTextBlock;

// The text box's layout: Qt's plain text layout with the first line moved right and down.
class FirstLineLayout : public QPlainTextDocumentLayout
{
public:
    explicit FirstLineLayout(QTextDocument *document);
    void setFirstLineShift(QPoint shift);
    QRectF blockBoundingRect(const QTextBlock &block) const override;
    QSizeF documentSize() const override;

private:
    bool moveFirstLine(const QTextBlock &block) const;
    QPoint m_shift;
};

// The single-line-minded text box: no wrap, no scroll bars, scrolls sideways to the
// caret, Tab does not insert, and no typed key ever inserts a line break; pasted text
// may carry line breaks. Its font is a font record, drawn through its QFont and colour.
//
// Only CR, LF and CR LF break lines. Every other character is kept as it was given, and
// read back as it was given: a no-break space stays one, and U+2028, U+2029, U+FDD0 and
// U+FDD1, which Qt's document would turn into line breaks, stay characters of their
// line, drawn as nothing.
class TTntMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    // The inset kept on each side of the text, frame and document margin together:
    // twice it is the fitting's margin, so a line that fits shows whole.
    static constexpr int kInset = 3;

    explicit TTntMemo(QWidget *parent = nullptr);

    const FontRecord &fontRecord() const { return m_font; }
    void setFontRecord(const FontRecord &font);
    // Takes the record as the text box's font and draws it only when the box is shown (at
    // once if it is), unless another font comes first. A font drawn costs Qt a font engine;
    // the window keeps its designed font this way, so that a start whose state file or first
    // fit brings another draws that one alone. Text given meanwhile is laid out in the
    // window's font, whose engine the window has anyway.
    void keepFontRecord(const FontRecord &font);

    // The whole text, its lines joined by LF.
    QString text() const;
    void setText(const QString &text);

    // Line `index` of the text; throws "行が長すぎます" for a line over kMaxLineLength
    // (platform/textlines.h).
    QString lineText(int index) const;
    // Line `index` as the text box lays it out, for measuring: a character the text box
    // draws as nothing stands as U+FFFC, which QTextLayout lays out as the text box does.
    // Same length and the same failure as lineText.
    QString lineAsLaidOut(int index) const;
    // The lines as they are stored: a last empty line is not counted.
    QStringList lines() const;
    void setLines(const QStringList &lines);

    // Double-buffered, the text box is drawn into the window's buffer off screen and
    // reaches the screen whole, never half drawn; otherwise it would paint straight onto
    // the screen.
    void setDoubleBuffered(bool on) { viewport()->setAttribute(Qt::WA_PaintOnScreen, !on); }
    bool doubleBuffered() const { return !viewport()->testAttribute(Qt::WA_PaintOnScreen); }

    // Offered every key first; returns true when it consumed the key.
    void setShortcutHandler(std::function<bool(QKeyEvent *)> handler);
    // Opens the text box's context menu at a global position.
    void setContextMenuHandler(std::function<void(const QPoint &globalPos)> handler);

    // How far the first line is drawn right and down of its place without ink outside the
    // rectangle of its advances and line height: by its ink's overhang to the left and
    // above.
    QPoint firstLineShift() const { return m_shift; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void drawFont();
    void applyColor();
    QTextBlock checkedBlock(int index) const;
    QString textBetween(int start, int end) const;
    void insertAtCaret(const QString &text);
    void placeFirstLine();

    FontRecord m_font;
    bool m_fontKept = false; // m_font is not drawn yet
    FirstLineLayout *m_layout = nullptr;
    QPoint m_shift;
    QString m_placedLine; // the first line and font the shift was found for
    QFont m_placedFont;
    std::function<bool(QKeyEvent *)> m_shortcutHandler;
    std::function<void(const QPoint &)> m_contextMenuHandler;
};
