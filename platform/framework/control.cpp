/*
 * Implements colours, fonts and the tree of controls under a form. Most setters return early when
 * nothing changes, else store the value and call a virtual "Changed" hook, whose base version
 * repaints; TWinControl's hooks also hand fonts and colours down to children that follow their
 * parent. Bounds are relative to the parent's client area, and InvalidateRect turns them into
 * window coordinates, clips them and passes them to the form at the top of the parent chain. The
 * parent link is not ownership: the destructors of both sides cut it, while freeing is left to the
 * component's owner.
 */
#include "platform/framework/control.h"

#include "platform/framework/application.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/properties.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace fw {

namespace {

constexpr ColorName kColorNames[] = {
    { "clBlack", clBlack },
    { "clMaroon", clMaroon },
    { "clGreen", clGreen },
    { "clOlive", clOlive },
    { "clNavy", clNavy },
    { "clPurple", clPurple },
    { "clTeal", clTeal },
    { "clGray", clGray },
    { "clSilver", clSilver },
    { "clRed", clRed },
    { "clLime", clLime },
    { "clYellow", clYellow },
    { "clBlue", clBlue },
    { "clFuchsia", clFuchsia },
    { "clAqua", clAqua },
    { "clWhite", clWhite },
    { "clWindow", clWindow },
    { "clWindowText", clWindowText },
    { "clBtnFace", clBtnFace },
    { "clBtnShadow", clBtnShadow },
    { "clGrayText", clGrayText },
    { "clBtnText", clBtnText },
    { "clBtnHighlight", clBtnHighlight },
    { "cl3DDkShadow", cl3DDkShadow },
    { "clNone", clNone },
    { "clDefault", clDefault },
};

struct SystemColor {
    int index;
    gfx::Color rgb;
};

constexpr SystemColor kSystemColors[] = {
    { 5, gfx::Color::from_rgb(255, 255, 255) }, // clWindow
    { 8, gfx::Color::from_rgb(0, 0, 0) }, // clWindowText
    { 15, gfx::Color::from_rgb(212, 208, 200) }, // clBtnFace
    { 16, gfx::Color::from_rgb(128, 128, 128) }, // clBtnShadow
    { 17, gfx::Color::from_rgb(128, 128, 128) }, // clGrayText
    { 18, gfx::Color::from_rgb(0, 0, 0) }, // clBtnText
    { 20, gfx::Color::from_rgb(255, 255, 255) }, // clBtnHighlight
    { 21, gfx::Color::from_rgb(64, 64, 64) }, // cl3DDkShadow
};

FormResourceLoader& form_loader()
{
    static FormResourceLoader loader;
    return loader;
}

} // namespace

std::span<const ColorName> ColorNames()
{
    return kColorNames;
}

std::optional<TColor> IdentToColor(std::string_view name)
{
    for (const ColorName& c : kColorNames) {
        if (SameText(c.name, name))
            return c.value;
    }
    return std::nullopt;
}

gfx::Color ColorToRGB(TColor color)
{
    if (color == clNone || color == clDefault)
        return gfx::Color::from_rgb(0, 0, 0);
    if (color < 0) {
        int index = color & 0xFF;
        for (const SystemColor& s : kSystemColors) {
            // The low byte must match an index and the other bits must be exactly clSystemColor. A
            // negative value with a known index but different upper bits still ends in the
            // exception.
            if (s.index == index && (color & ~0xFF) == clSystemColor)
                return s.rgb;
        }
        throw EConvertError("Invalid system colour " + std::to_string(index));
    }
    // Red is in the lowest byte and blue in the third: 0xFF8040 gives red 64, green 128, blue 255.
    auto bgr = static_cast<std::uint32_t>(color);
    return gfx::Color::from_rgb(
        static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF), static_cast<int>(bgr >> 16 & 0xFF));
}

// TFont

void TFont::SetName(const std::string& name)
{
    if (name == m_name)
        return;
    m_name = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    Changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == m_charset)
        return;
    m_charset = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == m_pitch)
        return;
    m_pitch = pitch;
    Changed();
}

bool TFont::operator==(const TFont& o) const
{
    return m_name == o.m_name && m_height == o.m_height && m_style == o.m_style && m_color == o.m_color
        && m_charset == o.m_charset && m_pitch == o.m_pitch;
}

