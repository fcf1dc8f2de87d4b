#pragma once

#include "platform/fontrecord.h"

// The fonts the main window was designed with, each made here alone.

// The window's own font, which its menus and status line show: "ＭＳ Ｐゴシック", 12 pixels.
// The font dialog starts on it too.
FontRecord designedWindowFont();

// The text box's own font: "ＭＳ Ｐ明朝", 80 pixels (60 points at 96 pixels per inch).
FontRecord designedTextBoxFont();
