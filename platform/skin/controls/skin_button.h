#pragma once

// TSeSkinButton: a push button with an optional glyph. Setting Kind (other than bkCustom) makes the
// button that kind's: Default becomes True for bkOK and bkYes and False otherwise, the kind's
// caption is taken only while the caption is empty, ModalResult becomes the kind's, and the glyph
// becomes the kind's stock glyph from the program's bitmap resources (SEBTN_OK, SEBTN_CANCEL, ...)
// with NumGlyphs 2. Cancel True sets ModalResult to 2. Cancel plays no other part here.
//
// The glyph is kept as the bitmap file it was given (Glyph.Data stores a 32-bit little-endian length
// and then the file). Drawing: a plain face until buttons get their look.

#include "platform/framework/control.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace skin {

class TSeSkinEngine;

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

    void Paint(gfx::Canvas&) override;

private:
    bool m_default = false;
    bool m_cancel = false;
    TBitBtnKind m_kind = TBitBtnKind::bkCustom;
    fw::TModalResult m_modal_result = fw::mrNone;
    std::vector<std::uint8_t> m_glyph;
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
