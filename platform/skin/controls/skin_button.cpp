/*
 * Implements a push button that is loaded from form properties, tracks mouse, keyboard and focus,
 * and paints itself with a skin or with a built-in face. The property table feeds the setters,
 * which store a value and ask for a redraw where the look depends on it. Input handlers keep the
 * press, hover and focus flags, and State() reduces the button's condition to one value that both
 * painting paths use. A completed press or an accepted dialog key ends in Click(), which hands the
 * modal result to the form before the inherited click runs. PlaceContent() does the layout for
 * painting and for GlyphRect(), so the two agree.
 */
#include "platform/skin/controls/skin_button.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/reader/resources.h"
#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_paint.h"
#include "platform/skin/controls/skin_properties.h"

#include <algorithm>
#include <array>

namespace skin {

namespace {

// The position of the name read is cast straight to TBitBtnKind, so this order must stay that of
// the enumeration and of kKindInfo.
constexpr std::array<std::string_view, 11> kKinds { "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo",
    "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll" };

struct KindInfo {
    const char* caption;
    fw::TModalResult modal_result;
    const char* resource;
};
// By TBitBtnKind, bkCustom first.
constexpr KindInfo kKindInfo[] = {
    { "", fw::mrNone, nullptr },
    { "OK", 1, "SEBTN_OK" },
    { "Cancel", 2, "SEBTN_CANCEL" },
    { "&Help", 0, "SEBTN_HELP" },
    { "&Yes", 6, "SEBTN_YES" },
    { "&No", 7, "SEBTN_NO" },
    { "&Close", 0, "SEBTN_CLOSE" },
    { "Abort", 3, "SEBTN_ABORT" },
    { "&Retry", 4, "SEBTN_RETRY" },
    { "&Ignore", 5, "SEBTN_IGNORE" },
    { "&All", 8, "SEBTN_ALL" },
};

// The cast is unchecked. It holds because the table below is attached to this class's own
// ClassInfo, so its readers are meant for no other kind of component.
TSeSkinButton& button(fw::TComponent& c)
{
    return static_cast<TSeSkinButton&>(c);
}

const fw::PropertyInfo kButtonProperties[] = {
    { "Default",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetDefault(fw::ReadBool(v));
        } },
    { "Cancel",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetCancel(fw::ReadBool(v));
        } },
    { "Kind",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetKind(static_cast<TBitBtnKind>(fw::ReadEnum(v, kKinds)));
        } },
    { "ModalResult",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetModalResult(read_range(v, -65536, 65535));
        } },
    { "Glyph.Data",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetGlyphData(read_binary(v));
        } },
    { "NumGlyphs",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetNumGlyphs(read_range(v, 1, 4));
        } },
    { "ShowCaption",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetShowCaption(fw::ReadBool(v));
        } },
    { "ShowGlyph",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetShowGlyph(fw::ReadBool(v));
        } },
    { "BlackAndWhiteGlyph",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetBlackAndWhiteGlyph(fw::ReadBool(v));
        } },
    { "Transparent",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetTransparent(fw::ReadBool(v));
        } },
    { "Blend",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetBlend(fw::ReadBool(v));
        } },
    { "BlendValue",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetBlendValue(read_range(v, 0, 255));
        } },
    { "SkinEngine",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext& ctx) {
            TSeSkinButton* self = &button(c);
            // The callback captures the pointer by value, so it does not depend on this reader's
            // locals and needs only the button itself to be alive when it runs.
            link_reference<TSeSkinEngine>(v, ctx, [self](TSeSkinEngine* e) { self->SetSkinEngine(e); });
        } },
    { "SkinObject",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            button(c).SetSkinObject(fw::ReadString(v));
        } },
};

} // namespace

const fw::ClassInfo& TSeSkinButton::StaticClass()
{
    static const fw::ClassInfo info { "TSeSkinButton", &fw::TWinControl::StaticClass(),
        [](fw::TComponent* owner) -> fw::TComponent* { return new TSeSkinButton(owner); },
        kButtonProperties };
    return info;
}

TSeSkinButton::TSeSkinButton(fw::TComponent* AOwner)
    : fw::TWinControl(AOwner)
{
    SetTabStop(true);
}

