#pragma once

#include <QObject>
#include <optional>

class QPlainTextEdit;

// What the edit commands ask of the text box and the clipboard when they update: whether
// the box has a selection and any text, and whether the clipboard holds text. Kept by their
// signals as it changes, rather than read from them each time it is asked. The clipboard is
// read when first asked after it changed: reading it asks its owner across the display and
// lists every image format Qt can read, which loads the image plugins, so a start leaves it
// to the first menu or shortcut that needs it.
class EditState : public QObject
{
    Q_OBJECT
public:
    EditState(QPlainTextEdit &box, QObject *parent);

    bool boxHasSelection() const { return m_boxHasSelection; }
    bool boxHasText() const { return m_boxHasText; }
    bool clipboardHasText() const;

private:
    bool m_boxHasSelection;
    bool m_boxHasText;
    mutable std::optional<bool> m_clipboardHasText; // none: not read since it changed
};
