#pragma once

// TMenu and TPopupMenu, the bases of the popup menus. A non-visual component keeps the place the
// designer gave it (Left, Top), which has no effect at run time. Showing a menu belongs to the
// derived menus.

#include "platform/framework/component.h"

namespace fw {

// The design-time place of a non-visual component, as forms store it.
struct DesignInfo {
    int left = 0;
    int top = 0;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    DesignInfo& Design() { return m_design; }

private:
    DesignInfo m_design;
};

enum TMenuAnimations : unsigned {
    maLeftToRight = 1u << 0,
    maRightToLeft = 1u << 1,
    maTopToBottom = 1u << 2,
    maBottomToTop = 1u << 3,
    maNone = 1u << 4,
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    bool AutoPopup() const { return m_auto_popup; }
    void SetAutoPopup(bool auto_popup) { m_auto_popup = auto_popup; }
    unsigned MenuAnimation() const { return m_menu_animation; }
    void SetMenuAnimation(unsigned animation) { m_menu_animation = animation; }

    TNotifyEvent OnPopup;

private:
    bool m_auto_popup = true;
    unsigned m_menu_animation = 0;
};

} // namespace fw
