// The main window driven offscreen by a sequence of keys, typed and input-method text,
// pastes of any text, menu commands and resizes, read from the fuzzer's bytes. Modal windows
// (the font dialog, the About box, menus, message boxes) are driven by the same bytes and
// always closed, so every input runs to its end. Properties:
//   - nothing crashes;
//   - no typed key or input-method text adds a line break to the text box (a paste may,
//     and an undo or redo may bring back a text the text box held before);
//   - only a line too long to keep is ever reported as an error;
//   - once the window has saved (at its close, or at session end when the input runs out),
//     reading the saved files gives back the text box's lines and font.
// The same bytes always give the same run: a fresh window and a fresh folder for each input.
#include "app/tfrm_main.h"
#include "links/manual.h"
#include "persist/placement.h"
#include "persist/textstate.h"
#include "platform/designedfonts.h"
#include "platform/errorbox.h"
#include "platform/fontrecord.h"
#include "platform/textlines.h"
#include "textbox/tntmemo.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_mainwindow: %s\n", what);
    std::abort();
}

void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

// ZORBEL_FUZZ_TRACE=1 prints each step, to read what a crashing input did.
const bool g_trace = qEnvironmentVariableIntValue("ZORBEL_FUZZ_TRACE") != 0;

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += c.unicode() >= 0x20 && c.unicode() < 0x7F ? QString(c)
                                                         : QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
    return out;
}

void trace(const QString &what)
{
    if (g_trace)
        std::fprintf(stderr, "step: %s\n", qPrintable(what));
}

// The bytes of the running input; null between inputs, when every driver just closes.
FuzzedDataProvider *g_in = nullptr;

template <class T, size_t N>
const T &pick(const T (&table)[N])
{
    return table[g_in->ConsumeIntegralInRange<size_t>(0, N - 1)];
}

// ---- what the bytes choose from

constexpr Qt::Key kKeys[] = {
    Qt::Key_Return, Qt::Key_Enter, Qt::Key_M, Qt::Key_J, Qt::Key_O, Qt::Key_A, Qt::Key_C,
    Qt::Key_V, Qt::Key_X, Qt::Key_E, Qt::Key_Z, Qt::Key_Y, Qt::Key_K, Qt::Key_F, Qt::Key_G,
    Qt::Key_H, Qt::Key_1, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Delete,
    Qt::Key_Insert, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
    Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Escape, Qt::Key_F1, Qt::Key_F10,
    Qt::Key_Menu, Qt::Key_Space, Qt::Key_Alt, Qt::Key_Plus, Qt::Key_Minus,
};

constexpr Qt::KeyboardModifier kModifierBits[] = {
    Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::KeypadModifier,
};

// Characters that tell on a text box: line and paragraph breaks of every kind, the
// no-break space, the text document's own frame marks, surrogates, a wide character.
constexpr char16_t kTellingChars[] = {
    u'a', u' ', u'\n', u'\r', u'\t', u'\v', u'\f', 0x0085, 0x00A0, 0x2028, 0x2029, 0xFDD0,
    0xFDD1, 0xFFFC, 0xFEFF, 0xD83D, 0xDE00, 0x3042, 0x65E5, 0x0000, 0x200B, 0x202E,
};

// Keys for a dialog or menu: moving, choosing, typing a size, closing.
constexpr Qt::Key kDialogKeys[] = {
    Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right,
    Qt::Key_Home, Qt::Key_End, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_1,
    Qt::Key_2, Qt::Key_0, Qt::Key_Backspace, Qt::Key_PageDown,
};

QString consumeText(size_t maxUnits)
{
    const size_t units = g_in->ConsumeIntegralInRange<size_t>(0, maxUnits);
    QString text;
    for (size_t i = 0; i < units && g_in->remaining_bytes(); ++i) {
        if (g_in->ConsumeBool())
            text += QChar(pick(kTellingChars));
        else
            text += QChar(g_in->ConsumeIntegral<char16_t>());
    }
    return text;
}

Qt::KeyboardModifiers consumeModifiers()
{
    const auto bits = g_in->ConsumeIntegral<std::uint8_t>();
    Qt::KeyboardModifiers mods;
    for (size_t i = 0; i < std::size(kModifierBits); ++i)
        if (bits & (1u << i))
            mods |= kModifierBits[i];
    return mods;
}

