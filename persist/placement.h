#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>
#include <optional>

class QWidget;

// The window's restored bounds and maximised state, kept in the placement file between
// runs. The bounds are the window's own geometry(), without the window manager's frame, so
// they stay the same from run to run whatever frame the desktop draws.

// Applies Left, Top, Width and Height one after another, brings the window within reach
// of the screens' `availableAreas` where it would be out of it (persist/withinreach.h),
// then maximises the window when the file says so, and returns the Left and Top read.
// Throws the open error when the file exists but cannot be read.
QPoint readPlacement(QWidget &window, const QString &iniPath,
                     const QList<QRect> &availableAreas = {});

// Whether the platform can tell where a window is. A native Wayland client cannot: its
// windows all report 0,0.
bool platformTellsWindowPosition(QStringView platformName);

// Loads the file anew, stores the window's restored bounds, also while it is maximised,
// and its maximised state, and replaces the file. Throws the open, create or write error.
// Where the platform cannot tell the position, Left and Top are written as `readPosition`
// (what start-up read, perhaps from another file), or left as the file holds them when
// start-up read nothing.
void writePlacement(const QWidget &window, const QString &iniPath, bool positionKnown = true,
                    std::optional<QPoint> readPosition = std::nullopt);
