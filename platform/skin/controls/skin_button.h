#pragma once

// TSeSkinButton: a push button with an optional glyph. Setting Kind (other than bkCustom) makes the
// button that kind's: Default becomes True for bkOK and bkYes and False otherwise, the kind's
// caption is taken only while the caption is empty, ModalResult becomes the kind's, and the glyph
// becomes the kind's stock glyph from the program's bitmap resources (SEBTN_OK, SEBTN_CANCEL, ...)
// with NumGlyphs 2. Cancel True sets ModalResult to 2. Cancel plays no other part here.
//
// The glyph is kept as the bitmap file it was given (Glyph.Data stores a 32-bit little-endian length
// and then the file). It is a strip of NumGlyphs images side by side: the first drawn while
// enabled, the second (in pale greys) while disabled; the colour of the strip's bottom-left pixel is
// transparent. Glyph and caption are centred together, Spacing pixels apart, and drawn one pixel
// right and down while the button is pressed.
//
// Input: a left press captures the mouse and shows the button pressed while the pointer is over
// it; the release over it clicks. Space pressed and released while focused clicks. Return and
// Escape, offered by the form: the button takes Return while it counts as focused or is the active
// default, Escape while its ModalResult is 2, neither with Shift, Ctrl or Alt held nor when it
// cannot take the focus. A button counts as focused from the moment it gets the focus until the
// focus moves to another control (a disabled button loses the keyboard focus but still counts);
// it is the active default while Default is set and the last move of the focus went to a control
// that is not a button. A click copies ModalResult into the form's, then runs OnClick.

#include "platform/framework/control.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace skin {

class TSeSkinEngine;
enum class ButtonState; // the faces of a button, defined with the skinned drawing

enum class TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

class TSeSkinButton : public fw::TWinControl {
public:
    explicit TSeSkinButton(fw::TComponent* AOwner);

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }

    bool Default() const { return m_default; }
    void SetDefault(bool);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool);
    TBitBtnKind Kind() const { return m_kind; }
    void SetKind(TBitBtnKind);
    fw::TModalResult ModalResult() const { return m_modal_result; }
    void SetModalResult(fw::TModalResult result) { m_modal_result = result; }

    // The glyph's bitmap file; empty without a glyph.
    std::span<const std::uint8_t> Glyph() const { return m_glyph; }
    void SetGlyph(std::span<const std::uint8_t> bitmap_file);
    // Glyph.Data as a form stores it; a length that does not match the data is an invalid value.
    void SetGlyphData(std::span<const std::uint8_t>);
    int NumGlyphs() const { return m_num_glyphs; }
    void SetNumGlyphs(int); // 1 to 4

    bool ShowCaption() const { return m_show_caption; }
    void SetShowCaption(bool);
    bool ShowGlyph() const { return m_show_glyph; }
    void SetShowGlyph(bool);
    bool BlackAndWhiteGlyph() const { return m_black_and_white_glyph; }
    void SetBlackAndWhiteGlyph(bool);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool);
    bool Blend() const { return m_blend; }
    void SetBlend(bool);
    int BlendValue() const { return m_blend_value; }
    void SetBlendValue(int); // 0 to 255
    int Spacing() const { return m_spacing; }

    TSeSkinEngine* SkinEngine() const { return m_skin_engine; }
    void SetSkinEngine(TSeSkinEngine*);
    const std::string& SkinObject() const { return m_skin_object; }
    void SetSkinObject(const std::string&);

    // The look to draw: Disabled, Pressed, Hot (the mouse over it), Focused (the keyboard focus, or
    // the active default), else Normal.
    ButtonState State() const;
    // Where the glyph's image is drawn in the state shown now (empty without a glyph).
    fw::Rect GlyphRect() const;
    // Whether the button counts as focused for Return, and whether it is the active default.
    bool CountsAsFocused() const { return m_counts_focused; }
    bool ActiveDefault() const { return m_default && !m_focus_on_button; }
    bool Pressed() const { return (m_mouse_down && m_mouse_inside) || m_space_down; }

    void Click() override;
    void Paint(gfx::Canvas&) override;

    void MouseDown(desktop::MouseButton, fw::TShiftState, fw::Point) override;
    void MouseMove(fw::TShiftState, fw::Point) override;
    void MouseUp(desktop::MouseButton, fw::TShiftState, fw::Point) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void CancelMode() override;
    void KeyDown(desktop::Key& key, fw::TShiftState) override;
    void KeyUp(desktop::Key& key, fw::TShiftState) override;
    void DoExit() override;
    void FocusChanged(fw::TWinControl* focused) override;
    bool DialogKeyTaken(desktop::Key, fw::TShiftState) override;

protected:
    void EnabledChanged() override;

private:
    // The plain face of a state; a skinned face takes its place when the engine has a skin.
    void PaintFace(gfx::Canvas&, fw::Rect, ButtonState);
    // Glyph and caption over the face, in the given caption font and colour.
    void PaintContent(gfx::Canvas&, fw::Rect, ButtonState, const gfx::Font&, gfx::Color);
    // Glyph and caption centred together in the rectangle, Spacing apart, one pixel right and down
    // while pressed: the glyph's place and the caption's top-left corner.
    struct ContentPlaces {
        fw::Rect glyph;
        fw::Point caption;
    };
    ContentPlaces PlaceContent(fw::Rect, ButtonState, const gfx::Font&) const;
    void ReleaseStates();

    bool m_default = false;
    bool m_cancel = false;
    TBitBtnKind m_kind = TBitBtnKind::bkCustom;
    fw::TModalResult m_modal_result = fw::mrNone;
    std::vector<std::uint8_t> m_glyph;
    gfx::Image m_glyph_image; // the decoded strip
    bool m_mouse_down = false; // a left press is being tracked
    bool m_mouse_inside = false; // the pointer is over the button during that press
    bool m_space_down = false;
    bool m_hot = false;
    bool m_counts_focused = false;
    bool m_focus_on_button = false; // the last move of the focus went to a button
    int m_num_glyphs = 1;
    bool m_show_caption = true;
    bool m_show_glyph = true;
    bool m_black_and_white_glyph = false;
    bool m_transparent = true;
    bool m_blend = false;
    int m_blend_value = 150;
    int m_spacing = 4;
    TSeSkinEngine* m_skin_engine = nullptr;
    std::string m_skin_object = "Button";
};

} // namespace skin
