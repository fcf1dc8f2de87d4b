#pragma once

#include <QStringView>

// The maker of the program, as the About box shows and opens it.
namespace maker {
inline constexpr QStringView webPage = u"https://www.zorbel.example/";
inline constexpr QStringView mailAddress = u"author@zorbel.example";
inline constexpr QStringView copyright = u"Copyright (C) 2026 Zorbel Works";
} // namespace maker
