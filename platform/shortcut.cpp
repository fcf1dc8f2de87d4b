/*
 * Turns Qt key presses into shortcut codes, and codes into text and back. A key press gets its low
 * byte from virtualKeyFromQt and its modifier bits from the event. Both text directions rest on
 * keyName: shortCutToText asks it for one name, while textToShortCut searches the codes for one
 * whose name matches. The tables are constant and no state is kept; a key, code or name that is
 * not known comes out as 0 or an empty string.
 */
#include "platform/shortcut.h"

#include <QKeyEvent>

namespace {
struct KeyNameRow
{
    int vk;
    // Also the spelling textToShortCut accepts, so changing a name stops text that holds the
    // former one from being recognised.
    const char *name;
};

// Names of the keys that are neither letters, digits nor function keys.
constexpr KeyNameRow kKeyNames[] = {
    {0x08, "BkSp"},   {0x09, "Tab"},     {0x0C, "Num 5"},  {0x0D, "Enter"},
    {0x10, "Shift"},  {0x11, "Ctrl"},    {0x12, "Alt"},    {0x13, "Pause"},
    {0x14, "Caps Lock"}, {0x1B, "Esc"},  {0x20, "Space"},  {0x21, "PgUp"},
    {0x22, "PgDn"},   {0x23, "End"},     {0x24, "Home"},   {0x25, "Left"},
    {0x26, "Up"},     {0x27, "Right"},   {0x28, "Down"},   {0x2C, "Sys Req"},
    {0x2D, "Ins"},    {0x2E, "Del"},     {0x5B, "Left Windows"}, {0x5C, "Right Windows"},
    {0x5D, "Application"}, {0x60, "Num 0"}, {0x61, "Num 1"}, {0x62, "Num 2"},
    {0x63, "Num 3"},  {0x64, "Num 4"},   {0x65, "Num 5"},  {0x66, "Num 6"},
    {0x67, "Num 7"},  {0x68, "Num 8"},   {0x69, "Num 9"},  {0x6A, "Num *"},
    {0x6B, "Num +"},  {0x6D, "Num -"},   {0x6E, "Num Del"}, {0x6F, "Num /"},
    {0x90, "Num Lock"}, {0x91, "Scroll Lock"}, {0xBA, ";"}, {0xBB, "="},
    {0xBC, ","},      {0xBD, "-"},       {0xBE, "."},      {0xBF, "/"},
    {0xC0, "`"},      {0xDB, "["},       {0xDC, "\\"},     {0xDD, "]"},
    {0xDE, "'"},      {0xE2, "\\"},      {0xF0, "Caps Lock"},
};

// Several Qt keys may share one virtual key: Shift+Tab arrives as Key_Backtab yet must give 0x09,
// and Key_Plus, which is Shift with "=" on a US layout, gives 0xBB like Key_Equal.
struct QtKeyRow
{
    int qtKey;
    int vk;
};

// Qt keys that do not follow from letters, digits or function keys; punctuation as on a
// US layout, the layout the key names above describe.
constexpr QtKeyRow kQtKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},     {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},   {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},     {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},  {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E},  {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},   {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Equal, 0xBB},     {Qt::Key_Comma, 0xBC},   {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},    {Qt::Key_Slash, 0xBF},   {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE}, {Qt::Key_Plus, 0xBB},
};

// Keypad keys that have virtual keys of their own.
constexpr QtKeyRow kKeypadKeys[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Slash, 0x6F}, {Qt::Key_Enter, 0x0D},
};

struct Prefix
{
    const char *text;
    int bit;
};
// "^" is a second spelling of Ctrl for reading only: "^M" and "Ctrl+M" both give 0x404D, which is
// written as "Ctrl+M".
constexpr Prefix kPrefixes[] = {
    {"Shift+", scShift}, {"Ctrl+", scCtrl}, {"^", scCtrl}, {"Alt+", scAlt},
};
} // namespace

int virtualKeyFromQt(int qtKey, bool keypad)
{
    // The keypad goes first because Qt uses the same key codes for both blocks: 5 gives 0x65 here
    // but 0x35 from the main block. Keypad keys without a match, such as Home with Num Lock off,
    // fall through to the general rules.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 0x60 + (qtKey - Qt::Key_0);
        for (const auto &row : kKeypadKeys)
            if (row.qtKey == qtKey)
                return row.vk;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt's codes for these are their ASCII capitals and digits
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const auto &row : kQtKeys)
        if (row.qtKey == qtKey)
            return row.vk;
    return 0;
}

int shortCutFromKeyEvent(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    const int vk = virtualKeyFromQt(event.key(), mods & Qt::KeypadModifier);
    // Without a virtual key the modifiers are dropped too, so a code never consists of modifier
    // bits alone.
    if (vk == 0)
        return 0;
    // The bits lie above the low byte and cannot disturb the key: Shift+Ctrl+A is 0x41 with 0x2000
    // and 0x4000, giving 0x6041.
    int code = vk;
    if (mods & Qt::ShiftModifier)
        code |= scShift;
    if (mods & Qt::ControlModifier)
        code |= scCtrl;
    if (mods & Qt::AltModifier)
        code |= scAlt;
    return code;
}

QString keyName(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return QString(QChar(vk));
    // Covers F1 to F24, 0x70 to 0x87; 0x7B gives "F12".
    if (vk >= VK_F1 && vk <= VK_F1 + 23)
        return QStringLiteral("F%1").arg(vk - VK_F1 + 1);
    for (const auto &row : kKeyNames)
        if (row.vk == vk)
            return QString::fromLatin1(row.name);
    return QString();
}

QString shortCutToText(int code)
{
    // Only the low byte names the key. A code whose key has no name gives empty text, not a bare
    // "Ctrl+".
    const QString name = keyName(code & 0xFF);
    if (name.isEmpty())
        return QString();
    QString text;
    if (code & scShift)
        text += QLatin1String("Shift+");
    if (code & scCtrl)
        text += QLatin1String("Ctrl+");
    if (code & scAlt)
        text += QLatin1String("Alt+");
    return text + name;
}

int textToShortCut(const QString &text)
{
    int modifiers = 0;
    QStringView rest(text);
    // Passes repeat until one strips nothing, which is what allows any order. "Alt+Shift+Del"
    // loses "Alt+" in the first pass and "Shift+" in the second, leaving "Del" and the result
    // 0xA02E.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const auto &p : kPrefixes) {
            const QLatin1String prefix(p.text);
            if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
                modifiers |= p.bit;
                rest = rest.mid(prefix.size());
                stripped = true;
            }
        }
    }
    if (rest.isEmpty())
        return 0;
    // Codes up to 0x255 are tried as the class library does; above 0xFF only the low
    // byte names the key, so the first match is always below 0x100.
    for (int code = 0x08; code <= 0x255; ++code) {
        const QString name = keyName(code & 0xFF);
        // The search ascends, so a name that two codes share gives the lower one: "\" is 0xDC, not
        // 0xE2.
        if (!name.isEmpty() && rest.compare(name, Qt::CaseInsensitive) == 0)
            return code | modifiers;
    }
    return 0;
}
