#pragma once

#include <QString>

class QKeyEvent;

// A shortcut is a 16-bit code: the Windows virtual key in the low byte plus these bits.
// 0 is no shortcut.
constexpr int scShift = 0x2000;
constexpr int scCtrl = 0x4000;
constexpr int scAlt = 0x8000;

constexpr int VK_RETURN = 0x0D;
constexpr int VK_F1 = 0x70;

// The virtual key for a Qt key, 0 when it has none.
int virtualKeyFromQt(int qtKey, bool keypad);
// The code of a key press: its virtual key plus the modifiers held.
int shortCutFromKeyEvent(const QKeyEvent &event);

// The name of a virtual key ("Enter", "PgUp", "A", "F1", ...); empty when it has none.
QString keyName(int virtualKey);
// "Ctrl+M", "F1", "Shift+Alt+Del": modifier prefixes, then the key's name.
QString shortCutToText(int code);
// Modifier prefixes in any order and case ("Shift+", "^" or "Ctrl+", "Alt+"), then a key
// name compared without case; an empty rest or an unknown name gives 0.
int textToShortCut(const QString &text);
