#include "platform/framework/controls/page_control.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/properties.h"

#include <algorithm>

namespace fw {

namespace {

const PropertyInfo kPageControlProperties[] = {
    { "ActivePage",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) {
            auto* self = &static_cast<TPageControl&>(c);
            ctx.reference(ReadIdent(v), [self](TComponent* target) {
                auto* page = dynamic_cast<TTabSheet*>(target);
                if (!page)
                    InvalidPropertyValue();
                self->SetActivePage(page);
            });
        } },
};

const PropertyInfo kTabSheetProperties[] = {
    { "TabVisible",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            static_cast<TTabSheet&>(c).SetTabVisible(ReadBool(v));
        } },
};

} // namespace

const ClassInfo& TPageControl::StaticClass()
{
    static const ClassInfo info { "TPageControl", &TWinControl::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TPageControl(owner); }, kPageControlProperties };
    return info;
}

const ClassInfo& TTabSheet::StaticClass()
{
    static const ClassInfo info { "TTabSheet", &TWinControl::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TTabSheet(owner); }, kTabSheetProperties };
    return info;
}

TPageControl::TPageControl(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetTabStop(true);
}

TPageControl::~TPageControl()
{
    for (TTabSheet* page : m_pages)
        page->m_page_control = nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->m_page_control != this)
        throw EInvalidOperation("Page " + page->Name() + " is not a page of " + Name());
    if (page == m_active)
        return;
    m_active = page;
    for (TTabSheet* p : m_pages)
        p->SetVisible(p == m_active);
    Invalidate();
}

Rect TPageControl::DisplayRect() const
{
    bool tabs = std::any_of(m_pages.begin(), m_pages.end(), [](TTabSheet* p) { return p->TabVisible(); });
    int top = kFrame + (tabs ? kTabRow : 0);
    return { kFrame, top, std::max(0, Width() - 2 * kFrame), std::max(0, Height() - top - kFrame) };
}

void TPageControl::Paint(gfx::Canvas& canvas)
{
    canvas.fill_rect({ 0, 0, Width(), Height() }, ColorToRGB(Color()));
    int top = DisplayRect().y - kFrame;
    // The tabs, left to right, each as wide as its caption and a margin; the active one a little
    // taller, joined to the frame below.
    const gfx::Font& font = Font().Handle();
    int x = 2;
    for (TTabSheet* page : m_pages) {
        if (!page->TabVisible())
            continue;
        int width = font.measure(page->Caption()).width + 12;
        bool active = page == m_active;
        Rect tab { active ? x - 2 : x, active ? 0 : 2, active ? width + 4 : width, top + (active ? 1 : -2) };
        canvas.fill_rect(tab, ColorToRGB(Color()));
        canvas.line({ tab.x, tab.bottom() - 1 }, { tab.x, tab.y }, ColorToRGB(clBtnHighlight));
        canvas.line({ tab.x, tab.y }, { tab.right() - 2, tab.y }, ColorToRGB(clBtnHighlight));
        canvas.line(
            { tab.right() - 1, tab.y + 1 }, { tab.right() - 1, tab.bottom() - 1 }, ColorToRGB(cl3DDkShadow));
        canvas.text(font, { x + 6, tab.y + (top - tab.y - font.line_height()) / 2 + 1 }, page->Caption(),
            ColorToRGB(Font().Color()));
        x += width;
    }
    // The raised two-pixel frame around the pages.
    Rect frame { 0, top, Width(), Height() - top };
    canvas.bevel(frame, ColorToRGB(clBtnFace), ColorToRGB(cl3DDkShadow));
    canvas.bevel({ frame.x + 1, frame.y + 1, frame.width - 2, frame.height - 2 }, ColorToRGB(clBtnHighlight),
        ColorToRGB(clBtnShadow));
}

bool TPageControl::WantsKey(desktop::Key key, TShiftState) const
{
    using desktop::Key;
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

void TPageControl::BoundsChanged(Rect old_bounds)
{
    TWinControl::BoundsChanged(old_bounds);
    LayoutPages();
}

void TPageControl::InsertPage(TTabSheet* page)
{
    m_pages.push_back(page);
    page->m_page_control = this;
    page->SetParent(this);
    if (!m_active)
        SetActivePage(page);
    else
        page->SetVisible(false);
    LayoutPages();
}

void TPageControl::RemovePage(TTabSheet* page)
{
    std::erase(m_pages, page);
    page->m_page_control = nullptr;
    if (m_active == page)
        m_active = m_pages.empty() ? nullptr : m_pages.front();
    if (m_active)
        m_active->SetVisible(true);
    LayoutPages();
}

void TPageControl::LayoutPages()
{
    Rect r = DisplayRect();
    for (TTabSheet* page : m_pages)
        page->SetBounds(r.x, r.y, r.width, r.height);
    Invalidate();
}

TTabSheet::TTabSheet(TComponent* AOwner)
    : TWinControl(AOwner)
{
}

TTabSheet::~TTabSheet()
{
    if (m_page_control)
        m_page_control->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* control)
{
    if (control == m_page_control)
        return;
    if (m_page_control) {
        m_page_control->RemovePage(this);
        SetParent(nullptr);
    }
    if (control)
        control->InsertPage(this);
}

int TTabSheet::PageIndex() const
{
    if (!m_page_control)
        return -1;
    auto& pages = m_page_control->m_pages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetTabVisible(bool visible)
{
    if (visible == m_tab_visible)
        return;
    m_tab_visible = visible;
    if (m_page_control)
        m_page_control->LayoutPages();
}

void TTabSheet::SetParentComponent(TComponent* parent)
{
    if (auto* control = dynamic_cast<TPageControl*>(parent))
        SetPageControl(control);
    else
        TWinControl::SetParentComponent(parent);
}

void TTabSheet::Paint(gfx::Canvas& canvas)
{
    canvas.fill_rect({ 0, 0, Width(), Height() }, ColorToRGB(Color()));
}

} // namespace fw