void TSeSkinButton::SetDefault(bool value)
{
    set_and_redraw(*this, m_default, value);
}

// Turning this on also stores mrCancel, the value that DialogKeyTaken tests for Escape. Turning it
// off leaves the modal result as it is.
void TSeSkinButton::SetCancel(bool value)
{
    m_cancel = value;
    if (value)
        m_modal_result = fw::mrCancel;
}

// A stock kind overwrites the default flag, modal result, glyph and glyph count, but fills in the
// caption only when it is empty; whichever of these is set later wins. For example, bkYes makes
// the button the default, with result 6 and the caption "&Yes". bkCustom records the kind and
// changes nothing else.
void TSeSkinButton::SetKind(TBitBtnKind kind)
{
    const KindInfo& info = kKindInfo[static_cast<int>(kind)];
    if (kind != TBitBtnKind::bkCustom) {
        // The stock glyph first: a missing resource leaves the button as it was.
        auto glyph = fw::RequireResource(info.resource);
        SetDefault(kind == TBitBtnKind::bkOK || kind == TBitBtnKind::bkYes);
        if (Caption().empty())
            SetCaption(info.caption);
        m_modal_result = info.modal_result;
        SetGlyph(glyph);
        // Stock bitmaps are treated as two cells side by side; PaintContent takes the second for
        // the disabled state.
        SetNumGlyphs(2);
    }
    m_kind = kind;
}

void TSeSkinButton::SetGlyph(std::span<const std::uint8_t> bitmap_file)
{
    // Decoding goes into a local image, so a bad bitmap throws before either member changes and
    // the old glyph stays. Empty input skips decoding and clears the glyph. The file bytes and the
    // decoded image are replaced together and must stay in step.
    gfx::Image image;
    if (!bitmap_file.empty()) {
        try {
            image = gfx::decode_bmp(bitmap_file);
        } catch (const sys::Exception& e) {
            throw fw::EReadError("Invalid glyph: " + e.Message());
        }
    }
    m_glyph.assign(bitmap_file.begin(), bitmap_file.end());
    m_glyph_image = std::move(image);
    Invalidate();
}

void TSeSkinButton::SetGlyphData(std::span<const std::uint8_t> data)
{
    if (data.empty()) {
        SetGlyph({});
        return;
    }
    if (data.size() < 4)
        throw fw::EReadError("Glyph data ends inside its length");
    // The length is little-endian: bytes 36 01 00 00 (hex) mean 310, so the whole block must be
    // 314 bytes long. The top byte is widened before its shift, since shifting it by 24 as an int
    // could run into the sign bit.
    std::size_t length = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::size_t>(data[3]) << 24;
    if (length != data.size() - 4)
        throw fw::EReadError("Glyph data of " + std::to_string(data.size() - 4) + " bytes says it has "
            + std::to_string(length));
    auto file = data.subspan(4);
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        throw fw::EReadError("Glyph data is not a bitmap file");
    SetGlyph(file);
}

void TSeSkinButton::SetNumGlyphs(int count)
{
    // PlaceContent divides the bitmap's width by this count, so zero must never be stored.
    if (count < 1 || count > 4)
        fw::InvalidPropertyValue();
    if (count == m_num_glyphs)
        return;
    m_num_glyphs = count;
    Invalidate();
}

void TSeSkinButton::SetShowCaption(bool value)
{
    set_and_redraw(*this, m_show_caption, value);
}

void TSeSkinButton::SetShowGlyph(bool value)
{
    set_and_redraw(*this, m_show_glyph, value);
}

void TSeSkinButton::SetBlackAndWhiteGlyph(bool value)
{
    set_and_redraw(*this, m_black_and_white_glyph, value);
}

void TSeSkinButton::SetTransparent(bool value)
{
    set_and_redraw(*this, m_transparent, value);
}

void TSeSkinButton::SetBlend(bool value)
{
    set_and_redraw(*this, m_blend, value);
}

void TSeSkinButton::SetBlendValue(int value)
{
    set_blend_value(*this, m_blend_value, value);
}

void TSeSkinButton::SetSkinEngine(TSeSkinEngine* engine)
{
    set_and_redraw(*this, m_skin_engine, engine);
}

