// The stored properties of the base control classes, as forms name them.

#include "platform/framework/control.h"
#include "platform/framework/properties.h"

#include <array>
#include <string_view>

namespace fw {

namespace {

// The cast is unchecked, so a setter that uses it may only run on a component that really is a
// TControl. That holds as long as each table below stays attached to the ClassInfo of the class
// its setters cast to; a form setter put in the TControl table would compile and then corrupt a
// plain control.
TControl& control(TComponent& c)
{
    return static_cast<TControl&>(c);
}
TWinControl& win(TComponent& c)
{
    return static_cast<TWinControl&>(c);
}
// Same precondition, one level narrower: every setter in kFormProperties goes through here, so c
// must be a TCustomForm.
TCustomForm& form(TComponent& c)
{
    return static_cast<TCustomForm&>(c);
}

// Takes a colour either as a name or as a number. The numeric range has to include negatives
// because system colours have the top bit set: clBtnFace is 0x8000000F, which reads as -2147483633
// in a signed 32-bit TColor. A plain colour such as clRed is 255.
TColor read_color(const FormValue& v)
{
    if (v.kind == FormValue::Kind::Identifier) {
        if (auto color = IdentToColor(v.text))
            return *color;
        // A name that IdentToColor doesn't know is reported as a bad value and isn't meant to fall
        // through to the numeric read.
        InvalidPropertyValue();
    }
    return static_cast<TColor>(ReadInteger(v, INT32_MIN, INT32_MAX));
}

// The position of a name is its bit number in TFontStyles, since the set that is read goes to
// SetStyle unconverted. fsBold and fsUnderline, at positions 0 and 2, must therefore give 1 + 4 =
// 5. Reordering the names, or inserting one, changes what stored forms mean.
constexpr std::array<std::string_view, 4> kFontStyles { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" };
// Here the position is the enumerator's value, because the index read is cast straight to
// TFontPitch: fpFixed is 2 in both places. kBorderStyles, kPositions and kFormStyles depend on the
// same match with their enums in control.h.
constexpr std::array<std::string_view, 3> kPitches { "fpDefault", "fpVariable", "fpFixed" };
constexpr std::array<std::string_view, 6> kBorderStyles { "bsNone", "bsSingle", "bsSizeable", "bsDialog",
    "bsToolWindow", "bsSizeToolWin" };
// Bit positions again, as for the font styles: biHelp is at position 3 and has the value 1 << 3 =
// 8.
constexpr std::array<std::string_view, 4> kBorderIcons { "biSystemMenu", "biMinimize", "biMaximize",
    "biHelp" };
constexpr std::array<std::string_view, 8> kPositions { "poDesigned", "poDefault", "poDefaultPosOnly",
    "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter" };
constexpr std::array<std::string_view, 4> kFormStyles { "fsNormal", "fsMDIChild", "fsMDIForm",
    "fsStayOnTop" };

struct CharsetName {
    std::string_view name;
    TFontCharset value;
};
// The values have gaps, so each name carries its own number instead of relying on its position.
// The order of the rows matters only if a name were repeated, as the search returns the first
// match.
constexpr CharsetName kCharsets[] = {
    { "ANSI_CHARSET", 0 },
    { "DEFAULT_CHARSET", 1 },
    { "SYMBOL_CHARSET", 2 },
    { "MAC_CHARSET", 77 },
    { "SHIFTJIS_CHARSET", 128 },
    { "HANGEUL_CHARSET", 129 },
    { "JOHAB_CHARSET", 130 },
    { "GB2312_CHARSET", 134 },
    { "CHINESEBIG5_CHARSET", 136 },
    { "GREEK_CHARSET", 161 },
    { "TURKISH_CHARSET", 162 },
    { "VIETNAMESE_CHARSET", 163 },
    { "HEBREW_CHARSET", 177 },
    { "ARABIC_CHARSET", 178 },
    { "BALTIC_CHARSET", 186 },
    { "RUSSIAN_CHARSET", 204 },
    { "THAI_CHARSET", 222 },
    { "EASTEUROPE_CHARSET", 238 },
    { "OEM_CHARSET", 255 },
};

// RUSSIAN_CHARSET and the plain number 204 give the same result. Limiting numbers to 0..255 means
// the cast to the one-byte TFontCharset can't drop bits.
TFontCharset read_charset(const FormValue& v)
{
    if (v.kind == FormValue::Kind::Identifier) {
        for (const CharsetName& c : kCharsets) {
            if (SameText(c.name, v.text))
                return c.value;
        }
        InvalidPropertyValue();
    }
    return static_cast<TFontCharset>(ReadInteger(v, 0, 255));
}

// The stored value is the name of a method, which the read context turns into a handler. The
// assignment replaces whatever handler the event had before.
void bind_event(TNotifyEvent& event, const FormValue& v, ReadContext& ctx)
{
    event = ctx.method(ReadIdent(v));
}

// Left, Top, Width and Height each call SetBounds with the other three values as they currently
// stand, so a form that stores all four passes through intermediate bounds. The dotted Font names
// are whole property names, and their setters change the control's own TFont in place.
const PropertyInfo kControlProperties[] = {
    { "Left", [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetLeft(ReadInt(v)); } },
    { "Top", [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetTop(ReadInt(v)); } },
    { "Width", [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetWidth(ReadInt(v)); } },
    { "Height", [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetHeight(ReadInt(v)); } },
    { "Caption",
        [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetCaption(ReadString(v)); } },
    { "Enabled",
        [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetEnabled(ReadBool(v)); } },
    { "Visible",
        [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetVisible(ReadBool(v)); } },
    { "Color", [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetColor(read_color(v)); } },
    { "ParentColor",
        [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetParentColor(ReadBool(v)); } },
    { "ParentFont",
        [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetParentFont(ReadBool(v)); } },
    { "Font.Name",
        [](TComponent& c, const FormValue& v, ReadContext&) { control(c).Font().SetName(ReadString(v)); } },
    { "Font.Height",
        [](TComponent& c, const FormValue& v, ReadContext&) { control(c).Font().SetHeight(ReadInt(v)); } },
    { "Font.Style",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            // The set replaces the whole style; it isn't merged with the styles already there.
            control(c).Font().SetStyle(ReadSet(v, kFontStyles));
        } },
    { "Font.Color",
        [](TComponent& c, const FormValue& v, ReadContext&) { control(c).Font().SetColor(read_color(v)); } },
    { "Font.Charset",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            control(c).Font().SetCharset(read_charset(v));
        } },
    { "Font.Pitch",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            control(c).Font().SetPitch(static_cast<TFontPitch>(ReadEnum(v, kPitches)));
        } },
    { "Tag", [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetTag(ReadInt(v)); } },
    { "Hint", [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetHint(ReadString(v)); } },
    { "ShowHint",
        [](TComponent& c, const FormValue& v, ReadContext&) { control(c).SetShowHint(ReadBool(v)); } },
    { "PopupMenu",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) {
            // The menu is set through a callback, so the context can supply it once the named
            // component is available. The lambda captures the pointer by value, which stays usable
            // after this setter returns, but the control itself must still exist when the callback
            // runs.
            TControl* self = &control(c);
            ctx.reference(ReadIdent(v), [self](TComponent* menu) { self->SetPopupMenu(menu); });
        } },
    { "OnClick",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) { bind_event(control(c).OnClick, v, ctx); } },
};

