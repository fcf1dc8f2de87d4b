#pragma once

#include "persist/formats/textboxproperties.h"
#include "platform/fontrecord.h"

#include <QString>

class TTntMemo;

// The text state file: the text box's published state, read at start-up and written at
// every close. The text box holds its bounds, font and lines; this object holds the rest,
// so that a value a file set travels back into the next file.
class TextState
{
public:
    // `parentFont` is the main window's font, which the text box takes while ParentFont
    // is True.
    explicit TextState(const FontRecord &parentFont);

    // Reads the file into the text box; a missing file does nothing. On a failure part-way,
    // what was read before it is applied to the text box, and then the error is thrown.
    // Component references are resolved with `resolve` once the whole entry has been read.
    void read(TTntMemo &memo, const QString &path,
              const ComponentResolver &resolve = findTopLevelComponent);

    // Replaces the file atomically; a failed save leaves the previous file as it was.
    void write(const TTntMemo &memo, const QString &path) const;

    const TextBoxProperties &state() const { return m_state; }

    // Looks "Window.Component" up among the application's top-level widgets by their
    // object names, compared without case.
    static ComponentLookup findTopLevelComponent(const QString &window, const QString &component);

private:
    TextBoxProperties stateOf(const TTntMemo &memo) const;
    void apply(TTntMemo &memo, const TextBoxProperties &state) const;

    TextBoxProperties m_state = TextBoxProperties::designed();
    FontRecord m_parentFont;
};
