#pragma once

#include <array>
#include <optional>
#include <string>

// `zorbel --help` and `zorbel --version` answer on standard output and end the program
// before any window or display is touched. Every other argument is ignored.

// What to print for the arguments, or nothing when the program is to start as usual.
std::optional<std::string> commandLineAnswer(int argc, const char *const argv[]);

// The arguments Qt is given: the program's name alone. The program reads no arguments, so
// Qt's own (-reverse, -style, -qwindowtitle, -qwindowgeometry, -session, -platform and the
// rest) must not act either; the platform and the display still come from the environment
// (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY). It must outlive the application object,
// which keeps the references.
class QtArguments
{
public:
    QtArguments(int argc, char *argv[]);

    int &argc() { return m_argc; }
    char **argv() { return m_argv.data(); }

private:
    int m_argc = 1;
    std::array<char *, 2> m_argv{};
};