void TFont::Assign(const TFont& other)
{
    // Compares first and calls Changed once at the end, so OnChange runs once however many fields
    // differ, and not at all when none does. OnChange itself is not copied.
    if (&other == this || *this == other)
        return;
    m_name = other.m_name;
    m_height = other.m_height;
    m_style = other.m_style;
    m_color = other.m_color;
    m_charset = other.m_charset;
    m_pitch = other.m_pitch;
    Changed();
}

gfx::FontDesc TFont::Desc() const
{
    unsigned style = 0;
    if (m_style & fsBold)
        style |= gfx::kBold;
    if (m_style & fsItalic)
        style |= gfx::kItalic;
    if (m_style & fsUnderline)
        style |= gfx::kUnderline;
    if (m_style & fsStrikeOut)
        style |= gfx::kStrikeOut;
    return { m_name, m_height, style };
}

const gfx::Font& TFont::Handle() const
{
    // The font is looked up on first use and kept until Changed drops it, so don't hold the
    // returned reference across a setter call.
    if (!m_handle)
        m_handle = gfx::Font::get(Desc());
    return *m_handle;
}

void TFont::Changed()
{
    // Dropped before OnChange runs, so a handler that calls Handle() gets the new font, not the
    // old one.
    m_handle.reset();
    if (OnChange)
        OnChange();
}

// TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner)
{
    m_font.OnChange = [this] {
        // A change made directly to the font stops the control from following its parent.
        // ParentFontChanged raises the flag so that a font taken from the parent doesn't count as
        // such a change.
        if (!m_taking_parent_font)
            m_parent_font = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // The form must be told before RemoveControl, since ParentForm finds it through m_parent. When
    // the parent is destroyed first, ~TWinControl has already cleared m_parent and both steps are
    // skipped.
    if (TCustomForm* form = ParentForm(); form && form != this)
        form->ControlDestroyed(this);
    if (m_parent)
        m_parent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    if (parent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (m_parent) {
        // Marks the old place for repaint while the parent link still leads to the form; after
        // RemoveControl there would be no way to reach it. InsertControl invalidates the new
        // place.
        Invalidate();
        m_parent->RemoveControl(this);
    }
    if (parent)
        parent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A parent component that is null or not a TWinControl leaves the current parent as it is.
    if (auto* win = dynamic_cast<TWinControl*>(parent))
        SetParent(win);
}

TCustomForm* TControl::ParentForm() const
{
    const TControl* c = this;
    // Climbs to the topmost control, which may not be a form; the result is then nullptr, so
    // callers test it.
    while (c->m_parent)
        c = c->m_parent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Negative sizes become 0: a width of -5 is stored as 0, and setting it again counts as no
    // change.
    Rect bounds { ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0) };
    if (bounds == m_bounds)
        return;
    Rect old = m_bounds;
    m_bounds = bounds;
    BoundsChanged(old);
}

void TControl::BoundsChanged(Rect old_bounds)
{
    if (m_parent && m_visible) {
        // Bounds count from the parent's client area but InvalidateRect counts from the parent's
        // own corner. With a client origin of (0, 20), old bounds at (10, 5) are invalidated at
        // (10, 25). The old place is repainted as well as the new one.
        m_parent->InvalidateRect(old_bounds.translated(m_parent->ClientRect().origin()));
        Invalidate();
    }
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    EnabledChanged();
}

void TControl::EnabledChanged()
{
    Invalidate();
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // InvalidateRect ignores a control that isn't showing, so hiding must invalidate before the
    // flag changes, and VisibleChanged does it for showing, after the change.
    if (!visible)
        Invalidate();
    m_visible = visible;
    VisibleChanged();
}

void TControl::VisibleChanged()
{
    if (m_visible)
        Invalidate();
    if (!m_visible) {
        if (TCustomForm* form = ParentForm(); form && form != this)
            form->ControlDestroyed(this); // drops capture, hover and focus held by it
    }
}

bool TControl::Showing() const
{
    for (const TControl* c = this; c; c = c->m_parent) {
        if (!c->m_visible)
            return false;
    }
    return true;
}

void TControl::SetCaption(const std::string& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    TextChanged();
}

void TControl::TextChanged()
{
    Invalidate();
}

void TControl::FontChanged()
{
    Invalidate();
}

void TControl::ColorChanged()
{
    Invalidate();
}

void TControl::SetParentFont(bool parent_font)
{
    if (parent_font == m_parent_font)
        return;
    m_parent_font = parent_font;
    // Turning it on takes the parent's font at once; turning it off keeps the font the control
    // has.
    if (parent_font)
        ParentFontChanged();
}

void TControl::SetColor(TColor color)
{
    if (color == m_color) {
        // Setting the colour it already has still detaches the control from its parent, so a later
        // change of the parent's colour no longer reaches it.
        m_parent_color = false;
        return;
    }
    m_color = color;
    m_parent_color = false;
    ColorChanged();
}

void TControl::SetParentColor(bool parent_color)
{
    if (parent_color == m_parent_color)
        return;
    m_parent_color = parent_color;
    if (parent_color)
        ParentColorChanged();
}

void TControl::ParentFontChanged()
{
    if (!m_parent_font || !m_parent)
        return;
    m_taking_parent_font = true;
    // Assign does nothing when the fonts are equal. Otherwise OnChange calls FontChanged, which in
    // a TWinControl goes on to its own children, level by level.
    m_font.Assign(m_parent->Font());
    m_taking_parent_font = false;
}

void TControl::ParentColorChanged()
{
    if (!m_parent_color || !m_parent || m_color == m_parent->Color())
        return;
    m_color = m_parent->Color();
    ColorChanged();
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::Invalidate()
{
    InvalidateRect({ 0, 0, Width(), Height() });
}

void TControl::InvalidateRect(Rect r)
{
    if (!Showing())
        return;
    TCustomForm* form = ParentForm();
    if (!form)
        return;
    Rect clip = r.intersected({ 0, 0, Width(), Height() });
    Point origin = WindowOrigin();
    // Clip through every parent's client area.
    const TControl* c = this;
    Rect window_rect = clip.translated(origin);
    while (c->m_parent) {
        const TWinControl* p = c->m_parent;
        Point porigin = p->WindowOrigin();
        // A control 40 wide at x = 90 in a client area 100 wide at the window's left edge covers
        // 90 to 130 and is cut to 90 to 100. Each further parent may cut more; an empty result
        // isn't reported.
        window_rect = window_rect.intersected(p->ClientRect().translated(porigin));
        c = p;
    }
    if (!window_rect.empty())
        form->InvalidateWindowRect(window_rect);
}

Point TControl::WindowOrigin() const
{
    if (!m_parent)
        return {};
    const TCustomForm* self_form = dynamic_cast<const TCustomForm*>(this);
    if (self_form)
        return {};
    // Adds up one level per call, ending at the form, which is (0, 0) in its own window. A button
    // at (5, 5) in a panel at (10, 20) whose client area starts at (2, 2) gives (17, 27), if the
    // form's client area starts at (0, 0).
    Point parent_origin = m_parent->WindowOrigin();
    return parent_origin + m_parent->ClientRect().origin() + m_bounds.origin();
}

Point TControl::ClientToScreen(Point p) const
{
    TCustomForm* form = ParentForm();
    if (!form)
        return p;
    Point in_window = WindowOrigin() + ClientRect().origin() + p;
    // For the form itself the offset comes from ClientOrigin, replacing the sum above.
    if (form == this)
        in_window = form->ClientOrigin() + p;
    return in_window + form->BoundsRect().origin();
}

Point TControl::ScreenToClient(Point p) const
{
    // The mapping is a plain shift, so subtracting the screen position of (0, 0) reverses it.
    // Without a form both directions return the point unchanged.
    return p - ClientToScreen({ 0, 0 });
}

bool TControl::MouseCapture() const
{
    TCustomForm* form = ParentForm();
    return form && form->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool capture)
{
    TCustomForm* form = ParentForm();
    if (!form)
        return;
    if (capture)
        form->SetCaptureControl(this);
    else if (form->CaptureControl() == this)
        form->SetCaptureControl(nullptr);
}

bool TControl::ContextPopup(Point screen)
{
    if (auto* target = dynamic_cast<PopupTarget*>(m_popup_menu)) {
        target->Popup(screen.x, screen.y);
        return true;
    }
    // Without a usable menu of its own the control passes the request up, so the nearest ancestor
    // with one shows it; false means that none had.
    return m_parent ? m_parent->ContextPopup(screen) : false;
}

// TWinControl

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner)
{
}

TWinControl::~TWinControl()
{
    // The children are not freed here. Clearing their links keeps them from calling RemoveControl
    // on a destroyed parent when they are freed later.
    for (TControl* c : m_controls)
        c->m_parent = nullptr;
    m_controls.clear();
    m_tab_list.clear();
}

void TWinControl::InsertControl(TControl* control)
{
    // The link is set first because the font and colour calls below read it. The control must
    // already be off its former parent's lists, as SetParent sees to.
    control->m_parent = this;
    m_controls.push_back(control);
    if (auto* win = dynamic_cast<TWinControl*>(control))
        m_tab_list.push_back(win);
    control->ParentFontChanged();
    control->ParentColorChanged();
    control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control)
{
    std::erase(m_controls, control);
    // Compares base pointers without a dynamic_cast, because this may be called from ~TControl,
    // when the TWinControl part of the object is already gone.
    std::erase(m_tab_list, static_cast<TControl*>(control));
    control->m_parent = nullptr;
}

TControl* TWinControl::ControlAtPos(Point p, bool allow_disabled, bool deep) const
{
    // Goes backwards, so where children overlap the one added last is found. A skipped child lets
    // the point fall through to those beneath it.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || (!allow_disabled && !c->Enabled()) || !c->BoundsRect().contains(p))
            continue;
        if (deep) {
            if (auto* win = dynamic_cast<TWinControl*>(c)) {
                // Turns the point into the child's client coordinates: (17, 27) over a panel at
                // (10, 20) with client origin (2, 2) becomes (5, 5). If nothing inside is hit, the
                // panel itself is returned.
                Point inner = p - c->BoundsRect().origin() - win->ClientRect().origin();
                if (TControl* child = win->ControlAtPos(inner, allow_disabled, true))
                    return child;
            }
        }
        return c;
    }
    return nullptr;
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    const auto& list = Parent()->m_tab_list;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!Parent())
        return;
    auto& list = Parent()->m_tab_list;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // The position counts in the list without this control, and a negative or too large one means
    // the end. With A, B, C, moving A to 1 leaves B, C and then gives B, A, C.
    std::size_t at = order < 0 ? list.size() : std::min(static_cast<std::size_t>(order), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void TWinControl::SetTabStop(bool tab_stop)
{
    m_tab_stop = tab_stop;
}

std::vector<TWinControl*> TWinControl::TabOrderList() const
{
    return m_tab_list;
}

bool TWinControl::CanFocus() const
{
    // A hidden or disabled ancestor rules out focus too, though the control's own flags are set.
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled())
            return false;
    }
    return ParentForm() != nullptr;
}

