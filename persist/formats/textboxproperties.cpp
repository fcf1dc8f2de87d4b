/*
 * Describes the text box's properties in one compile-time table and builds and changes
 * TextBoxProperties states from it. A row of kProperties sits at the index of its Prop, and the
 * same index picks the value in a state, so both are reached without a search. defaults() fills a
 * state from the table; designed() starts from that, then lays kDesign and the designed font over
 * it. The bounds and font methods only gather or spread several of those values, so a state keeps
 * no second copy of them. resolveReferences() works on a state last, once reading has gathered the
 * component references.
 */
#include "persist/formats/textboxproperties.h"

#include "platform/designedfonts.h"

#include <array>

namespace {
using K = PropertyKind;
using O = Owner;
using P = Prop;

// In these name arrays the position is the stored number, so their order must not change. An
// enumeration holds the index itself: Align 5 is "alClient". A set holds one bit for each index:
// "akRight" is at index 2 of kAnchors, so its mask is 1 << 2 = 4.
constexpr const char *kBoolean[] = {"False", "True"};
constexpr const char *kHelpType[] = {"htKeyword", "htContext"};
constexpr const char *kAlign[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight",
                                  "alClient", "alCustom"};
constexpr const char *kAlignment[] = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr const char *kAnchors[] = {"akLeft", "akTop", "akRight", "akBottom"};
constexpr const char *kBevelEdges[] = {"beLeft", "beTop", "beRight", "beBottom"};
constexpr const char *kBevelCut[] = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
constexpr const char *kBevelKind[] = {"bkNone", "bkTile", "bkSoft", "bkFlat"};
constexpr const char *kBiDiMode[] = {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                                     "bdRightToLeftReadingOnly"};
constexpr const char *kBorderStyle[] = {"bsNone", "bsSingle"};
constexpr const char *kDragKind[] = {"dkDrag", "dkDock"};
constexpr const char *kDragMode[] = {"dmManual", "dmAutomatic"};
constexpr const char *kPitch[] = {"fpDefault", "fpVariable", "fpFixed"};
constexpr const char *kFontStyle[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// "Hanguel" is the class library's own spelling, which files carry.
constexpr const char *kImeMode[] = {"imDisable", "imClose", "imOpen", "imDontCare",
                                    "imSAlpha", "imAlpha", "imHira", "imSKata", "imKata",
                                    "imChinese", "imSHanguel", "imHanguel"};
constexpr const char *kScrollBars[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};

// These masks follow the positions in kAnchors, and moving a name there would need the same move
// here. Left and top together give 3, the default of Anchors.
constexpr qint32 kAkLeft = 1, kAkTop = 2, kAkRight = 4, kAkBottom = 8;
// The sum of four bits, 1 + 2 + 4 + 8. It serves both Anchors and BevelEdges, whose name arrays
// have four members each in the same order of edges.
constexpr qint32 kAllEdges = 15;
// The index of "alClient" in kAlign and in kAlignAnchors.
constexpr qint32 kAlClient = 5;
constexpr qint32 kCrDefault = 0, kCrDrag = -12;

// Builds the row of an event property. Such a row has no names and a default of 0, and
// Stored::Never keeps it out of what is written, while the row itself still holds the event's
// place in the table.
constexpr PropertyInfo event(Prop id, const char *name)
{
    return {id, O::Memo, name, K::Event, {}, 0, Stored::Never};
}

// Defaults are the class's own; "Always" rows have none.
constexpr std::array<PropertyInfo, kPropertyCount> kProperties{{
    {P::Name, O::Memo, "Name", K::ComponentName, {}, 0, Stored::Never},
    {P::Tag, O::Memo, "Tag", K::Integer},
    {P::Left, O::Memo, "Left", K::Integer, {}, 0, Stored::Always},
    {P::Top, O::Memo, "Top", K::Integer, {}, 0, Stored::Always},
    {P::Width, O::Memo, "Width", K::Integer, {}, 0, Stored::Always},
    {P::Height, O::Memo, "Height", K::Integer, {}, 0, Stored::Always},
    {P::Cursor, O::Memo, "Cursor", K::Cursor, {}, kCrDefault},
    {P::Hint, O::Memo, "Hint", K::Text},
    {P::HelpType, O::Memo, "HelpType", K::Enumeration, kHelpType, 1},
    {P::HelpKeyword, O::Memo, "HelpKeyword", K::Text8},
    {P::HelpContext, O::Memo, "HelpContext", K::Integer},
    {P::TabStop, O::Memo, "TabStop", K::Boolean, kBoolean, 1},
    {P::Align, O::Memo, "Align", K::Enumeration, kAlign, 0},
    {P::Alignment, O::Memo, "Alignment", K::Enumeration, kAlignment, 0},
    {P::Anchors, O::Memo, "Anchors", K::Set, kAnchors, kAkLeft | kAkTop, Stored::Anchors},
    {P::BevelEdges, O::Memo, "BevelEdges", K::Set, kBevelEdges, kAllEdges},
    {P::BevelInner, O::Memo, "BevelInner", K::Enumeration, kBevelCut, 2},
    {P::BevelKind, O::Memo, "BevelKind", K::Enumeration, kBevelKind, 0},
    {P::BevelOuter, O::Memo, "BevelOuter", K::Enumeration, kBevelCut, 1},
    {P::BiDiMode, O::Memo, "BiDiMode", K::Enumeration, kBiDiMode, 0, Stored::IfNotDefault,
     P::ParentBiDiMode},
    {P::BorderStyle, O::Memo, "BorderStyle", K::Enumeration, kBorderStyle, 1},
    {P::Color, O::Memo, "Color", K::Colour, {}, clWindow, Stored::IfNotDefault, P::ParentColor},
    {P::Constraints, O::Memo, "Constraints", K::Object, {}, 0, Stored::Always, P::None,
     O::Constraints},
    {P::ConstraintsMaxHeight, O::Constraints, "MaxHeight", K::Integer},
    {P::ConstraintsMaxWidth, O::Constraints, "MaxWidth", K::Integer},
    {P::ConstraintsMinHeight, O::Constraints, "MinHeight", K::Integer},
    {P::ConstraintsMinWidth, O::Constraints, "MinWidth", K::Integer},
    {P::Ctl3D, O::Memo, "Ctl3D", K::Boolean, kBoolean, 1, Stored::Always, P::ParentCtl3D},
    {P::DragCursor, O::Memo, "DragCursor", K::Cursor, {}, kCrDrag},
    {P::DragKind, O::Memo, "DragKind", K::Enumeration, kDragKind, 0},
    {P::DragMode, O::Memo, "DragMode", K::Enumeration, kDragMode, 0},
    {P::Enabled, O::Memo, "Enabled", K::Boolean, kBoolean, 1},
    {P::Font, O::Memo, "Font", K::Object, {}, 0, Stored::Always, P::ParentFont, O::Font},
    {P::FontCharset, O::Font, "Charset", K::Charset, {}, DEFAULT_CHARSET, Stored::Always},
    {P::FontColor, O::Font, "Color", K::Colour, {}, clWindowText, Stored::Always},
    {P::FontHeight, O::Font, "Height", K::Integer, {}, 0, Stored::Always},
    // Kept whole as stored: narrowed to the code page or cut to 31 bytes, the face name
    // would name another font than the one chosen.
    {P::FontName, O::Font, "Name", K::Text},
    {P::FontPitch, O::Font, "Pitch", K::Enumeration, kPitch, 0},
    {P::FontSize, O::Font, "Size", K::Integer, {}, 0, Stored::Never},
    {P::FontStyle, O::Font, "Style", K::Set, kFontStyle, 0, Stored::Always},
    {P::HideSelection, O::Memo, "HideSelection", K::Boolean, kBoolean, 1},
    {P::ImeMode, O::Memo, "ImeMode", K::Enumeration, kImeMode, 3},
    {P::ImeName, O::Memo, "ImeName", K::Text8},
    {P::Lines, O::Memo, "Lines", K::Object, {}, 0, Stored::Always, P::None, O::Lines},
    {P::MaxLength, O::Memo, "MaxLength", K::Integer},
    {P::OEMConvert, O::Memo, "OEMConvert", K::Boolean, kBoolean, 0},
    {P::ParentBiDiMode, O::Memo, "ParentBiDiMode", K::Boolean, kBoolean, 1},
    {P::ParentColor, O::Memo, "ParentColor", K::Boolean, kBoolean, 0},
    {P::ParentCtl3D, O::Memo, "ParentCtl3D", K::Boolean, kBoolean, 1},
    {P::ParentFont, O::Memo, "ParentFont", K::Boolean, kBoolean, 1},
    {P::ParentShowHint, O::Memo, "ParentShowHint", K::Boolean, kBoolean, 1},
    {P::PopupMenu, O::Memo, "PopupMenu", K::Reference},
    {P::ReadOnly, O::Memo, "ReadOnly", K::Boolean, kBoolean, 0},
    {P::ScrollBars, O::Memo, "ScrollBars", K::Enumeration, kScrollBars, 0},
    {P::ShowHint, O::Memo, "ShowHint", K::Boolean, kBoolean, 0, Stored::Always,
     P::ParentShowHint},
    {P::TabOrder, O::Memo, "TabOrder", K::Integer, {}, -1},
    {P::Visible, O::Memo, "Visible", K::Boolean, kBoolean, 1},
    {P::WantReturns, O::Memo, "WantReturns", K::Boolean, kBoolean, 1},
    {P::WantTabs, O::Memo, "WantTabs", K::Boolean, kBoolean, 0},
    {P::WordWrap, O::Memo, "WordWrap", K::Boolean, kBoolean, 1},
    event(P::OnChange, "OnChange"),
    event(P::OnClick, "OnClick"),
    event(P::OnContextPopup, "OnContextPopup"),
    event(P::OnDblClick, "OnDblClick"),
    event(P::OnDragDrop, "OnDragDrop"),
    event(P::OnDragOver, "OnDragOver"),
    event(P::OnEndDock, "OnEndDock"),
    event(P::OnEndDrag, "OnEndDrag"),
    event(P::OnEnter, "OnEnter"),
    event(P::OnExit, "OnExit"),
    event(P::OnKeyDown, "OnKeyDown"),
    event(P::OnKeyPress, "OnKeyPress"),
    event(P::OnKeyUp, "OnKeyUp"),
    event(P::OnMouseDown, "OnMouseDown"),
    event(P::OnMouseMove, "OnMouseMove"),
    event(P::OnMouseUp, "OnMouseUp"),
    event(P::OnStartDock, "OnStartDock"),
    event(P::OnStartDrag, "OnStartDrag"),
}};

// Checks at compile time what propertyInfo() relies on: row i describes Prop i. A row left out
// shifts those after it, and the unfilled last element gets id 0, which is Prop::Name, so the
// check fails even when the missing row is the last one.
constexpr bool rowsInOrder()
{
    for (int i = 0; i < kPropertyCount; ++i) {
        if (int(kProperties[size_t(i)].id) != i)
            return false;
    }
    return true;
}
static_assert(rowsInOrder(), "the property table follows the order of Prop");

// The main window's design of the text box, where it differs from the class; its font is the
// designed one (platform/designedfonts.h).
struct DesignValue
{
    // The number is written for each row of kDesign; the text is written only when it is not null.
    // A row for a text or reference property therefore carries 0 as its number.
    Prop prop;
    qint32 number;
    const char *text;
};
// Properties not listed here keep the class's default, so Left and Top stay 0. ParentFont has to
// be 0 because the Font row names it in unlessTrue: while it is True, the designed font would not
// be stored. Anchors is 15, the same set that kAlignAnchors gives for alClient.
constexpr DesignValue kDesign[] = {
    {P::Width, 335, nullptr},
    {P::Height, 129, nullptr},
    {P::Align, kAlClient, nullptr},
    {P::Anchors, kAllEdges, nullptr},
    {P::ParentFont, 0, nullptr},
    {P::PopupMenu, 0, "frm_Main.PopupMenu1"},
    {P::TabOrder, 0, nullptr},
    {P::WantReturns, 0, nullptr},
    {P::WordWrap, 0, nullptr},
};

// Indexed by the Align number, so the rows must keep the order of kAlign. A control aligned to one
// side is anchored to that side and its two neighbours, but not to the opposite one: alTop gives 1
// | 2 | 4 = 7, without the bottom.
constexpr qint32 kAlignAnchors[] = {
    kAkLeft | kAkTop,                      // alNone
    kAkLeft | kAkTop | kAkRight,           // alTop
    kAkLeft | kAkRight | kAkBottom,        // alBottom
    kAkLeft | kAkTop | kAkBottom,          // alLeft
    kAkRight | kAkTop | kAkBottom,         // alRight
    kAllEdges,                             // alClient
    kAkLeft | kAkTop,                      // alCustom
};

// The prefix ends in the dot, so that propertyPath() can simply join it to the name. The text
// box's own properties take the default branch and get no prefix.
const char *ownerPrefix(Owner owner)
{
    switch (owner) {
    case Owner::Font:
        return "Font.";
    case Owner::Constraints:
        return "Constraints.";
    case Owner::Lines:
        return "Lines.";
    default:
        return "";
    }
}
} // namespace

// The span looks into the static table, so it stays valid for the whole run of the program and
// nothing is copied.
std::span<const PropertyInfo> propertyTable()
{
    return kProperties;
}

// Indexes the table directly and does no range check. The argument must be a real property:
// Prop::None is -1 and becomes a huge index once converted to size_t, so a caller following
// unlessTrue has to test for None first.
const PropertyInfo &propertyInfo(Prop prop)
{
    return kProperties[size_t(prop)];
}

// The owner's prefix is what tells equal names apart: Prop::Color gives "Color", Prop::FontColor
// gives "Font.Color".
QString propertyPath(Prop prop)
{
    const PropertyInfo &info = propertyInfo(prop);
    return QLatin1String(ownerPrefix(info.owner)) + QLatin1String(info.name);
}

qint32 anchorsForAlign(qint32 align)
{
    // A number outside the array, such as -1 or 7, gets the anchors of alNone, left and top, so
    // that it is never used as an index.
    if (align < 0 || align >= qint32(std::size(kAlignAnchors)))
        return kAkLeft | kAkTop;
    return kAlignAnchors[align];
}

TextBoxProperties TextBoxProperties::defaults()
{
    TextBoxProperties state;
    // Only numbers need setting, since a new state already has empty texts, no lines and 96 pixels
    // per inch. The object rows, such as Font, get their 0 as well, which does no harm because
    // their content lives in the rows after them.
    for (const PropertyInfo &info : kProperties)
        state.setNumber(info.id, info.defaultValue);
    return state;
}

// The order matters: the class defaults come first, the design's differences replace some of them,
// and the font is written last over the default font values.
TextBoxProperties TextBoxProperties::designed()
{
    TextBoxProperties state = defaults();
    for (const DesignValue &d : kDesign) {
        state.setNumber(d.prop, d.number);
        // A null text leaves the text as defaults() made it. PopupMenu is the row that brings one.
        if (d.text)
            state.setText(d.prop, QString::fromUtf8(d.text));
    }
    state.setFont(designedTextBoxFont());
    return state;
}

QRect TextBoxProperties::bounds() const
{
    return QRect(number(Prop::Left), number(Prop::Top), number(Prop::Width), number(Prop::Height));
}

// QRect::width() and height() count both edge pixels, so bounds() gives back an equal rectangle: a
// width of 335 goes in and comes out as 335.
void TextBoxProperties::setBounds(const QRect &rect)
{
    setNumber(Prop::Left, rect.x());
    setNumber(Prop::Top, rect.y());
    setNumber(Prop::Width, rect.width());
    setNumber(Prop::Height, rect.height());
}

// The size in points is not part of the record; the height and the pixels per inch describe it.
// The pitch is cast from its stored index, so FontPitch has to number its values in the order of
// kPitch.
FontRecord TextBoxProperties::font() const
{
    FontRecord font;
    font.name = text(Prop::FontName);
    font.height = number(Prop::FontHeight);
    font.pitch = FontPitch(number(Prop::FontPitch));
    font.style = number(Prop::FontStyle);
    font.charset = number(Prop::FontCharset);
    font.color = number(Prop::FontColor);
    font.pixelsPerInch = pixelsPerInch;
    return font;
}

// Writes the same fields that font() reads, including the pixels per inch, so the two must be
// changed together. FontSize and ParentFont stay as they were; a caller that wants the font stored
// must also have ParentFont at 0.
void TextBoxProperties::setFont(const FontRecord &font)
{
    setText(Prop::FontName, font.name);
    setNumber(Prop::FontHeight, font.height);
    setNumber(Prop::FontPitch, int(font.pitch));
    setNumber(Prop::FontStyle, font.style);
    setNumber(Prop::FontCharset, font.charset);
    setNumber(Prop::FontColor, font.color);
    pixelsPerInch = font.pixelsPerInch;
}

// Works through the references in list order, so when a property occurs twice, the later one that
// resolves or clears it decides.
void resolveReferences(TextBoxProperties &state, const QList<PendingReference> &pending,
                       const ComponentResolver &resolve)
{
    for (const PendingReference &ref : pending) {
        // Only the first dot splits the name: "A.B.C" asks for window "A" and component "B.C". A
        // name without a dot is taken as a window with an empty component.
        const qsizetype dot = ref.name.indexOf(u'.');
        const QString window = dot < 0 ? ref.name : ref.name.left(dot);
        const QString component = dot < 0 ? QString() : ref.name.mid(dot + 1);
        // Calling an empty std::function would throw, so without a resolver the default
        // ComponentLookup stands in. Its result is NoSuchWindow, which leaves the property
        // unchanged.
        const ComponentLookup found = resolve ? resolve(window, component) : ComponentLookup{};
        // The text comes from the lookup and not from the file, so the state takes on the names as
        // the resolver spells them. NoSuchWindow matches neither branch.
        if (found.result == ComponentLookup::Found)
            state.setText(ref.prop, found.name);
        else if (found.result == ComponentLookup::NoSuchComponent)
            state.setText(ref.prop, QString());
    }
}
