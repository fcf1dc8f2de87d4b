#include "platform/colortable.h"

#include <array>

namespace {
constexpr TColor sys(int index) { return qint32(0xFF000000u | unsigned(index)); }

constexpr std::array<NamedColor, 52> kColors{{
    {"clBlack", 0x00000000},   {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},   {"clNavy", 0x00800000},   {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},    {"clGray", 0x00808080},   {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},     {"clLime", 0x0000FF00},   {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},    {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},   {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},   {"clMedGray", 0x00A4A0A0},
    {"clActiveBorder", sys(0x0A)}, {"clActiveCaption", sys(0x02)},
    {"clAppWorkSpace", sys(0x0C)}, {"clBackground", sys(0x01)},
    {"clBtnFace", sys(0x0F)},      {"clBtnHighlight", sys(0x14)},
    {"clBtnShadow", sys(0x10)},    {"clBtnText", sys(0x12)},
    {"clCaptionText", sys(0x09)},  {"clDefault", 0x20000000},
    {"clGradientActiveCaption", sys(0x1B)}, {"clGradientInactiveCaption", sys(0x1C)},
    {"clGrayText", sys(0x11)},     {"clHighlight", sys(0x0D)},
    {"clHighlightText", sys(0x0E)}, {"clHotLight", sys(0x1A)},
    {"clInactiveBorder", sys(0x0B)}, {"clInactiveCaption", sys(0x03)},
    {"clInactiveCaptionText", sys(0x13)}, {"clInfoBk", sys(0x18)},
    {"clInfoText", sys(0x17)},     {"clMenu", sys(0x04)},
    {"clMenuBar", sys(0x1E)},      {"clMenuHighlight", sys(0x1D)},
    {"clMenuText", sys(0x07)},     {"clNone", 0x1FFFFFFF},
    {"clScrollBar", sys(0x00)},    {"cl3DDkShadow", sys(0x15)},
    {"cl3DLight", sys(0x16)},      {"clWindow", sys(0x05)},
    {"clWindowFrame", sys(0x06)},  {"clWindowText", sys(0x08)},
}};

// Palette role standing in for each system colour index 0..30.
constexpr std::array<QPalette::ColorRole, 31> kSystemRoles{{
    QPalette::Button,          // scroll bar
    QPalette::Window,          // background
    QPalette::Highlight,       // active caption
    QPalette::Mid,             // inactive caption
    QPalette::Window,          // menu
    QPalette::Base,            // window
    QPalette::Shadow,          // window frame
    QPalette::WindowText,      // menu text
    QPalette::Text,            // window text
    QPalette::HighlightedText, // caption text
    QPalette::Window,          // active border
    QPalette::Window,          // inactive border
    QPalette::Dark,            // application workspace
    QPalette::Highlight,       // highlight
    QPalette::HighlightedText, // highlight text
    QPalette::Button,          // button face
    QPalette::Dark,            // button shadow
    QPalette::PlaceholderText, // grey text
    QPalette::ButtonText,      // button text
    QPalette::WindowText,      // inactive caption text
    QPalette::Light,           // button highlight
    QPalette::Shadow,          // 3D dark shadow
    QPalette::Midlight,        // 3D light
    QPalette::ToolTipText,     // info text
    QPalette::ToolTipBase,     // info background
    QPalette::Window,          // unused index 25
    QPalette::Link,            // hot light
    QPalette::Highlight,       // gradient active caption
    QPalette::Mid,             // gradient inactive caption
    QPalette::Highlight,       // menu highlight
    QPalette::Window,          // menu bar
}};
} // namespace

std::span<const NamedColor> colorNames() { return kColors; }

std::span<const NamedColor> basicColors() { return std::span(kColors).first(16); }

std::optional<QString> colorToIdent(TColor value)
{
    for (const auto &c : kColors)
        if (c.value == value)
            return QString::fromLatin1(c.name);
    return std::nullopt;
}

std::optional<TColor> identToColor(const QString &name)
{
    for (const auto &c : kColors)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    return std::nullopt;
}

QColor toQColor(TColor value, const QPalette &palette)
{
    const quint32 v = quint32(value);
    if ((v & 0xFF000000u) == 0xFF000000u) {
        const unsigned index = v & 0xFFu;
        return index < kSystemRoles.size() ? palette.color(kSystemRoles[index])
                                           : palette.color(QPalette::Text);
    }
    if (value == clNone || value == clDefault)
        return palette.color(QPalette::Text);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

TColor fromQColor(const QColor &color)
{
    return TColor(quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16);
}