void TWinControl::SetFocus()
{
    if (TCustomForm* form = ParentForm(); form && form != this)
        form->SetActiveControl(this);
}

bool TWinControl::Focused() const
{
    TCustomForm* form = ParentForm();
    return form && form != this && form->Active() && form->ActiveControl() == this;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool check_tab_stop) const
{
    std::vector<TWinControl*> order;
    std::function<void(const TWinControl*)> collect = [&](const TWinControl* w) {
        // Lists each control ahead of its own children, so the search enters a container's
        // contents right after the container.
        for (TWinControl* c : w->m_tab_list) {
            order.push_back(c);
            collect(c);
        }
    };
    collect(this);
    if (order.empty())
        return nullptr;
    auto start = std::find(order.begin(), order.end(), current);
    std::size_t n = order.size();
    // When current isn't in the list, the start is chosen so that the first step lands on an end:
    // of 3 controls, forward goes from 2 to 0 and backward from 0 to 2.
    std::size_t i
        = start == order.end() ? (forward ? n - 1 : 0) : static_cast<std::size_t>(start - order.begin());
    // After n steps the search has come round to where it began. As current is never returned,
    // nullptr means that no other control qualifies.
    for (std::size_t step = 0; step < n; ++step) {
        i = forward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = order[i];
        if (c != current && c->CanFocus() && (!check_tab_stop || c->TabStop()))
            return c;
    }
    return nullptr;
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* c : m_controls)
        c->ParentFontChanged();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* c : m_controls)
        c->ParentColorChanged();
}

void TWinControl::EnabledChanged()
{
    TControl::EnabledChanged();
    if (!Enabled()) {
        if (TCustomForm* form = ParentForm(); form && form != this) {
            TWinControl* active = form->ActiveControl();
            // Climbs from the active control, so focus is dropped when this control or anything
            // nested in it holds it.
            for (TControl* c = active; c; c = c->Parent()) {
                if (c == this) {
                    form->SetActiveControl(nullptr);
                    break;
                }
            }
        }
    }
}

void SetFormResourceLoader(FormResourceLoader loader)
{
    form_loader() = std::move(loader);
}

void TCustomForm::ReadFormResource(std::string_view class_name)
{
    // Without a loader the form stays as its constructor left it, and it isn't scaled either.
    // Scaling comes after the read so that it covers what the resource has set.
    if (form_loader()) {
        form_loader()(*this, class_name);
        ScaleToDisplay();
    }
}

} // namespace fw