void TSeSkinButton::SetSkinObject(const std::string& name)
{
    set_and_redraw(*this, m_skin_object, name);
}

// The order of the tests is the priority: a disabled button shows as Disabled whatever else holds,
// a press hides the hover, and the hover hides the focus.
ButtonState TSeSkinButton::State() const
{
    if (!Enabled())
        return ButtonState::Disabled;
    if (Pressed())
        return ButtonState::Pressed;
    if (m_hot)
        return ButtonState::Hot;
    if (Focused() || ActiveDefault())
        return ButtonState::Focused;
    return ButtonState::Normal;
}

void TSeSkinButton::Click()
{
    // Set before the inherited Click, so code run from there finds the form's result in place and
    // can still change it.
    if (fw::TCustomForm* form = ParentForm())
        form->SetModalResult(m_modal_result);
    fw::TWinControl::Click();
}

// Every press ends before the click runs: a handler may run a loop of its own for a long time.
void TSeSkinButton::ReleaseStates()
{
    // Tested before the flags are cleared, so a button with no press under way is not redrawn. The
    // hover flag is left alone, since the pointer may still be over the button.
    if (m_mouse_down || m_space_down)
        Invalidate();
    m_mouse_down = false;
    m_mouse_inside = false;
    m_space_down = false;
}

void TSeSkinButton::MouseDown(desktop::MouseButton button, fw::TShiftState, fw::Point)
{
    if (button != desktop::MouseButton::Left || !Enabled())
        return;
    m_mouse_down = true;
    m_mouse_inside = true;
    Invalidate();
}

void TSeSkinButton::MouseMove(fw::TShiftState, fw::Point p)
{
    if (!m_mouse_down)
        return;
    bool inside = ClientRect().contains(p);
    // Only crossing the edge changes the look, so moves that stay on one side cause no redraw.
    if (inside == m_mouse_inside)
        return;
    m_mouse_inside = inside;
    Invalidate();
}

void TSeSkinButton::MouseUp(desktop::MouseButton button, fw::TShiftState, fw::Point p)
{
    if (button != desktop::MouseButton::Left || !m_mouse_down)
        return;
    // Letting go outside the button abandons the press: the flags are cleared but no click
    // follows. Click comes last, and nothing of the button is touched after it.
    bool click = ClientRect().contains(p) && Enabled();
    ReleaseStates();
    if (click)
        Click();
}

void TSeSkinButton::MouseEnter()
{
    if (m_hot)
        return;
    m_hot = true;
    Invalidate();
}

void TSeSkinButton::MouseLeave()
{
    if (!m_hot)
        return;
    m_hot = false;
    Invalidate();
}

void TSeSkinButton::CancelMode()
{
    // Ends the press without a click. A mouse or key release that arrives later finds its flag
    // cleared and is ignored.
    ReleaseStates();
}

void TSeSkinButton::KeyDown(desktop::Key& key, fw::TShiftState shift)
{
    // With Alt held the key is left as it came, so Alt+Space remains available to others; Shift
    // and Control do not prevent a press.
    if (key != desktop::Key::Space || (shift & desktop::kAlt) || !Enabled())
        return;
    // A held key sends repeated key-downs. Only the first starts the press and redraws, but each
    // is consumed below.
    if (!m_space_down) {
        m_space_down = true;
        Invalidate();
    }
    key = desktop::Key::None;
}

void TSeSkinButton::KeyUp(desktop::Key& key, fw::TShiftState)
{
    // Without a key-down taken here, as when focus arrives with the space bar already held, the
    // release does not click.
    if (key != desktop::Key::Space || !m_space_down)
        return;
    key = desktop::Key::None;
    ReleaseStates();
    if (Enabled())
        Click();
}

void TSeSkinButton::DoExit()
{
    // Losing the focus drops a space-bar press, so its release no longer clicks; a mouse press is
    // not affected.
    m_space_down = false;
    Invalidate();
}

void TSeSkinButton::FocusChanged(fw::TWinControl* focused)
{
    bool counts = focused == this;
    // True for any button of this class, not just this one; a null focus gives false. When focus
    // moves between two other buttons, both values stay the same for this one and it is not
    // redrawn.
    bool on_button = dynamic_cast<TSeSkinButton*>(focused) != nullptr;
    if (counts == m_counts_focused && on_button == m_focus_on_button)
        return;
    m_counts_focused = counts;
    m_focus_on_button = on_button;
    Invalidate();
}

