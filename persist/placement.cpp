#include "persist/placement.h"

#include "persist/formats/tmeminifile.h"
#include "persist/withinreach.h"

#include <QRect>
#include <QWidget>

namespace {
constexpr QByteArrayView formSection = "Form";
// Spelt so by the file format itself, and by every file written on either side: not a typo
// to correct.
constexpr QByteArrayView maximisedKey = "Maxmized";

// The four bounds in the order they are applied, each with its default.
struct Bound
{
    QByteArrayView key;
    int defaultValue;
    void (*set)(QRect &, int);
};
const Bound bounds[] = {
    {"Left", 20, [](QRect &r, int v) { r.moveLeft(v); }},
    {"Top", 20, [](QRect &r, int v) { r.moveTop(v); }},
    {"Width", 340, [](QRect &r, int v) { r.setWidth(v); }},
    {"Height", 200, [](QRect &r, int v) { r.setHeight(v); }},
};

// The bounds to keep: the restored ones, which a window that was never shown has not
// recorded yet.
QRect restoredBounds(const QWidget &window)
{
    const QRect normal = window.normalGeometry();
    return normal.isEmpty() ? window.geometry() : normal;
}
} // namespace

QPoint readPlacement(QWidget &window, const QString &iniPath, const QList<QRect> &availableAreas)
{
    const TMemIniFile ini = TMemIniFile::load(iniPath);
    // Each value is its own change of bounds, applied as read: nothing is clamped.
    for (const Bound &b : bounds) {
        QRect r = window.geometry();
        b.set(r, ini.readInteger(formSection, b.key, b.defaultValue));
        window.setGeometry(r);
    }
    window.setGeometry(withinReach(window.geometry(), availableAreas));
    if (ini.readBool(formSection, maximisedKey, false))
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    const Bound &left = bounds[0];
    const Bound &top = bounds[1];
    return {ini.readInteger(formSection, left.key, left.defaultValue),
            ini.readInteger(formSection, top.key, top.defaultValue)};
}

bool platformTellsWindowPosition(QStringView platformName)
{
    return !platformName.startsWith(u"wayland");
}

void writePlacement(const QWidget &window, const QString &iniPath, bool positionKnown,
                    std::optional<QPoint> readPosition)
{
    TMemIniFile ini = TMemIniFile::load(iniPath);
    const QRect r = restoredBounds(window);
    const std::optional<QPoint> position = positionKnown ? r.topLeft() : readPosition;
    if (position) {
        ini.writeInteger(formSection, "Top", position->y());
        ini.writeInteger(formSection, "Left", position->x());
    }
    ini.writeInteger(formSection, "Width", r.width());
    ini.writeInteger(formSection, "Height", r.height());
    ini.writeBool(formSection, maximisedKey, window.windowState() & Qt::WindowMaximized);
    ini.updateFile();
}
