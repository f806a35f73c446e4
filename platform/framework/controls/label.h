#pragma once

// TLabel: a windowless text control. Its lines (the caption's own line breaks, and with WordWrap its
// words wrapped within the label's width) are stacked from the top, each aligned across the label,
// in the label's font and font colour, over its Color unless Transparent; what falls below the
// bottom edge is cut off. With AutoSize the label takes the size of its text once loaded and after
// every change of caption, font, word wrap or alignment: the width of its longest line (with
// WordWrap, the width stays and the lines wrap within it) and the height of its lines. The left
// edge stays (the right edge, when right-justified).

#include "platform/framework/control.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
// The form names of TAlignment, in its order.
std::span<const std::string_view> AlignmentNames();

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment);
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool);
    bool WordWrap() const { return m_word_wrap; }
    void SetWordWrap(bool);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool);

    void Paint(gfx::Canvas&) override;
    void Loaded() override;

protected:
    void TextChanged() override;
    void FontChanged() override;

private:
    std::vector<std::string> Lines() const;
    void AdjustBounds();

    TAlignment m_alignment = TAlignment::taLeftJustify;
    bool m_auto_size = true;
    bool m_word_wrap = false;
    bool m_transparent = false;
};

} // namespace fw
