#pragma once

#include <QStringView>

// The maker of the program, as the About box shows and opens it.
namespace maker {
inline constexpr QStringView webPage = u"https://www.zorbel.example/";
inline constexpr QStringView mailAddress = u"author@zorbel.example";
inline constexpr QStringView copyright = u"Copyright (C) 2026 Zorbel Works";
// The licence's own copyright line (LICENSE).
inline constexpr QStringView licence = u"Copyright (c) 2026 the Zorbel developers";
} // namespace maker
