#pragma once

#include <QObject>

class QPlainTextEdit;

// What the edit commands ask of the text box and the clipboard when they update: whether
// the box has a selection and any text, and whether the clipboard holds text. Kept by their
// signals as it changes, rather than read from them each time it is asked.
class EditState : public QObject
{
    Q_OBJECT
public:
    EditState(QPlainTextEdit &box, QObject *parent);

    bool boxHasSelection() const { return m_boxHasSelection; }
    bool boxHasText() const { return m_boxHasText; }
    bool clipboardHasText() const { return m_clipboardHasText; }

private:
    void readClipboard();

    bool m_boxHasSelection;
    bool m_boxHasText;
    bool m_clipboardHasText = false;
};