// ---- the clipboard, watched for being read

bool g_pasted = false;

// Clipboard data that notes when its text is read: that is a paste.
class WatchedMimeData : public QMimeData
{
protected:
    QVariant retrieveData(const QString &type, QMetaType metaType) const override
    {
        g_pasted = true;
        return QMimeData::retrieveData(type, metaType);
    }
};

void setClipboardText(const QString *text)
{
    auto *data = new WatchedMimeData;
    if (text)
        data->setText(*text);
    QApplication::clipboard()->setMimeData(data);
}

// What a copy put there is watched too.
void watchClipboard()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (dynamic_cast<const WatchedMimeData *>(data))
        return;
    const bool hasText = data && data->hasText();
    const QString text = hasText ? data->text() : QString();
    setClipboardText(hasText ? &text : nullptr);
}

// ---- modal windows and menus

// Drives every dialog and menu that shows: a few keys from the bytes at a time, from its
// own event loop; when the bytes say so or run out, it closes.
class ModalDriver : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (qobject_cast<QMenu *>(widget) || (widget->isWindow() && qobject_cast<QDialog *>(widget)))
                schedule(widget);
        }
        return false;
    }

private:
    void schedule(QWidget *widget)
    {
        QMetaObject::invokeMethod(this, [this, w = QPointer<QWidget>(widget)] { drive(w); },
                                  Qt::QueuedConnection);
    }

    void drive(const QPointer<QWidget> &w)
    {
        if (!w || !w->isVisible())
            return;
        auto *menu = qobject_cast<QMenu *>(w.data());
        if (g_in) {
            // A window opened over this one is served first.
            QWidget *popup = QApplication::activePopupWidget();
            if (popup && popup != w) {
                if (!qobject_cast<QMenu *>(popup))
                    popup->close(); // a combo box's list: nothing to drive there
                schedule(w);
                return;
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (!menu && modal && modal != w) {
                schedule(w);
                return;
            }
        }
        const int keys = g_in ? g_in->ConsumeIntegralInRange(0, 3) : 0;
        if (keys == 0) {
            if (menu)
                menu->hide();
            else
                static_cast<QDialog *>(w.data())->reject();
            return;
        }
        for (int i = 0; i < keys && w && w->isVisible(); ++i) {
            QWidget *target = menu ? w.data() : QApplication::focusWidget();
            if (!target || !w->isAncestorOf(target))
                target = w;
            const Qt::Key key = pick(kDialogKeys);
            const Qt::KeyboardModifiers mods = g_in->ConsumeBool() ? Qt::ShiftModifier : Qt::NoModifier;
            trace(QStringLiteral("  %1 %2: key %3 to %4")
                      .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(),
                           QKeySequence(key | mods).toString(), target->objectName()));
            QTest::keyClick(target, key, mods);
        }
        if (w && w->isVisible())
            schedule(w);
    }
};

// ---- the text box as it holds its text

// The text box's lines as its document holds them, no character translated; a last empty line
// is not counted, as the state file does not count it.
QStringList rawLines(const TTntMemo &memo)
{
    QStringList lines;
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Line breaks as the text box shows them: between blocks, and a line separator inside one.
qsizetype lineBreaks(const TTntMemo &memo)
{
    qsizetype breaks = memo.document()->blockCount() - 1;
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next())
        breaks += b.text().count(QChar::LineSeparator);
    return breaks;
}

bool hasTooLongLine(const TTntMemo &memo)
{
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next())
        if (b.length() - 1 > kMaxLineLength)
            return true;
    return false;
}

// ---- one run

struct Folder
{
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("zorbel.ini")); }
    QString dfo() const { return dir.filePath(QStringLiteral("zorbel.dfo")); }
    void empty() const
    {
        QFile::remove(ini());
        QFile::remove(dfo());
    }
};

Folder *g_folder = nullptr;
QStringList g_errors;