bool TSeSkinButton::DialogKeyTaken(desktop::Key key, fw::TShiftState shift)
{
    // Return goes to the button that counts as focused or is the active default. Escape goes by
    // the stored modal result, whichever setter put it there, and not by the Cancel flag. Either
    // key is declined when Shift, Control or Alt is held or the button cannot take the focus.
    bool wanted = (key == desktop::Key::Return && (m_counts_focused || ActiveDefault()))
        || (key == desktop::Key::Escape && m_modal_result == fw::mrCancel);
    if (!wanted || (shift & (desktop::kShift | desktop::kControl | desktop::kAlt)) || !CanFocus())
        return false;
    Click();
    return true;
}

void TSeSkinButton::EnabledChanged()
{
    if (!Enabled()) {
        // A press under way is dropped and the mouse let go, so enabling the button again does not
        // resume it and the pending release does not click.
        ReleaseStates();
        if (MouseCapture())
            SetMouseCapture(false);
    }
    fw::TWinControl::EnabledChanged();
}

namespace {

// The disabled image's pale greys: the glyph's own shades, lightened toward white.
std::uint32_t pale_grey(std::uint32_t argb)
{
    int r = static_cast<int>(argb >> 16 & 0xFF), g = static_cast<int>(argb >> 8 & 0xFF),
        b = static_cast<int>(argb & 0xFF);
    // The weights add up to 100, so the luminance stays within 0 to 255.
    int lum = (r * 30 + g * 59 + b * 11) / 100;
    // Maps 0 to 255 onto 96 to 255: black becomes 96, a grey of 128 becomes 96 + 79 = 175, and
    // white stays 255. Alpha is carried over unchanged.
    auto v = static_cast<std::uint32_t>(96 + lum * 159 / 255);
    return (argb & 0xFF000000u) | v << 16 | v << 8 | v;
}

} // namespace

void TSeSkinButton::PaintFace(gfx::Canvas& canvas, fw::Rect r, ButtonState state)
{
    using fw::ColorToRGB;
    gfx::Color ground
        = state == ButtonState::Hot ? gfx::Color::from_rgb(224, 221, 214) : ColorToRGB(fw::clBtnFace);
    canvas.fill_rect(r, ground);
    if (state == ButtonState::Pressed) {
        canvas.frame_rect(r, ColorToRGB(fw::cl3DDkShadow));
        canvas.frame_rect({ r.x + 1, r.y + 1, r.width - 2, r.height - 2 }, ColorToRGB(fw::clBtnShadow));
        return;
    }
    if (state == ButtonState::Focused) {
        canvas.frame_rect(r, ColorToRGB(fw::cl3DDkShadow));
        // The rectangle shrinks by one pixel on each side so that the bevels below fall inside the
        // focus frame and do not overwrite it.
        r = { r.x + 1, r.y + 1, r.width - 2, r.height - 2 };
    }
    canvas.bevel(r, ColorToRGB(fw::clBtnHighlight), ColorToRGB(fw::cl3DDkShadow));
    // The light edge is drawn in the ground colour and so does not show; only the inner shadow at
    // the bottom and right does. Using ground rather than clBtnFace keeps this true for the hot
    // state.
    canvas.bevel({ r.x + 1, r.y + 1, r.width - 2, r.height - 2 }, ground, ColorToRGB(fw::clBtnShadow));
}

