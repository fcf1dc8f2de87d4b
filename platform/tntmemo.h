#pragma once

#include "platform/fontrecord.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

class QKeyEvent;

// The single-line-minded text box: no wrap, no scroll bars, scrolls sideways to the
// caret, Tab does not insert, and no typed key ever inserts a line break; pasted text
// may carry line breaks. Its font is a font record, drawn through its QFont and colour.
class TTntMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    // The inset kept on each side of the text, frame and document margin together:
    // twice it is the fitting's margin, so a line that fits shows whole.
    static constexpr int kInset = 3;
    static constexpr int kMaxLineLength = 65535;

    explicit TTntMemo(QWidget *parent = nullptr);

    const FontRecord &fontRecord() const { return m_font; }
    void setFontRecord(const FontRecord &font);

    QString text() const;
    void setText(const QString &text);

    // Line `index` of the text; throws "行が長すぎます" for a line over 65,535 code units.
    QString lineText(int index) const;
    // The lines as they are stored: a last empty line is not counted.
    QStringList lines() const;
    void setLines(const QStringList &lines);

    void setDoubleBuffered(bool on) { m_doubleBuffered = on; }
    bool doubleBuffered() const { return m_doubleBuffered; }

    // Offered every key first; returns true when it consumed the key.
    void setShortcutHandler(std::function<bool(QKeyEvent *)> handler);
    // Opens the box's context menu at a global position.
    void setContextMenuHandler(std::function<void(const QPoint &globalPos)> handler);

    static QString normalizeLineBreaks(QString text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColor();

    FontRecord m_font;
    bool m_doubleBuffered = false;
    std::function<bool(QKeyEvent *)> m_shortcutHandler;
    std::function<void(const QPoint &)> m_contextMenuHandler;
};