const PropertyInfo kWinControlProperties[] = {
    { "TabOrder", [](TComponent& c, const FormValue& v, ReadContext&) { win(c).SetTabOrder(ReadInt(v)); } },
    { "TabStop", [](TComponent& c, const FormValue& v, ReadContext&) { win(c).SetTabStop(ReadBool(v)); } },
};

// ClientWidth and ClientHeight give the size inside the frame, whereas the inherited Width and
// Height include it.
const PropertyInfo kFormProperties[] = {
    { "ClientWidth",
        [](TComponent& c, const FormValue& v, ReadContext&) { form(c).SetClientWidth(ReadInt(v)); } },
    { "ClientHeight",
        [](TComponent& c, const FormValue& v, ReadContext&) { form(c).SetClientHeight(ReadInt(v)); } },
    { "BorderStyle",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            form(c).SetBorderStyle(static_cast<TFormBorderStyle>(ReadEnum(v, kBorderStyles)));
        } },
    { "BorderIcons",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            // Replaces the default of system menu, minimise and maximise (1 + 2 + 4 = 7), so an
            // icon left out of the stored set is turned off.
            form(c).SetBorderIcons(ReadSet(v, kBorderIcons));
        } },
    { "Position",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            // poScreenCenter is at position 4 in kPositions and is also enumerator 4 of TPosition.
            form(c).SetPosition(static_cast<TPosition>(ReadEnum(v, kPositions)));
        } },
    { "FormStyle",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            form(c).SetFormStyle(static_cast<TFormStyle>(ReadEnum(v, kFormStyles)));
        } },
    { "Scaled", [](TComponent& c, const FormValue& v, ReadContext&) { form(c).SetScaled(ReadBool(v)); } },
    { "PixelsPerInch",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            // The lower bound of 1 keeps a zero or negative DPI from being stored, and the value
            // fits an int whatever is accepted.
            form(c).SetPixelsPerInch(static_cast<int>(ReadInteger(v, 1, 10000)));
        } },
    { "TextHeight",
        [](TComponent& c, const FormValue& v, ReadContext&) { form(c).SetTextHeight(ReadInt(v)); } },
    { "KeyPreview",
        [](TComponent& c, const FormValue& v, ReadContext&) { form(c).SetKeyPreview(ReadBool(v)); } },
    { "OldCreateOrder",
        [](TComponent& c, const FormValue& v, ReadContext&) { form(c).SetOldCreateOrder(ReadBool(v)); } },
    { "AutoScroll",
        [](TComponent& c, const FormValue& v, ReadContext&) { form(c).SetAutoScroll(ReadBool(v)); } },
    { "OnCreate",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) { bind_event(form(c).OnCreate, v, ctx); } },
    { "OnDestroy",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) { bind_event(form(c).OnDestroy, v, ctx); } },
    { "OnShow",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) { bind_event(form(c).OnShow, v, ctx); } },
    { "OnHide",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) { bind_event(form(c).OnHide, v, ctx); } },
    { "OnActivate",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) { bind_event(form(c).OnActivate, v, ctx); } },
    { "OnDeactivate",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) {
            bind_event(form(c).OnDeactivate, v, ctx);
        } },
};

} // namespace

// The ClassInfo is built on the first call and shared afterwards. Calling the base's StaticClass
// in the initialiser builds the base's record first, so the link to it is valid whichever class is
// asked for first.
const ClassInfo& TControl::StaticClass()
{
    static const ClassInfo info { "TControl", &TComponent::StaticClass(), nullptr, kControlProperties };
    return info;
}

const ClassInfo& TWinControl::StaticClass()
{
    static const ClassInfo info { "TWinControl", &TControl::StaticClass(), nullptr, kWinControlProperties };
    return info;
}

const ClassInfo& TCustomForm::StaticClass()
{
    static const ClassInfo info { "TCustomForm", &TWinControl::StaticClass(), nullptr, kFormProperties };
    return info;
}

// TForm adds no properties of its own. Its stored properties come from the tables up the chain:
// TCustomForm, TWinControl, TControl and then TComponent.
const ClassInfo& TForm::StaticClass()
{
    static const ClassInfo info { "TForm", &TCustomForm::StaticClass(), nullptr, {} };
    return info;
}

} // namespace fw
