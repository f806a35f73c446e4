#include "platform/framework/controls/label.h"

#include "platform/framework/properties.h"

#include <array>

namespace fw {

namespace {

constexpr std::array<std::string_view, 3> kAlignments { "taLeftJustify", "taRightJustify", "taCenter" };

TLabel& label(TComponent& c)
{
    return static_cast<TLabel&>(c);
}

const PropertyInfo kLabelProperties[] = {
    { "Alignment",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            label(c).SetAlignment(static_cast<TAlignment>(ReadEnum(v, kAlignments)));
        } },
    { "AutoSize",
        [](TComponent& c, const FormValue& v, ReadContext&) { label(c).SetAutoSize(ReadBool(v)); } },
    { "WordWrap",
        [](TComponent& c, const FormValue& v, ReadContext&) { label(c).SetWordWrap(ReadBool(v)); } },
    { "Transparent",
        [](TComponent& c, const FormValue& v, ReadContext&) { label(c).SetTransparent(ReadBool(v)); } },
};

} // namespace

std::span<const std::string_view> AlignmentNames()
{
    return kAlignments;
}

const ClassInfo& TLabel::StaticClass()
{
    static const ClassInfo info { "TLabel", &TControl::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TLabel(owner); }, kLabelProperties };
    return info;
}

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner)
{
}

void TLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Invalidate();
}

void TLabel::SetAutoSize(bool auto_size)
{
    if (auto_size == m_auto_size)
        return;
    m_auto_size = auto_size;
    Invalidate();
}

void TLabel::SetWordWrap(bool word_wrap)
{
    if (word_wrap == m_word_wrap)
        return;
    m_word_wrap = word_wrap;
    Invalidate();
}

void TLabel::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Invalidate();
}

void TLabel::Paint(gfx::Canvas& canvas)
{
    if (!m_transparent)
        canvas.fill_rect({ 0, 0, Width(), Height() }, ColorToRGB(Color()));
}

} // namespace fw
