#pragma once

#include <QString>

class QWidget;

// The window's restored bounds and maximised state, kept in the placement file between
// runs. The bounds are the window's own geometry(), without the window manager's frame, so
// they stay the same from run to run whatever frame the desktop draws.

// Applies Left, Top, Width and Height one after another, then maximises the window when
// the file says so. Throws the open error when the file exists but cannot be read.
void readPlacement(QWidget &window, const QString &iniPath);

// Loads the file anew, stores the window's restored bounds, also while it is maximised,
// and its maximised state, and replaces the file. Throws the open, create or write error.
void writePlacement(const QWidget &window, const QString &iniPath);
