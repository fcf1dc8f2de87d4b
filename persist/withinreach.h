#pragma once

#include <QList>
#include <QRect>

// The stored bounds are applied as read while a person can still take the window with the
// mouse. Only a window whose title bar no screen would show is brought onto the nearest
// screen, and one larger than the screen it opens on is shrunk to that screen, since its
// edges and status bar would be out of reach. `bounds` is the window's client area with
// its menu bar, the title bar standing just above it; `availableAreas` are the screens'
// areas less their panels and docks. With no screen at all the bounds stay as read.
QRect withinReach(const QRect &bounds, const QList<QRect> &availableAreas);

// How much of the title bar a screen must show for the window to be within reach, and the
// title bar's height as a window manager commonly draws it.
inline constexpr int kTitleBarHeight = 24;
inline constexpr int kGripWidth = 48;
inline constexpr int kGripHeight = 8;
