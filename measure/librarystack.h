#pragma once

#include <optional>

// The libraries that lay out and draw a line, by the versions the process runs with: Qt's
// own, and the FreeType, HarfBuzz and fontconfig that are loaded with it.
struct LibraryVersions
{
    struct Version
    {
        int major = 0, minor = 0, patch = 0;
        friend constexpr bool operator==(const Version &, const Version &) = default;
    };
    Version qt, freetype, harfbuzz, fontconfig;
    friend constexpr bool operator==(const LibraryVersions &, const LibraryVersions &) = default;
};

// A stack whose source every fact of layoutfacts.h was read from, and the facts that differ
// from one stack to another.
struct CheckedStack
{
    const char *release;
    LibraryVersions versions;
    // Ascent, descent and leading rounded to whole pixels where hinting is medium or full.
    bool roundsHintedLineMetrics;
    // A colour font's advances rounded to whole pixels at any hinting.
    bool roundsColourAdvances;
    // The X screen's Xft settings taken over fontconfig's (ScreenRenderSettings).
    bool takesScreenRenderSettings;
};

namespace LibraryStack {
// The versions this process runs with; a library that cannot be asked reads as 0.0.0.
LibraryVersions running();

// The checked stack of exactly these versions, or none.
const CheckedStack *checked(const LibraryVersions &versions);

// The checked stack the process runs on, or none: then every size is measured.
const CheckedStack *current();

// For tests: take these versions for the running ones, or the real ones again with none.
void pretendRunning(std::optional<LibraryVersions> versions);
} // namespace LibraryStack