// The program's own state steps, on the files of the fuzzer's folder.
StateSteps folderSteps()
{
    auto textState = std::make_shared<TextState>(designedWindowFont());
    const QString ini = g_folder->ini();
    const QString dfo = g_folder->dfo();
    return {
        [ini](QWidget &w, TTntMemo &) { readPlacement(w, ini); },
        [textState, dfo](QWidget &, TTntMemo &box) { textState->read(box, dfo); },
        [ini](QWidget &w, TTntMemo &) { writePlacement(w, ini); },
        [textState, dfo](QWidget &, TTntMemo &box) { textState->write(box, dfo); },
    };
}

// What was saved reads back as the text box's lines and font, into a fresh text box as at
// start-up.
void checkSaved(const TTntMemo &box)
{
    TTntMemo back;
    TextState state(designedWindowFont());
    state.read(back, g_folder->dfo());
    trace(QStringLiteral("read back: \"%1\"").arg(escaped(rawLines(back).join(u'|'))));
    check(rawLines(back) == rawLines(box), "the saved lines read back differently");
    check(back.fontRecord().sameAs(box.fontRecord()), "the saved font reads back differently");
    QWidget placed;
    readPlacement(placed, g_folder->ini());
}

void checkErrors()
{
    for (const QString &e : std::as_const(g_errors))
        check(e == QStringLiteral("行が長すぎます."), "an error other than a too long line");
    g_errors.clear();
}

void checkSizePanel(const Tfrm_Main &w)
{
    const QString panel = w.sizePanelText();
    if (panel.isEmpty())
        return;
    check(panel.startsWith(QStringLiteral("Size:")), "the size panel lost its prefix");
    bool number = false;
    const int size = panel.mid(5).toInt(&number);
    check(number && size >= 0 && size <= 200, "a fitted size outside 0 to 200"); // 0: not even 1 fits
}

// The text a key press carries, as the X keyboard gives it.
QString keyText(Qt::Key key, Qt::KeyboardModifiers mods)
{
    const bool ctrl = mods & Qt::ControlModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (ctrl)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        return QString(QChar(char16_t(mods & Qt::ShiftModifier ? key : key - Qt::Key_A + 'a')));
    }
    switch (key) {
    case Qt::Key_1: case Qt::Key_Space: case Qt::Key_Plus: case Qt::Key_Minus:
        return ctrl ? QString() : QString(QChar(char16_t(key)));
    case Qt::Key_Return: case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    default: return QString();
    }
}

class Run
{
public:
    Run(Tfrm_Main &w, TTntMemo &box) : w(w), box(box) { seen.insert(rawLines(box)); }

    // One step; false once the window has closed.
    bool step()
    {
        const qsizetype breaksBefore = lineBreaks(box);
        g_pasted = false;
        bool typed = true;
        bool history = false;
        switch (g_in->ConsumeIntegralInRange(0, 6)) {
        case 0: case 1:
            history = key();
            break;
        case 2:
            typedText();
            break;
        case 3:
            inputMethod();
            break;
        case 4:
            paste();
            typed = false;
            break;
        case 5:
            typed = false;
            menuCommand();
            break;
        case 6:
            typed = false;
            resize();
            break;
        }
        QCoreApplication::processEvents(); // menus opened by a key are driven and closed here
        watchClipboard();

        const QStringList lines = rawLines(box);
        trace(QStringLiteral("  text box: \"%1\"").arg(escaped(lines.join(u'|'))));
        if (typed && !g_pasted && lineBreaks(box) > breaksBefore)
            check(history && seen.contains(lines), "a typed key added a line break");
        seen.insert(lines);
        checkErrors();
        checkSizePanel(w);
        return w.isVisible();
    }

private:
    Tfrm_Main &w;
    TTntMemo &box;
    // Every text the text box has held, which undo and redo may bring back.
    QSet<QStringList> seen;

    // Returns whether the key is an undo or a redo.
    bool key()
    {
        const Qt::Key key = pick(kKeys);
        const Qt::KeyboardModifiers mods = consumeModifiers();
        const QKeyEvent probe(QEvent::KeyPress, key, mods);
        trace(QStringLiteral("key %1 %2").arg(QKeySequence(key | mods).toString(), escaped(keyText(key, mods))));
        QTest::sendKeyEvent(QTest::Click, &box, key, keyText(key, mods), mods);
        return probe.matches(QKeySequence::Undo) || probe.matches(QKeySequence::Redo);
    }

