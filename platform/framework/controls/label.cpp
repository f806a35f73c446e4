/*
 * Sizes and draws a text label. Loading, caption and font changes and the setters that affect
 * layout all end in AdjustBounds, which measures the lines from Lines and sets the bounds; Paint
 * asks Lines again, so measuring and drawing break the text alike.
 */
#include "platform/framework/controls/label.h"

#include "platform/framework/properties.h"

#include <algorithm>
#include <array>
#include <climits>

namespace fw {

namespace {

// The position of a name is cast straight to TAlignment, so the order here must match the enum.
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
    AdjustBounds();
}

void TLabel::SetAutoSize(bool auto_size)
{
    if (auto_size == m_auto_size)
        return;
    m_auto_size = auto_size;
    Invalidate();
    AdjustBounds();
}

void TLabel::SetWordWrap(bool word_wrap)
{
    if (word_wrap == m_word_wrap)
        return;
    m_word_wrap = word_wrap;
    Invalidate();
    AdjustBounds();
}

// Transparency does not affect the size, so unlike the other setters this one only repaints.
void TLabel::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Invalidate();
}

std::vector<std::string> TLabel::Lines() const
{
    // INT_MAX as the width leaves only the caption's own line breaks in effect.
    return Font().Handle().wrap(Caption(), m_word_wrap ? Width() : INT_MAX);
}

void TLabel::AdjustBounds()
{
    // While a form is loading, its properties arrive one at a time; sizing waits for Loaded
    // instead of working from half-set values.
    if (!m_auto_size || (ComponentState() & kLoading))
        return;
    const gfx::Font& font = Font().Handle();
    std::vector<std::string> lines = Lines();
    int width = 0;
    for (const std::string& line : lines)
        width = std::max(width, font.measure(line).width);
    // The wrapped lines were computed from the current width. Shrinking to the longest line would
    // make the label narrower with each call.
    if (m_word_wrap)
        width = Width();
    // An empty caption still gets the height of one line.
    int height = static_cast<int>(std::max<std::size_t>(lines.size(), 1)) * font.line_height();
    // Keeps the right edge in place: Left 100 and Width 80 with text 50 wide gives a left of 130,
    // and the edge stays at 180.
    int left = m_alignment == TAlignment::taRightJustify ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, height);
}

void TLabel::Loaded()
{
    TControl::Loaded();
    // AdjustBounds acts only when kLoading is off, so it comes after the base class's work.
    AdjustBounds();
}

void TLabel::TextChanged()
{
    TControl::TextChanged();
    AdjustBounds();
}

void TLabel::FontChanged()
{
    TControl::FontChanged();
    AdjustBounds();
}

void TLabel::Paint(gfx::Canvas& canvas)
{
    if (!m_transparent)
        canvas.fill_rect({ 0, 0, Width(), Height() }, ColorToRGB(Color()));
    const gfx::Font& font = Font().Handle();
    gfx::Align align = m_alignment == TAlignment::taCenter ? gfx::Align::Center
        : m_alignment == TAlignment::taRightJustify        ? gfx::Align::Right
                                                           : gfx::Align::Left;
    gfx::Color colour = ColorToRGB(Font().Color());
    int y = 0;
    for (const std::string& line : Lines()) {
        // With a height of 30 and lines of 13, lines start at 0, 13 and 26; the third gets a box 4
        // pixels high, and a fourth at 39 is skipped.
        if (y >= Height())
            break;
        canvas.text_in(font, { 0, y, Width(), Height() - y }, line, colour, align);
        y += font.line_height();
    }
}

} // namespace fw
