/*
 * Gathers the versions of Qt, FreeType, HarfBuzz and fontconfig at run time and looks the four up
 * together in a fixed table of stacks. A version that cannot be found stays 0.0.0, which no row
 * holds, so the lookup then yields null. A test's pretended versions take precedence over the
 * gathered ones, which are kept after the first gathering.
 */
#include "measure/librarystack.h"

#include <QtGlobal>
#include <fontconfig/fontconfig.h>
#include <cstdio>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif

namespace {
// The releases whose libraries' source was read for each fact (Debian's own packages).
constexpr CheckedStack kCheckedStacks[] = {
    {"Debian 12", {{6, 4, 2}, {2, 12, 1}, {6, 0, 0}, {2, 14, 1}}, false, false, false},
    {"Debian 13", {{6, 8, 2}, {2, 13, 3}, {10, 2, 0}, {2, 15, 0}}, true, true, true},
};

LibraryVersions::Version parsed(const char *text)
{
    LibraryVersions::Version v;
    // Fields that sscanf does not reach keep their zeros, so "6.8" gives 6.8.0 and a null text
    // 0.0.0.
    if (text)
        std::sscanf(text, "%d.%d.%d", &v.major, &v.minor, &v.patch);
    return v;
}

// Looked up among the libraries already loaded, as Qt loaded them: a Qt built with its own
// copy of FreeType or HarfBuzz hides their symbols, and reads as 0.0.0, unchecked.
template<typename F>
F loaded(const char *name)
{
#if __has_include(<dlfcn.h>)
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
#else
    Q_UNUSED(name);
    // Without dlsym both FreeType and HarfBuzz read as 0.0.0, so no row matches.
    return nullptr;
#endif
}

LibraryVersions::Version freetypeVersion()
{
    using Init = int (*)(void **);
    using Version = void (*)(void *, int *, int *, int *);
    using Done = int (*)(void *);
    const auto init = loaded<Init>("FT_Init_FreeType");
    const auto version = loaded<Version>("FT_Library_Version");
    const auto done = loaded<Done>("FT_Done_FreeType");
    LibraryVersions::Version v;
    void *library = nullptr;
    // FT_Library_Version needs a library instance, so a temporary one is made and released again.
    if (init && version && done && init(&library) == 0) {
        version(library, &v.major, &v.minor, &v.patch);
        done(library);
    }
    return v;
}

LibraryVersions::Version harfbuzzVersion()
{
    using Version = void (*)(unsigned *, unsigned *, unsigned *);
    LibraryVersions::Version v;
    if (const auto version = loaded<Version>("hb_version")) {
        unsigned major = 0, minor = 0, micro = 0;
        version(&major, &minor, &micro);
        v = {int(major), int(minor), int(micro)};
    }
    return v;
}

LibraryVersions::Version fontconfigVersion()
{
    const int v = FcGetVersion(); // 21401 for 2.14.1
    // 21401 / 10000 = 2, 214 % 100 = 14 and 21401 % 100 = 1.
    return {v / 10000, v / 100 % 100, v % 100};
}

std::optional<LibraryVersions> &pretended()
{
    static std::optional<LibraryVersions> versions;
    return versions;
}
} // namespace

LibraryVersions LibraryStack::running()
{
    // Tested ahead of the static below, so pretended versions are never kept as the real ones.
    if (pretended())
        return *pretended();
    static const LibraryVersions versions{parsed(qVersion()), freetypeVersion(), harfbuzzVersion(),
                                          fontconfigVersion()};
    return versions;
}

// All four must match one row: Qt 6.4.2 with FreeType 2.13.3 gives null. The pointer is into the
// static table, so the caller must not free it.
const CheckedStack *LibraryStack::checked(const LibraryVersions &versions)
{
    for (const CheckedStack &stack : kCheckedStacks) {
        if (stack.versions == versions)
            return &stack;
    }
    return nullptr;
}

const CheckedStack *LibraryStack::current()
{
    return checked(running());
}

void LibraryStack::pretendRunning(std::optional<LibraryVersions> versions)
{
    pretended() = versions;
}
