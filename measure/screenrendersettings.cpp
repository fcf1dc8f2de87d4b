/*
 * Turns the Xft lines of the X resource string into numbers on the scale of fontconfig's packed
 * answer, so that the two can be compared. The string is fetched and parsed once, and every later
 * comparison uses that result. Without an X11 display the string is empty, all fields stay -1, and
 * any answer agrees.
 */
#include "measure/screenrendersettings.h"

#include <QByteArray>
#include <QGuiApplication>

#if __has_include(<X11/Xlib.h>) && QT_CONFIG(xcb)
#include <X11/Xlib.h>
#define ZORBEL_READS_X_RESOURCES 1
#endif

namespace {
int indexOf(const QByteArray &value, std::initializer_list<const char *> names)
{
    // The position in the list is the stored value, so the order of names must match the numbers
    // agreesWith compares; an unknown name gives -1, the same as unset.
    int i = 0;
    for (const char *name : names) {
        if (value == name)
            return i;
        ++i;
    }
    return -1;
}

QByteArray resourceManager()
{
#ifdef ZORBEL_READS_X_RESOURCES
    if (const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display *display = x11->display())
            return QByteArray(XResourceManagerString(display));
    }
#endif
    return {};
}
} // namespace

ScreenRenderSettings ScreenRenderSettings::parse(QByteArrayView resources)
{
    ScreenRenderSettings s;
    for (const QByteArray &line : resources.toByteArray().split('\n')) {
        const auto value = [&](const char *key) {
            return line.startsWith(key) ? std::optional<QByteArray>(line.mid(qstrlen(key))) : std::nullopt;
        };
        if (const auto v = value("Xft.hintstyle:\t")) {
            s.hintStyle = indexOf(*v, {"hintnone", "hintslight", "hintmedium", "hintfull"});
        } else if (const auto v = value("Xft.antialias:\t")) {
            // Text that is no integer leaves the field as it was; any nonzero number counts as on.
            bool ok = false;
            const int on = v->toInt(&ok);
            if (ok)
                s.antialias = on != 0;
        } else if (const auto v = value("Xft.rgba:\t")) {
            s.rgba = indexOf(*v, {"none", "rgb", "bgr", "vrgb", "vbgr"});
        }
    }
    return s;
}

const ScreenRenderSettings &ScreenRenderSettings::current()
{
    // The first call fixes the result for the whole run, so it must come after the QGuiApplication
    // exists.
    static const ScreenRenderSettings settings = parse(resourceManager());
    return settings;
}

// The packed answer of RenderSettings::at: hint style in bits 2-4, antialias in 7-8, rgba in
// 9-11, all ones where fontconfig leaves a value out. Qt takes a missing antialias as on, and
// fontconfig's unknown rgba as none.
bool ScreenRenderSettings::agreesWith(quint32 settings) const
{
    const int fcHintStyle = int(settings >> 2 & 7);
    const int fcAntialias = int(settings >> 7 & 3) == 3 ? 1 : int(settings >> 7 & 3);
    const int fcRgba = int(settings >> 9 & 7);
    // For example, 3716 unpacks to hint style 1, antialias 1 and rgba 7, which becomes 0 here.
    const int qtRgba = fcRgba >= 1 && fcRgba <= 4 ? fcRgba : 0;
    return (hintStyle < 0 || fcHintStyle == 7 || fcHintStyle == hintStyle)
        && (antialias < 0 || fcAntialias == antialias) && (rgba < 0 || qtRgba == rgba);
}
