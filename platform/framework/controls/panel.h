#pragma once

// TPanel: a container with an outer and an inner bevel. Drawing: a plain placeholder (its colour
// and a one-pixel bevel) until panels get their look.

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
