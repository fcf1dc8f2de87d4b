#pragma once

#include "platform/fontrecord.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <span>

// The text box's published properties in the order the stream visits them, with the
// entries of its nested objects (Font, Constraints) after the object that holds them.
enum class Prop : int {
    Name, Tag, Left, Top, Width, Height, Cursor, Hint, HelpType, HelpKeyword, HelpContext,
    TabStop, Align, Alignment, Anchors, BevelEdges, BevelInner, BevelKind, BevelOuter,
    BiDiMode, BorderStyle, Color,
    Constraints, ConstraintsMaxHeight, ConstraintsMaxWidth, ConstraintsMinHeight,
    ConstraintsMinWidth,
    Ctl3D, DragCursor, DragKind, DragMode, Enabled,
    Font, FontCharset, FontColor, FontHeight, FontName, FontPitch, FontSize, FontStyle,
    HideSelection, ImeMode, ImeName, Lines, MaxLength, OEMConvert, ParentBiDiMode,
    ParentColor, ParentCtl3D, ParentFont, ParentShowHint, PopupMenu, ReadOnly, ScrollBars,
    ShowHint, TabOrder, Visible, WantReturns, WantTabs, WordWrap,
    OnChange, OnClick, OnContextPopup, OnDblClick, OnDragDrop, OnDragOver, OnEndDock,
    OnEndDrag, OnEnter, OnExit, OnKeyDown, OnKeyPress, OnKeyUp, OnMouseDown, OnMouseMove,
    OnMouseUp, OnStartDock, OnStartDrag,
    Count,
    None = -1
};
constexpr int kPropertyCount = int(Prop::Count);

// The objects a property path walks through.
enum class Owner { Memo, Font, Constraints, Lines, None };

enum class PropertyKind {
    Integer,
    Boolean,     // the enumeration False, True
    Enumeration, // held as the index of its name
    Set,         // held as a mask of bit numbers
    Text,
    Text8,       // 8-bit text in the system code page
    Colour,      // integer or colour identifier
    Cursor,      // integer or cursor identifier
    Charset,     // integer or character-set identifier
    Reference,   // component reference, held as "Window.Component"; empty is nil
    Event,       // the text box has no handlers to store
    ComponentName,
    Object,      // a nested object: its entries follow it
};

enum class Stored {
    Always,
    IfNotDefault,
    Never,
    Anchors, // neither the set Align implies nor [akLeft, akTop]
};

struct PropertyInfo
{
    Prop id;
    Owner owner;
    const char *name;
    PropertyKind kind;
    std::span<const char *const> names = {}; // enumeration values or set members
    qint32 defaultValue = 0;                 // a text's default is empty
    Stored stored = Stored::IfNotDefault;
    Prop unlessTrue = Prop::None;            // not stored while this boolean is True
    Owner object = Owner::None;              // where an Object property leads
};

std::span<const PropertyInfo> propertyTable();
const PropertyInfo &propertyInfo(Prop prop);
QString propertyPath(Prop prop); // "Left", "Font.Color"
// The anchors that an alignment implies, as a set mask.
qint32 anchorsForAlign(qint32 align);

struct PropertyValue
{
    qint32 number = 0;
    QString text;
    bool operator==(const PropertyValue &) const = default;
};

// Everything the text state file can hold about the text box: its published properties'
// values and its lines. The text box itself acts on the bounds, the font and the lines; the
// rest is kept so that a value a file set is written back.
struct TextBoxProperties
{
    std::array<PropertyValue, kPropertyCount> values;
    QStringList lines;     // a last empty line is not counted
    int pixelsPerInch = 96; // turns Font.Size into a height

    static TextBoxProperties defaults(); // the class's defaults
    static TextBoxProperties designed(); // as the main window's design sets the text box

    qint32 number(Prop prop) const { return values[size_t(prop)].number; }
    void setNumber(Prop prop, qint32 value) { values[size_t(prop)].number = value; }
    bool flag(Prop prop) const { return number(prop) != 0; }
    const QString &text(Prop prop) const { return values[size_t(prop)].text; }
    void setText(Prop prop, const QString &value) { values[size_t(prop)].text = value; }

    QRect bounds() const;
    void setBounds(const QRect &rect);
    FontRecord font() const;
    void setFont(const FontRecord &font);

    bool operator==(const TextBoxProperties &) const = default;
};

// A component reference resolved among the application's top-level windows.
struct ComponentLookup
{
    enum Result { NoSuchWindow, NoSuchComponent, Found };
    Result result = NoSuchWindow;
    QString name; // when found: "Window.Component" as the two are spelt
};
using ComponentResolver =
    std::function<ComponentLookup(const QString &window, const QString &component)>;

// A reference that reading collected, resolved once the whole entry has been read.
struct PendingReference
{
    Prop prop;
    QString name;
};

// The part before the first "." names the window, the rest its component: found, the
// property refers to it; the window without it, the property is cleared; no such window,
// the property keeps its value.
void resolveReferences(TextBoxProperties &state, const QList<PendingReference> &pending,
                       const ComponentResolver &resolve);
