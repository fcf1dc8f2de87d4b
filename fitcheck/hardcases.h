#pragma once

// The styles every face is checked in, and the lines that have made or may make the fast fit
// inexact, shared by the forecast's tests, bench_fit's check and the sweep.

#include <QString>
#include <span>

struct FitStyle
{
    const char *name;
    int bits; // fsBold, fsItalic
};

// Bold sits right after regular, which it is wider than, so that measurements of one can never
// answer for the other.
std::span<const FitStyle> fitStyles();

struct HardLine
{
    const char *name; // a word or two joined by '-', to choose lines by on a command line
    const char *text; // UTF-8
};

// Only scripts some face that setup installs covers.
std::span<const HardLine> hardLines();

// The text of the line of that name; the name must be in the table.
QString hardLine(const char *name);
