/*
 * Translates colour values between three forms: the identifier stored in files, the number, and
 * the QColor that is painted. One table of names serves the lookups in both directions and the
 * lists offered to callers, while a second table maps system colour indices to palette roles. A
 * number is either plain, with red in its lowest byte, or a system colour marked by a top byte of
 * 0xFF, whose real colour is known only once toQColor is given a palette.
 */
#include "platform/colortable.h"

#include <algorithm>
#include <array>

namespace {
// The index sits in the low byte under the 0xFF marker: sys(0x0F) is 0xFF00000F, which is negative
// as a signed 32-bit number.
constexpr TColor sys(int index) { return qint32(0xFF000000u | unsigned(index)); }

// The identifier a file stores, the value, and the Japanese name the interface shows.
constexpr std::array<NamedColor, 52> kColors{{
    {"clBlack",                   0x00000000, "黒"},
    {"clMaroon",                  0x00000080, "マルーン"},
    {"clGreen",                   0x00008000, "緑"},
    {"clOlive",                   0x00008080, "オリーブ"},
    {"clNavy",                    0x00800000, "ネイビー"},
    {"clPurple",                  0x00800080, "紫"},
    {"clTeal",                    0x00808000, "ティール"},
    {"clGray",                    0x00808080, "灰色"},
    {"clSilver",                  0x00C0C0C0, "シルバー"},
    {"clRed",                     0x000000FF, "赤"},
    {"clLime",                    0x0000FF00, "ライム"},
    {"clYellow",                  0x0000FFFF, "黄"},
    {"clBlue",                    0x00FF0000, "青"},
    {"clFuchsia",                 0x00FF00FF, "赤紫"},
    {"clAqua",                    0x00FFFF00, "水色"},
    {"clWhite",                   0x00FFFFFF, "白"},
    {"clMoneyGreen",              0x00C0DCC0, "マネーグリーン"},
    {"clSkyBlue",                 0x00F0CAA6, "スカイブルー"},
    {"clCream",                   0x00F0FBFF, "クリーム"},
    {"clMedGray",                 0x00A4A0A0, "ミディアムグレー"},
    {"clActiveBorder",            sys(0x0A),  "アクティブなウィンドウの枠"},
    {"clActiveCaption",           sys(0x02),  "アクティブなタイトル バー"},
    {"clAppWorkSpace",            sys(0x0C),  "アプリケーションの作業領域"},
    {"clBackground",              sys(0x01),  "デスクトップ"},
    {"clBtnFace",                 sys(0x0F),  "ボタンの表面"},
    {"clBtnHighlight",            sys(0x14),  "ボタンの明るい縁"},
    {"clBtnShadow",               sys(0x10),  "ボタンの影"},
    {"clBtnText",                 sys(0x12),  "ボタンの文字"},
    {"clCaptionText",             sys(0x09),  "タイトル バーの文字"},
    {"clDefault",                 0x20000000, "既定の色"},
    {"clGradientActiveCaption",   sys(0x1B),  "アクティブなタイトル バーのグラデーション"},
    {"clGradientInactiveCaption", sys(0x1C),  "非アクティブなタイトル バーのグラデーション"},
    {"clGrayText",                sys(0x11),  "淡色表示の文字"},
    {"clHighlight",               sys(0x0D),  "選択された項目"},
    {"clHighlightText",           sys(0x0E),  "選択された項目の文字"},
    {"clHotLight",                sys(0x1A),  "ハイパーリンク"},
    {"clInactiveBorder",          sys(0x0B),  "非アクティブなウィンドウの枠"},
    {"clInactiveCaption",         sys(0x03),  "非アクティブなタイトル バー"},
    {"clInactiveCaptionText",     sys(0x13),  "非アクティブなタイトル バーの文字"},
    {"clInfoBk",                  sys(0x18),  "ヒントの背景"},
    {"clInfoText",                sys(0x17),  "ヒントの文字"},
    {"clMenu",                    sys(0x04),  "メニュー"},
    {"clMenuBar",                 sys(0x1E),  "メニュー バー"},
    {"clMenuHighlight",           sys(0x1D),  "選択されたメニュー項目"},
    {"clMenuText",                sys(0x07),  "メニューの文字"},
    {"clNone",                    0x1FFFFFFF, "なし"},
    {"clScrollBar",               sys(0x00),  "スクロール バー"},
    {"cl3DDkShadow",              sys(0x15),  "立体表示の濃い影"},
    {"cl3DLight",                 sys(0x16),  "立体表示の明るい面"},
    {"clWindow",                  sys(0x05),  "ウィンドウの背景"},
    {"clWindowFrame",             sys(0x06),  "ウィンドウの枠"},
    {"clWindowText",              sys(0x08),  "ウィンドウの文字"},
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

// The first row holding the value: the identifier written and the name shown.
const NamedColor *rowOf(TColor value)
{
    // Values in the table are distinct, so the row found is the only one. A second row with the
    // same value would still be readable by name, but would never be written or shown.
    const auto row = std::find_if(kColors.begin(), kColors.end(),
                                  [value](const NamedColor &c) { return c.value == value; });
    return row != kColors.end() ? &*row : nullptr;
}
} // namespace

// The span views the constant table itself, so it stays valid for the whole run and nobody has to
// free it.
std::span<const NamedColor> colorNames() { return kColors; }

// Depends on row order: the first 16 rows run from clBlack to clWhite. A row inserted among them
// would push clWhite out of this list.
std::span<const NamedColor> basicColors() { return std::span(kColors).first(16); }

// An empty result means the number has no name, as with most plain colours, so the caller needs
// another way to write it.
std::optional<QString> colorToIdent(TColor value)
{
    if (const NamedColor *row = rowOf(value))
        return QString::fromLatin1(row->name);
    return std::nullopt;
}

std::optional<QString> colorLabel(TColor value)
{
    // The labels are Japanese and need decoding as UTF-8, whereas the identifiers are plain ASCII
    // and pass as Latin-1.
    if (const NamedColor *row = rowOf(value))
        return QString::fromUtf8(row->label);
    return std::nullopt;
}

// Case is ignored, so "CLRED" gives 0x000000FF just as "clRed" does. Only table identifiers are
// recognised; a number in text form yields nothing.
std::optional<TColor> identToColor(const QString &name)
{
    for (const auto &c : kColors)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    return std::nullopt;
}

QColor toQColor(TColor value, const QPalette &palette)
{
    // Unsigned, so that the marker test and the shifts below are not affected by the sign of
    // system colours.
    const quint32 v = quint32(value);
    if ((v & 0xFF000000u) == 0xFF000000u) {
        // The low byte picks the role: clBtnFace has index 15, which is QPalette::Button. Indices
        // past the table, 31 and up, take the text colour instead of reading beyond its end.
        const unsigned index = v & 0xFFu;
        return index < kSystemRoles.size() ? palette.color(kSystemRoles[index])
                                           : palette.color(QPalette::Text);
    }
    // These two lack the 0xFF marker and have to be caught before the plain case, which would turn
    // the table's clNone value, 0x1FFFFFFF, into white and its clDefault value, 0x20000000, into
    // black.
    if (value == clNone || value == clDefault)
        return palette.color(QPalette::Text);
    // Red is the lowest byte and blue the third: 0x000080FF becomes red 255, green 128, blue 0.
    // Whatever the top byte holds is ignored here.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Reverses the plain case of toQColor: red 255, green 128, blue 0 gives 0x000080FF. Alpha is
// dropped and the top byte is zero, so the result is never a system colour; passing one through
// toQColor and back fixes it at the palette's colour of that moment.
TColor fromQColor(const QColor &color)
{
    return TColor(quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16);
}
