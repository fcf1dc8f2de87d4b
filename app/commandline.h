#pragma once

#include <optional>
#include <string>

// `zorbel --help` and `zorbel --version` answer on standard output and end the program
// before any window or display is touched. Every other argument is ignored.

// What to print for the arguments, or nothing when the program is to start as usual.
std::optional<std::string> commandLineAnswer(int argc, const char *const argv[]);
