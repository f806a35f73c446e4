#pragma once

// TPageControl and its pages, TTabSheet. Each page fills the page control's display area: its
// client area inside a frame of 4 pixels, less a row of tabs while any page shows its tab. Only the
// active page is visible. Without a visible tab there is no tab row: the control shows a raised
// two-pixel frame around the display area, and the page fills it in its own colour. The page
// control takes the focus and keeps the arrow keys (they would switch pages); a page never takes
// the focus.

#include "platform/framework/control.h"

#include <vector>

namespace fw {

class TTabSheet;

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    TTabSheet* Pages(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }
    TTabSheet* ActivePage() const { return m_active; }
    // Throws EInvalidOperation for a page of another page control.
    void SetActivePage(TTabSheet*);
    // The pages' area, in the page control's coordinates.
    Rect DisplayRect() const;

    void Paint(gfx::Canvas&) override;
    bool WantsKey(desktop::Key, TShiftState) const override;

    static constexpr int kFrame = 4;
    static constexpr int kTabRow = 20;

protected:
    void BoundsChanged(Rect old_bounds) override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet*);
    void RemovePage(TTabSheet*);
    void LayoutPages();

    std::vector<TTabSheet*> m_pages;
    TTabSheet* m_active = nullptr;
};

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    TPageControl* PageControl() const { return m_page_control; }
    void SetPageControl(TPageControl*);
    int PageIndex() const;
    bool TabVisible() const { return m_tab_visible; }
    void SetTabVisible(bool);

    // Read from a form inside a page control: becomes one of its pages.
    void SetParentComponent(TComponent*) override;
    void Paint(gfx::Canvas&) override;
    bool CanFocus() const override { return false; }

private:
    friend class TPageControl;

    TPageControl* m_page_control = nullptr;
    bool m_tab_visible = true;
};

} // namespace fw
