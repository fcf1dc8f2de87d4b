#include "persist/textstate.h"

#include "persist/formats/textboxentry.h"
#include "platform/exception.h"
#include "platform/fileio.h"
#include "textbox/tntmemo.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QWidget>

namespace {
// The text that gives the text box exactly these lines, a last empty one included.
QString textOfLines(const QStringList &lines)
{
    QString text = lines.join(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        text.append(u'\n');
    return text;
}

// The text box's bounds as the class library counts them: within the window's client area,
// of which the menu bar is no part.
QRect boundsOf(const TTntMemo &memo)
{
    QRect bounds = memo.geometry();
    const auto *window = qobject_cast<const QMainWindow *>(memo.parentWidget());
    if (window && window->menuWidget() && !window->menuWidget()->isHidden())
        bounds.translate(0, -window->menuWidget()->height());
    return bounds;
}

bool sameName(const QObject *object, const QString &name)
{
    return object->objectName().compare(name, Qt::CaseInsensitive) == 0;
}
} // namespace

TextState::TextState(const FontRecord &parentFont)
    : m_parentFont(parentFont)
{
}

TextBoxProperties TextState::stateOf(const TTntMemo &memo) const
{
    TextBoxProperties state = m_state;
    state.setBounds(boundsOf(memo));
    state.setFont(memo.fontRecord());
    state.lines = memo.lines();
    return state;
}

// The window's layout, not the stored bounds, decides where the text box stands, so only
// the font and the lines reach it.
void TextState::apply(TTntMemo &memo, const TextBoxProperties &state) const
{
    FontRecord font = state.font();
    if (state.flag(Prop::ParentFont))
        font.assign(m_parentFont);
    if (!font.sameAs(memo.fontRecord()))
        memo.setFontRecord(font);
    if (state.lines != memo.lines())
        memo.setText(textOfLines(state.lines));
}

void TextState::read(TTntMemo &memo, const QString &path, const ComponentResolver &resolve)
{
    if (!QFileInfo::exists(path))
        return;
    const QByteArray bytes = readWholeFile(path);
    TextBoxProperties state = stateOf(memo);
    QList<PendingReference> pending;
    try {
        readTextBoxEntry(bytes, state, pending);
    } catch (const Exception &) {
        // What was read stays applied; the waiting references are dropped.
        apply(memo, state);
        m_state = state;
        throw;
    }
    resolveReferences(state, pending, resolve);
    apply(memo, state);
    m_state = state;
}

void TextState::write(const TTntMemo &memo, const QString &path) const
{
    writeWholeFile(path, writeTextBoxEntry(stateOf(memo)));
}

ComponentLookup TextState::findTopLevelComponent(const QString &window, const QString &component)
{
    for (const QWidget *top : QApplication::topLevelWidgets()) {
        if (!sameName(top, window))
            continue;
        for (const QObject *child : top->findChildren<QObject *>()) {
            if (!component.isEmpty() && sameName(child, component))
                return {ComponentLookup::Found, top->objectName() + u'.' + child->objectName()};
        }
        return {ComponentLookup::NoSuchComponent, {}};
    }
    return {};
}
