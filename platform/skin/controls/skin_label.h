#pragma once

// TSeSkinLabel: a windowless one-line text control that may be linked to a skin; the skin changes
// nothing of its look: the caption is drawn in the label's own font and colour, over its Color
// unless Transparent. With AutoSize (on unless the form says otherwise) the label takes the size of
// its caption as one line, tabs expanded, once loaded and after every change of caption or font;
// its left edge stays (its right edge, when right-justified). A caption wider than the parent is cut
// at the parent's edge.

#include "platform/framework/control.h"
#include "platform/framework/controls/label.h"

#include <string>

namespace skin {

class TSeSkinEngine;

class TSeSkinLabel : public fw::TControl {
public:
    explicit TSeSkinLabel(fw::TComponent* AOwner);

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }

    fw::TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(fw::TAlignment);
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool);
    bool Blend() const { return m_blend; }
    void SetBlend(bool);
    int BlendValue() const { return m_blend_value; }
    void SetBlendValue(int); // 0 to 255

    TSeSkinEngine* SkinEngine() const { return m_skin_engine; }
    void SetSkinEngine(TSeSkinEngine*);
    const std::string& SkinObject() const { return m_skin_object; }
    void SetSkinObject(const std::string&);

    void Paint(gfx::Canvas&) override;
    void Loaded() override;

protected:
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustBounds();

    fw::TAlignment m_alignment = fw::TAlignment::taLeftJustify;
    bool m_auto_size = true;
    bool m_transparent = false;
    bool m_blend = false;
    int m_blend_value = 150;
    TSeSkinEngine* m_skin_engine = nullptr;
    std::string m_skin_object = "Label";
};

} // namespace skin
