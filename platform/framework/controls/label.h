#pragma once

// TLabel: a windowless text control. Drawing: a plain placeholder (its background when opaque)
// until labels get their look.

#include "platform/framework/control.h"

#include <span>
#include <string_view>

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

private:
    TAlignment m_alignment = TAlignment::taLeftJustify;
    bool m_auto_size = true;
    bool m_word_wrap = false;
    bool m_transparent = false;
};

} // namespace fw
