#pragma once

#include <QIcon>

// The program's own icon, 16 × 16 and 32 × 32, for its windows.
QIcon applicationIcon();
