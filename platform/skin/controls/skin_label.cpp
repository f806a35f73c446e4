/*
 * Gives a text label its published properties, its automatic size and its painting. The table lets
 * a form reader set each property by name through the ordinary setters, and the class information
 * ties that table to the constructor. Caption, font and load notifications all end in one sizing
 * step, which waits until loading is over. Painting then only reads the stored fields and never
 * changes the bounds.
 */
#include "platform/skin/controls/skin_label.h"

#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_properties.h"

namespace skin {

namespace {

TSeSkinLabel& label(fw::TComponent& c)
{
    return static_cast<TSeSkinLabel&>(c);
}

const fw::PropertyInfo kLabelProperties[] = {
    { "Alignment",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            label(c).SetAlignment(static_cast<fw::TAlignment>(fw::ReadEnum(v, fw::AlignmentNames())));
        } },
    { "AutoSize",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            label(c).SetAutoSize(fw::ReadBool(v));
        } },
    { "Transparent",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            label(c).SetTransparent(fw::ReadBool(v));
        } },
    { "Blend",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            label(c).SetBlend(fw::ReadBool(v));
        } },
    { "BlendValue",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            label(c).SetBlendValue(read_range(v, 0, 255));
        } },
    { "SkinEngine",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext& ctx) {
            TSeSkinLabel* self = &label(c);
            // The callback holds the label's own pointer by value, so it does not depend on this
            // reader's parameters still being there when the engine is linked.
            link_reference<TSeSkinEngine>(v, ctx, [self](TSeSkinEngine* e) { self->SetSkinEngine(e); });
        } },
    { "SkinObject",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            label(c).SetSkinObject(fw::ReadString(v));
        } },
};

} // namespace

const fw::ClassInfo& TSeSkinLabel::StaticClass()
{
    static const fw::ClassInfo info { "TSeSkinLabel", &fw::TControl::StaticClass(),
        [](fw::TComponent* owner) -> fw::TComponent* { return new TSeSkinLabel(owner); }, kLabelProperties };
    return info;
}

TSeSkinLabel::TSeSkinLabel(fw::TComponent* AOwner)
    : fw::TControl(AOwner)
{
}

void TSeSkinLabel::SetAlignment(fw::TAlignment alignment)
{
    set_and_redraw(*this, m_alignment, alignment);
}

void TSeSkinLabel::SetAutoSize(bool value)
{
    if (value == m_auto_size)
        return;
    m_auto_size = value;
    // Marks the area the label holds now, before AdjustBounds may shrink it. Switching AutoSize
    // off leaves the last size in place.
    Invalidate();
    AdjustBounds();
}

void TSeSkinLabel::AdjustBounds()
{
    // While a form is loading, caption, font and alignment are still arriving, so sizing waits for
    // Loaded.
    if (!m_auto_size || (ComponentState() & fw::kLoading))
        return;
    gfx::TextExtent text = Font().Handle().measure(Caption());
    // With Left 10 and Width 100, a text 60 wide gives a right-justified label the new left 50, so
    // its right edge stays at 110; centred and left-justified labels keep their left edge.
    int left = m_alignment == fw::TAlignment::taRightJustify ? Left() + Width() - text.width : Left();
    SetBounds(left, Top(), text.width, text.height);
}

void TSeSkinLabel::Loaded()
{
    fw::TControl::Loaded();
    // Comes after the base call, because AdjustBounds does nothing while the loading flag is set.
    AdjustBounds();
}

void TSeSkinLabel::TextChanged()
{
    fw::TControl::TextChanged();
    AdjustBounds();
}

void TSeSkinLabel::FontChanged()
{
    fw::TControl::FontChanged();
    AdjustBounds();
}

void TSeSkinLabel::SetTransparent(bool value)
{
    set_and_redraw(*this, m_transparent, value);
}

void TSeSkinLabel::SetBlend(bool value)
{
    set_and_redraw(*this, m_blend, value);
}

void TSeSkinLabel::SetBlendValue(int value)
{
    set_blend_value(*this, m_blend_value, value);
}

void TSeSkinLabel::SetSkinEngine(TSeSkinEngine* engine)
{
    set_and_redraw(*this, m_skin_engine, engine);
}

void TSeSkinLabel::SetSkinObject(const std::string& name)
{
    set_and_redraw(*this, m_skin_object, name);
}

void TSeSkinLabel::Paint(gfx::Canvas& canvas)
{
    fw::Rect r { 0, 0, Width(), Height() };
    if (!m_transparent)
        canvas.fill_rect(r, fw::ColorToRGB(Color()));
    gfx::Align align = m_alignment == fw::TAlignment::taCenter ? gfx::Align::Center
        : m_alignment == fw::TAlignment::taRightJustify        ? gfx::Align::Right
                                                               : gfx::Align::Left;
    canvas.text_in(Font().Handle(), r, Caption(), fw::ColorToRGB(Font().Color()), align);
}

} // namespace skin