    // A key that carries any text: a compose sequence, a keyboard map, a typing tool.
    void typedText()
    {
        const QString text = consumeText(3);
        trace(QStringLiteral("typed \"%1\"").arg(escaped(text)));
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, text, Qt::NoModifier);
    }

    void inputMethod()
    {
        const QString preedit = consumeText(2);
        const QString commit = consumeText(4);
        trace(QStringLiteral("input method \"%1\" commits \"%2\"").arg(escaped(preedit), escaped(commit)));
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(&box, &event);
    }

    void paste()
    {
        const QString text = consumeText(g_in->ConsumeBool() ? 8 : 300);
        setClipboardText(&text);
        trace(QStringLiteral("paste \"%1\"").arg(escaped(text)));
        if (g_in->ConsumeBool())
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
        else
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_Insert, QString(), Qt::ShiftModifier);
    }

    // An item of a main menu or of the context menu, chosen as a click does: the menu
    // brings its actions up to date as it opens, and a greyed item does nothing.
    void menuCommand()
    {
        QList<QMenu *> menus;
        for (QAction *title : w.findChild<QMenuBar *>(QStringLiteral("MainMenu1"))->actions())
            menus.append(title->menu());
        menus.append(w.findChild<QMenu *>(QStringLiteral("PopupMenu1")));
        QMenu *menu = menus[g_in->ConsumeIntegralInRange<qsizetype>(0, menus.size() - 1)];
        const QList<QAction *> items = menu->actions();
        QAction *item = items[g_in->ConsumeIntegralInRange<qsizetype>(0, items.size() - 1)];
        emit menu->aboutToShow(); // what opening it does before it shows
        trace(QStringLiteral("menu %1 item %2").arg(menu->objectName(), item->objectName()));
        if (!item->isSeparator() && item->isEnabled())
            item->trigger();
    }

    void resize()
    {
        const int width = g_in->ConsumeIntegralInRange(1, 1600);
        const int height = g_in->ConsumeIntegralInRange(1, 1000);
        trace(QStringLiteral("resize %1x%2").arg(width).arg(height));
        w.resize(width, height);
    }
};

std::unique_ptr<Folder> g_folderOwner;

// The offscreen platform's notices (no raise, no keyboard grab, no OpenType) would bury the
// fuzzer's own lines; only critical messages pass.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// xdg-open must not be found: the web search and the manual fail at once, without a
// process. The symbolizer stays reachable for the sanitizers' reports.
void hideOpener(const QString &binDir)
{
    QDir().mkpath(binDir);
    const QString symbolizer = QStandardPaths::findExecutable(QStringLiteral("llvm-symbolizer"));
    if (!symbolizer.isEmpty())
        QFile::link(symbolizer, binDir + QStringLiteral("/llvm-symbolizer"));
    qputenv("PATH", QFile::encodeName(binDir));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    // Never destroyed: Qt's own globals go before it at exit, and it must not outlive them.
    auto *app = new QApplication(*argc, *argv);
    QApplication::setApplicationName(QStringLiteral("Zorbel"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFaceSubstitutions();

    g_folderOwner = std::make_unique<Folder>();
    g_folder = g_folderOwner.get();
    hideOpener(g_folder->dir.filePath(QStringLiteral("bin")));
    setErrorBoxHandler([](const QString &text) { g_errors.append(text); });
    setInfoBoxHandler([](const QString &) {}); // the manual that cannot open
    app->installEventFilter(new ModalDriver);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    g_in = &in;
    g_folder->empty();
    g_errors.clear();
    setClipboardText(nullptr);
    {
        Tfrm_Main w(folderSteps());
        TTntMemo &box = *w.findChild<TTntMemo *>(QStringLiteral("mem_Text"));
        checkErrors();
        w.show();
        QApplication::setActiveWindow(&w);
        box.setFocus();
        QCoreApplication::processEvents();

        Run run(w, box);
        bool open = true;
        while (open && in.remaining_bytes() > 0)
            open = run.step();

        // Closed by its menu it has saved; otherwise the session ends and it saves now.
        g_in = nullptr;
        if (open)
            w.saveAtSessionEnd();
        QCoreApplication::processEvents();
        if (!hasTooLongLine(box))
            checkSaved(box);
    }
    g_in = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
