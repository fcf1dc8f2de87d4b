/*
 * Caches three facts about the text box and clipboard: signals keep the box's two current, while a
 * clipboard change only drops the stored answer.
 */
#include "app/editstate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>

// The signals tell of later changes only, so the starting values are read here.
EditState::EditState(QPlainTextEdit &box, QObject *parent)
    : QObject(parent),
      m_boxHasSelection(box.textCursor().hasSelection()),
      m_boxHasText(!box.document()->isEmpty())
{
    connect(&box, &QPlainTextEdit::copyAvailable, this, [this](bool yes) { m_boxHasSelection = yes; });
    connect(&box, &QPlainTextEdit::textChanged, this,
            [this, &box] { m_boxHasText = !box.document()->isEmpty(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { m_clipboardHasText.reset(); });
}

bool EditState::clipboardHasText() const
{
    if (!m_clipboardHasText) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        // No data object counts as no text.
        m_clipboardHasText = data && data->hasText();
    }
    return *m_clipboardHasText;
}
