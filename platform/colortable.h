#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>

// Colours as the stored files hold them: $00BBGGRR for a plain colour, $FF0000nn for the
// system colour of index nn, and two special values.
using TColor = qint32;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clWindowText = qint32(0xFF000008);
constexpr TColor clBtnFace = qint32(0xFF00000F);
constexpr TColor clWindow = qint32(0xFF000005);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

struct NamedColor
{
    const char *name;  // the identifier the files store
    TColor value;
    const char *label; // what the interface shows, in Japanese (UTF-8)
};

// The 52 colour identifiers; writing takes the first row whose value matches.
std::span<const NamedColor> colorNames();
// The 16 basic colours, in the order a colour list shows them.
std::span<const NamedColor> basicColors();

std::optional<QString> colorToIdent(TColor value);
std::optional<TColor> identToColor(const QString &name); // name compared without case
// The Japanese name of a colour that has an identifier; identifiers never show.
std::optional<QString> colorLabel(TColor value);

// The colour to draw with; system colours come from the palette.
QColor toQColor(TColor value, const QPalette &palette);
// A plain colour value for a drawn colour.
TColor fromQColor(const QColor &color);