// Centres the glyph cell, spacing and caption as one group, and each part vertically on its own.
// In a 75 x 25 button, an 18 x 18 cell, spacing 4 and a 20 x 13 caption total 42, so the glyph
// lands at (16, 3) and the caption at (38, 6). A press moves both by one pixel right and down. A
// group wider than the button overhangs it on both sides.
TSeSkinButton::ContentPlaces TSeSkinButton::PlaceContent(
    fw::Rect r, ButtonState state, const gfx::Font& font) const
{
    bool glyph = m_show_glyph && !m_glyph_image.empty();
    bool caption = m_show_caption && !Caption().empty();
    // The image is a strip of equal cells. A strip narrower than its cell count gives width 0,
    // which takes no spacing and is not drawn.
    int glyph_w = glyph ? m_glyph_image.width() / m_num_glyphs : 0;
    int glyph_h = glyph ? m_glyph_image.height() : 0;
    gfx::TextExtent text = caption ? font.measure(Caption()) : gfx::TextExtent {};
    int total = glyph_w + text.width + (glyph_w > 0 && caption ? m_spacing : 0);
    int shift = state == ButtonState::Pressed ? 1 : 0;
    int x = r.x + (r.width - total) / 2 + shift;
    ContentPlaces places;
    places.glyph = { x, r.y + (r.height - glyph_h) / 2 + shift, glyph_w, glyph_h };
    if (glyph_w > 0)
        x += glyph_w + m_spacing;
    places.caption = { x, r.y + (r.height - text.height) / 2 + shift };
    return places;
}

fw::Rect TSeSkinButton::GlyphRect() const
{
    // Picks the font in the same way as Paint, since the caption's width decides where the glyph
    // goes.
    const ButtonSkin* look = button_skin(m_skin_engine, m_skin_object);
    return PlaceContent({ 0, 0, Width(), Height() }, State(), look ? look->Font() : Font().Handle()).glyph;
}

void TSeSkinButton::PaintContent(
    gfx::Canvas& canvas, fw::Rect r, ButtonState state, const gfx::Font& font, gfx::Color colour)
{
    ContentPlaces places = PlaceContent(r, state, font);
    fw::Rect g = places.glyph;
    if (!g.empty()) {
        bool disabled = state == ButtonState::Disabled;
        bool pressed = state == ButtonState::Pressed;
        // Disabled takes cell 1, or cell 0 when there is only one. Pressed takes cell 2 when there
        // are three or four, otherwise cell 0. Every other state uses cell 0.
        int index = disabled ? std::min(1, m_num_glyphs - 1) : (pressed && m_num_glyphs >= 3 ? 2 : 0);
        fw::Rect source { index * g.width, 0, g.width, g.height };
        // The bottom-left pixel of the whole strip, thus of its first cell, gives the transparent
        // colour for every cell. Its own alpha is dropped, because the keyed drawing compares
        // opaque pixels by rgb.
        gfx::Color transparent { m_glyph_image.pixel(0, g.height - 1) & 0xFFFFFFu, 0xFF };
        if (disabled) {
            // Works on a copy, so the glyph has its own colours again once the button is enabled.
            gfx::Image pale = m_glyph_image.sub_image(source);
            for (int py = 0; py < g.height; ++py) {
                for (int px = 0; px < g.width; ++px) {
                    std::uint32_t p = pale.pixel(px, py);
                    // Background pixels must keep the exact key colour or they would be drawn: a
                    // black key turned pale would become 0x606060 and show as a solid block.
                    if ((p & 0xFFFFFFu) != transparent.rgb)
                        pale.set_pixel(px, py, pale_grey(p));
                }
            }
            canvas.draw_image_keyed(pale, { 0, 0, g.width, g.height }, g.origin(), transparent);
        } else {
            canvas.draw_image_keyed(m_glyph_image, source, g.origin(), transparent);
        }
    }
    if (m_show_caption && !Caption().empty())
        canvas.text(font, places.caption, Caption(), colour);
}

void TSeSkinButton::Paint(gfx::Canvas& canvas)
{
    fw::Rect r { 0, 0, Width(), Height() };
    ButtonState state = State();
    // With no skin found the pointer is null and the built-in face below is used. In both cases
    // the face is painted first, since it would cover the content.
    if (const ButtonSkin* look = button_skin(m_skin_engine, m_skin_object)) {
        // The skin's face, and the caption in the skin's font and state colour.
        look->PaintFace(canvas, r, state);
        PaintContent(canvas, r, state, look->Font(), look->TextColor(state));
        return;
    }
    PaintFace(canvas, r, state);
    // Without a skin, only the disabled state overrides the font's own colour.
    fw::TColor text = state == ButtonState::Disabled ? fw::clGrayText : Font().Color();
    PaintContent(canvas, r, state, Font().Handle(), fw::ColorToRGB(text));
}

} // namespace skin
