#pragma once

#include <QString>

// The program's version, as debian/changelog's newest entry gives it ("1.1"): the About
// box and `zorbel --version` show it.
QString programVersion();
