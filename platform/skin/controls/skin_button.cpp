#include "platform/skin/controls/skin_button.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/reader/resources.h"
#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_properties.h"

#include <array>

namespace skin {

namespace {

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
    if (value == m_default)
        return;
    m_default = value;
    Invalidate();
}

void TSeSkinButton::SetCancel(bool value)
{
    m_cancel = value;
    if (value)
        m_modal_result = fw::mrCancel;
}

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
        SetNumGlyphs(2);
    }
    m_kind = kind;
}

void TSeSkinButton::SetGlyph(std::span<const std::uint8_t> bitmap_file)
{
    m_glyph.assign(bitmap_file.begin(), bitmap_file.end());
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
    if (count < 1 || count > 4)
        fw::InvalidPropertyValue();
    if (count == m_num_glyphs)
        return;
    m_num_glyphs = count;
    Invalidate();
}

void TSeSkinButton::SetShowCaption(bool value)
{
    if (value == m_show_caption)
        return;
    m_show_caption = value;
    Invalidate();
}

void TSeSkinButton::SetShowGlyph(bool value)
{
    if (value == m_show_glyph)
        return;
    m_show_glyph = value;
    Invalidate();
}

void TSeSkinButton::SetBlackAndWhiteGlyph(bool value)
{
    if (value == m_black_and_white_glyph)
        return;
    m_black_and_white_glyph = value;
    Invalidate();
}

void TSeSkinButton::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    Invalidate();
}

void TSeSkinButton::SetBlend(bool value)
{
    if (value == m_blend)
        return;
    m_blend = value;
    Invalidate();
}

void TSeSkinButton::SetBlendValue(int value)
{
    if (value < 0 || value > 255)
        fw::InvalidPropertyValue();
    if (value == m_blend_value)
        return;
    m_blend_value = value;
    Invalidate();
}

void TSeSkinButton::SetSkinEngine(TSeSkinEngine* engine)
{
    if (engine == m_skin_engine)
        return;
    m_skin_engine = engine;
    Invalidate();
}

void TSeSkinButton::SetSkinObject(const std::string& name)
{
    if (name == m_skin_object)
        return;
    m_skin_object = name;
    Invalidate();
}

void TSeSkinButton::Paint(gfx::Canvas& canvas)
{
    fw::Rect r { 0, 0, Width(), Height() };
    canvas.fill_rect(r, fw::ColorToRGB(fw::clBtnFace));
    canvas.bevel(r, fw::ColorToRGB(fw::clBtnHighlight), fw::ColorToRGB(fw::cl3DDkShadow));
}

} // namespace skin
