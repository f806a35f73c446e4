#include "platform/framework/controls/panel.h"

#include "platform/framework/properties.h"

#include <array>
#include <utility>

namespace fw {

namespace {

constexpr std::array<std::string_view, 4> kBevelCuts { "bvNone", "bvLowered", "bvRaised", "bvSpace" };

Rect inset(Rect r, int by)
{
    return { r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by };
}

// Draws one bevel of the given width at the edge of r and returns what lies inside it.
Rect paint_bevel(gfx::Canvas& canvas, Rect r, TBevelCut cut, int width, gfx::Color face)
{
    if (cut == TBevelCut::bvNone)
        return r;
    gfx::Color light = ColorToRGB(clBtnHighlight);
    gfx::Color dark = ColorToRGB(clBtnShadow);
    if (cut == TBevelCut::bvLowered)
        std::swap(light, dark);
    else if (cut == TBevelCut::bvSpace)
        light = dark = face;
    for (int i = 0; i < width && !r.empty(); ++i) {
        canvas.bevel(r, light, dark);
        r = inset(r, 1);
    }
    return r;
}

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
    gfx::Color face = ColorToRGB(Color());
    canvas.fill_rect({ 0, 0, Width(), Height() }, face);
    Rect r = paint_bevel(canvas, { 0, 0, Width(), Height() }, m_bevel_outer, m_bevel_width, face);
    r = inset(r, m_border_width);
    if (!r.empty())
        paint_bevel(canvas, r, m_bevel_inner, m_bevel_width, face);
}

} // namespace fw
