#pragma once

// TPanel: a container framed by an outer and an inner bevel. From the edge inwards: the outer bevel
// (BevelWidth pixels), a border of BorderWidth pixels in the panel's colour, the inner bevel
// (BevelWidth pixels), then the face in the panel's colour. A raised bevel is light on its top and
// left and dark on its bottom and right; a lowered one the other way round; bvSpace is drawn in the
// panel's colour and bvNone takes no room. The children are placed in the whole panel, over the
// bevels, as forms store their positions. The panel draws no caption and is not a tab stop.

#include "platform/framework/control.h"

namespace fw {

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    TBevelCut BevelInner() const { return m_bevel_inner; }
    void SetBevelInner(TBevelCut);
    TBevelCut BevelOuter() const { return m_bevel_outer; }
    void SetBevelOuter(TBevelCut);
    int BevelWidth() const { return m_bevel_width; }
    void SetBevelWidth(int); // 1 or more
    int BorderWidth() const { return m_border_width; }
    void SetBorderWidth(int); // 0 or more

    void Paint(gfx::Canvas&) override;

private:
    TBevelCut m_bevel_inner = TBevelCut::bvNone;
    TBevelCut m_bevel_outer = TBevelCut::bvRaised;
    int m_bevel_width = 1;
    int m_border_width = 0;
};

} // namespace fw
