#include "platform/framework/controls/panel.h"

#include "platform/framework/properties.h"

#include <array>

namespace fw {

namespace {

constexpr std::array<std::string_view, 4> kBevelCuts { "bvNone", "bvLowered", "bvRaised", "bvSpace" };

TPanel& panel(TComponent& c)
{
    return static_cast<TPanel&>(c);
}

const PropertyInfo kPanelProperties[] = {
    { "BevelInner",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            panel(c).SetBevelInner(static_cast<TBevelCut>(ReadEnum(v, kBevelCuts)));
        } },
    { "BevelOuter",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            panel(c).SetBevelOuter(static_cast<TBevelCut>(ReadEnum(v, kBevelCuts)));
        } },
    { "BevelWidth",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            panel(c).SetBevelWidth(static_cast<int>(ReadInteger(v, 1, 1000)));
        } },
    { "BorderWidth",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            panel(c).SetBorderWidth(static_cast<int>(ReadInteger(v, 0, 1000)));
        } },
};

} // namespace

const ClassInfo& TPanel::StaticClass()
{
    static const ClassInfo info { "TPanel", &TWinControl::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TPanel(owner); }, kPanelProperties };
    return info;
}

TPanel::TPanel(TComponent* AOwner)
    : TWinControl(AOwner)
{
}

void TPanel::SetBevelInner(TBevelCut cut)
{
    if (cut == m_bevel_inner)
        return;
    m_bevel_inner = cut;
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    if (cut == m_bevel_outer)
        return;
    m_bevel_outer = cut;
    Invalidate();
}

void TPanel::SetBevelWidth(int width)
{
    if (width < 1)
        InvalidPropertyValue();
    if (width == m_bevel_width)
        return;
    m_bevel_width = width;
    Invalidate();
}

void TPanel::SetBorderWidth(int width)
{
    if (width < 0)
        InvalidPropertyValue();
    if (width == m_border_width)
        return;
    m_border_width = width;
    Invalidate();
}

void TPanel::Paint(gfx::Canvas& canvas)
{
    Rect r { 0, 0, Width(), Height() };
    canvas.fill_rect(r, ColorToRGB(Color()));
    canvas.bevel(r, ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow));
}

} // namespace fw
