#include "platform/framework/application.h"
#include "platform/framework/control.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <functional>

namespace fw {

namespace {

desktop::Desktop* desktop_of()
{
    return Application ? &Application->Desktop() : nullptr;
}

// The monitor that shows most of a window's centre, else the primary one.
desktop::Monitor monitor_for(const desktop::Desktop& d, std::optional<Rect> near)
{
    std::vector<desktop::Monitor> monitors = d.monitors();
    if (monitors.empty())
        return {};
    if (near) {
        Point centre { near->x + near->width / 2, near->y + near->height / 2 };
        for (const desktop::Monitor& m : monitors) {
            if (m.geometry.contains(centre))
                return m;
        }
    }
    auto primary
        = std::find_if(monitors.begin(), monitors.end(), [](const desktop::Monitor& m) { return m.primary; });
    return primary == monitors.end() ? monitors.front() : *primary;
}

// v * m / d rounded to the nearest, halves away from zero.
int mul_div(int v, int m, int d)
{
    long long p = static_cast<long long>(v) * m;
    long long q = (p < 0 ? p - d / 2 : p + d / 2) / d;
    return static_cast<int>(q);
}

// A control's children first (a page control then lays its pages out anew), then its bounds, then
// its own font, so that a control sizing itself to its text measures it in the scaled font.
void scale_control(TControl& c, int m, int d)
{
    if (auto* w = dynamic_cast<TWinControl*>(&c)) {
        for (int i = 0; i < w->ControlCount(); ++i)
            scale_control(*w->Controls(i), m, d);
    }
    if (!dynamic_cast<TCustomForm*>(&c)) {
        Rect b = c.BoundsRect();
        c.SetBounds(mul_div(b.x, m, d), mul_div(b.y, m, d), mul_div(b.width, m, d), mul_div(b.height, m, d));
    }
    if (!c.ParentFont())
        c.Font().SetHeight(mul_div(c.Font().Height(), m, d));
}

} // namespace

void TCustomForm::ScaleToDisplay()
{
    if (!m_scaled || !Application || m_pixels_per_inch <= 0)
        return;
    int dpi = Application->Desktop().dpi();
    if (dpi <= 0 || dpi == m_pixels_per_inch)
        return;
    Rect client = ClientRect();
    scale_control(*this, dpi, m_pixels_per_inch);
    SetClientWidth(mul_div(client.width, dpi, m_pixels_per_inch));
    SetClientHeight(mul_div(client.height, dpi, m_pixels_per_inch));
    m_text_height = mul_div(m_text_height, dpi, m_pixels_per_inch);
    m_pixels_per_inch = dpi;
}

namespace {

bool is_alive(const std::weak_ptr<bool>& alive)
{
    std::shared_ptr<bool> p = alive.lock();
    return p != nullptr && *p;
}

} // namespace

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner)
{
    m_visible = false;
    m_parent_font = false;
    m_parent_color = false;
    m_bounds = { 0, 0, 320, 240 };
    if (Application)
        Application->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    *m_alive = false;
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            if (Application)
                Application->HandleException(this);
        }
    }
    // The controls go first, while the form they lie on is still whole.
    DestroyComponents();
    m_capture = nullptr;
    m_hover = nullptr;
    m_active_control = nullptr;
    if (Application) {
        Application->PaintDone(this);
        if (m_window) {
            Application->UnregisterWindow(m_window);
            Application->Desktop().destroy_window(m_window);
        }
        Application->RemoveForm(this);
    }
}

desktop::WindowId TCustomForm::Handle()
{
    if (!m_window)
        CreateWindow();
    return m_window;
}

desktop::WindowParams TCustomForm::CreateParams() const
{
    desktop::WindowParams params;
    params.bounds = m_bounds;
    params.caption = Caption();
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main != this && main->HandleIfExists()) {
        params.kind = desktop::WindowKind::Owned;
        params.owner = main->HandleIfExists();
    }
    return params;
}

void TCustomForm::CreateWindow()
{
    desktop::Desktop* d = desktop_of();
    if (!d)
        throw EInvalidOperation("A window needs the application object");
    m_window = d->create_window(CreateParams());
    if (m_window == 0)
        throw EOutOfResources("Error creating window");
    Application->RegisterWindow(m_window, this);
    const gfx::Image& icon = m_icon.empty() ? Application->Icon() : m_icon;
    if (!icon.empty())
        d->set_icon(m_window, icon.surface());
    if (!Enabled())
        d->set_enabled(m_window, false);
}

FrameInsets TCustomForm::Insets() const
{
    if (m_frame)
        return m_frame->Insets();
    if (m_border_style == TFormBorderStyle::bsNone)
        return {};
    return { kPlainBorder, kPlainBorder + kPlainCaption, kPlainBorder, kPlainBorder };
}

Rect TCustomForm::ClientRect() const
{
    FrameInsets in = Insets();
    return { in.left, in.top, std::max(0, Width() - in.left - in.right),
        std::max(0, Height() - in.top - in.bottom) };
}

void TCustomForm::SetClientWidth(int width)
{
    FrameInsets in = Insets();
    SetBounds(Left(), Top(), width + in.left + in.right, Height());
}

void TCustomForm::SetClientHeight(int height)
{
    FrameInsets in = Insets();
    SetBounds(Left(), Top(), Width(), height + in.top + in.bottom);
}

void TCustomForm::SetFrame(FormFrame* frame)
{
    if (frame == m_frame)
        return;
    // The client area keeps its size; the window grows or shrinks around it.
    Rect client = ClientRect();
    m_frame = frame;
    FrameInsets in = Insets();
    SetBounds(Left(), Top(), client.width + in.left + in.right, client.height + in.top + in.bottom);
    Invalidate();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style)
{
    if (style == m_border_style)
        return;
    Rect client = ClientRect();
    m_border_style = style;
    FrameInsets in = Insets();
    SetBounds(Left(), Top(), client.width + in.left + in.right, client.height + in.top + in.bottom);
    Invalidate();
}

void TCustomForm::SetIcon(gfx::Image icon)
{
    m_icon = std::move(icon);
    if (m_window && Application) {
        const gfx::Image& shown = m_icon.empty() ? Application->Icon() : m_icon;
        Application->Desktop().set_icon(m_window, shown.empty() ? nullptr : shown.surface());
    }
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == m_active_control)
        return;
    if (control && Visible() && !control->CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    TWinControl* old = m_active_control;
    m_active_control = control;
    if (control)
        NotifyFocusChanged(control);
    if (!m_active)
        return;
    if (old) {
        old->DoExit();
        old->Invalidate();
    }
    if (control) {
        control->DoEnter();
        control->Invalidate();
    }
}

void TCustomForm::SelectNext(TWinControl* current, bool forward, bool check_tab_stop)
{
    if (TWinControl* next = FindNextControl(current, forward, check_tab_stop))
        SetActiveControl(next);
}

void TCustomForm::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        // A control is picked only when none has had the focus yet: when the focused control was
        // disabled, the focus left it for no other, and it stays so until it is moved on.
        if (!m_active_control && !m_focus_given) {
            m_active_control = FindNextControl(nullptr, true, true);
            if (m_active_control)
                NotifyFocusChanged(m_active_control);
        }
        if (m_active_control && m_active_control->CanFocus()) {
            m_active_control->DoEnter();
            m_active_control->Invalidate();
        }
        Activated();
        if (OnActivate)
            OnActivate(this);
    } else {
        if (m_active_control) {
            m_active_control->DoExit();
            m_active_control->Invalidate();
        }
        Deactivated();
        if (OnDeactivate)
            OnDeactivate(this);
    }
    if (m_frame)
        m_frame->FrameStateChanged();
    else
        InvalidateWindowRect({ 0, 0, Width(), Insets().top });
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    if (m_show_when_loaded) {
        m_show_when_loaded = false;
        SetVisible(true);
    }
}

void TCustomForm::SetVisible(bool visible)
{
    if (ComponentState() & kLoading) {
        m_show_when_loaded = visible;
        return;
    }
    if (visible == Visible())
        return;
    desktop::Desktop* d = desktop_of();
    if (visible) {
        Handle();
        // The designed position is applied at the first showing only (a modal showing counts as a
        // first one); afterwards the window stays where the user moved it.
        bool place = !m_placed;
        m_placed = true;
        if (place && (m_position == TPosition::poScreenCenter || m_position == TPosition::poDesktopCenter)) {
            std::optional<Rect> near;
            if (Application && Application->ActiveWindow())
                near = d->bounds(Application->ActiveWindow());
            desktop::Monitor m = monitor_for(*d, near);
            SetBounds(m.geometry.x + std::max(0, (m.geometry.width - Width()) / 2),
                m.geometry.y + std::max(0, (m.geometry.height - Height()) / 2), Width(), Height());
        } else if (place && m_position == TPosition::poMainFormCenter && Application
            && Application->MainForm() && Application->MainForm() != this) {
            Rect main = Application->MainForm()->BoundsRect();
            SetBounds(main.x + (main.width - Width()) / 2, main.y + (main.height - Height()) / 2, Width(),
                Height());
        }
        m_visible = true;
        DoShow();
        EnsureImage();
        m_invalid = {};
        InvalidateWindowRect({ 0, 0, Width(), Height() });
        d->show_window(m_window, true);
    } else {
        CancelModes();
        DoHide();
        m_visible = false;
        if (Application)
            Application->PaintDone(this);
        m_invalid = {};
        SetHover(nullptr);
        if (m_window)
            d->hide_window(m_window);
        SetActive(false);
    }
}

void TCustomForm::SetEnabled(bool enabled)
{
    if (enabled == Enabled())
        return;
    if (!enabled)
        CancelModes();
    TWinControl::SetEnabled(enabled);
    if (m_window && Application)
        Application->Desktop().set_enabled(m_window, enabled);
}

void TCustomForm::SetCaption(const std::string& caption)
{
    if (caption == Caption())
        return;
    TWinControl::SetCaption(caption);
    if (m_window && Application)
        Application->Desktop().set_caption(m_window, caption);
    if (m_frame)
        m_frame->FrameStateChanged();
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    Rect old = m_bounds;
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (m_bounds == old)
        return;
    if (m_window && Application)
        Application->Desktop().set_bounds(m_window, m_bounds);
}

void TCustomForm::BoundsChanged(Rect old_bounds)
{
    if (old_bounds.size() != m_bounds.size() && Visible()) {
        EnsureImage();
        InvalidateWindowRect({ 0, 0, Width(), Height() });
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
    BringToFront();
}

void TCustomForm::BringToFront()
{
    if (m_window && Visible() && Application)
        Application->Desktop().activate(m_window);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

bool TCustomForm::CloseQuery()
{
    bool can_close = true;
    if (OnCloseQuery)
        OnCloseQuery(this, can_close);
    return can_close;
}

void TCustomForm::Close()
{
    if (m_modal) {
        m_modal_result = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (action == TCloseAction::caNone)
        return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
    } else if (action == TCloseAction::caHide) {
        Hide();
    } else if (action == TCloseAction::caMinimize) {
        if (m_window && Application)
            Application->Desktop().iconify(m_window);
    } else if (Application) {
        // Freed once the messages now waiting have been handled, never from inside its handler.
        std::weak_ptr<bool> alive = m_alive;
        Application->PostMessage([this, alive] {
            if (is_alive(alive))
                delete this;
        });
    }
}

TModalResult TCustomForm::ShowModal()
{
    if (Visible() || !Enabled() || m_modal)
        throw EInvalidOperation(kCannotShowModal);
    if (!Application)
        throw EInvalidOperation("A window needs the application object");
    TApplication& app = *Application;
    app.CancelCapture();
    m_modal = true;
    desktop::WindowId active_before = app.ActiveWindow();

    std::vector<std::weak_ptr<bool>> disabled_alive;
    std::vector<TCustomForm*> disabled;
    for (TCustomForm* f : app.Forms()) {
        if (f != this && f->Visible() && f->Enabled()) {
            disabled.push_back(f);
            disabled_alive.push_back(f->m_alive);
            f->SetEnabled(false);
        }
    }
    std::weak_ptr<bool> self_alive = m_alive;
    auto finish = [&] {
        bool self = is_alive(self_alive);
        bool was_active = self && m_active;
        if (self)
            Hide();
        for (std::size_t i = 0; i < disabled.size(); ++i) {
            if (is_alive(disabled_alive[i]))
                disabled[i]->SetEnabled(true);
        }
        if (was_active && active_before && app.TargetOf(active_before))
            app.Desktop().activate(active_before);
        if (self)
            m_modal = false;
    };

    try {
        m_active_control = FindNextControl(nullptr, true, true);
        if (m_active_control)
            NotifyFocusChanged(m_active_control);
        // Each showing starts afresh: a hidden window has nothing to focus yet, so the activation
        // picks the first tab stop.
        m_focus_given = m_active_control != nullptr;
        m_modal_result = mrNone;
        m_placed = false;
        Show();
        do {
            app.HandleMessage();
            if (app.Terminated()) {
                m_modal_result = mrCancel;
            } else if (m_modal_result != mrNone) {
                TCloseAction action = TCloseAction::caHide;
                if (!CloseQuery())
                    action = TCloseAction::caNone;
                else
                    DoClose(action);
                if (action == TCloseAction::caNone)
                    m_modal_result = mrNone;
            }
        } while (m_modal_result == mrNone);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return m_modal_result;
}

void TCustomForm::CancelModes()
{
    if (m_frame && m_frame->FrameHoldsPointer())
        m_frame->FrameCancelMode();
    if (m_capture) {
        TControl* holder = m_capture;
        m_capture = nullptr;
        holder->CancelMode();
        if (Application)
            Application->Desktop().release_pointer();
    }
}

void TCustomForm::SetCaptureControl(TControl* control)
{
    if (control == m_capture)
        return;
    m_capture = control;
    if (!Application || !m_window)
        return;
    if (control)
        Application->Desktop().capture_pointer(m_window);
    else
        Application->Desktop().release_pointer();
}

void TCustomForm::ControlDestroyed(TControl* control)
{
    if (m_capture == control) {
        m_capture = nullptr;
        if (Application && m_window)
            Application->Desktop().release_pointer();
    }
    if (m_hover == control)
        m_hover = nullptr;
    for (TControl* c = m_active_control; c; c = c->Parent()) {
        if (c == control) {
            m_active_control = nullptr;
            break;
        }
    }
}

void TCustomForm::InvalidateWindowRect(Rect r)
{
    r = r.intersected({ 0, 0, Width(), Height() });
    if (r.empty() || !Visible() || !m_window)
        return;
    bool was_empty = m_invalid.empty();
    m_invalid = m_invalid.united(r);
    if (was_empty && Application)
        Application->PaintRequested(this);
}

void TCustomForm::EnsureImage()
{
    if (Width() <= 0 || Height() <= 0) {
        m_image = gfx::Image();
        return;
    }
    if (m_image.empty() || m_image.width() != Width() || m_image.height() != Height())
        m_image = gfx::Image(Width(), Height());
}

void TCustomForm::PaintWindow()
{
    if (Application)
        Application->PaintDone(this);
    if (m_invalid.empty() || !m_window || !Visible())
        return;
    Rect r = m_invalid;
    m_invalid = {};
    EnsureImage();
    if (m_image.empty())
        return;
    {
        gfx::Canvas canvas(m_image.surface());
        canvas.clip(r);
        Rect window { 0, 0, Width(), Height() };
        if (m_frame)
            m_frame->PaintFrame(canvas, window);
        else if (m_border_style != TFormBorderStyle::bsNone)
            PaintPlainFrame(canvas, window);
        Rect client = ClientRect();
        canvas.save();
        canvas.clip(client);
        canvas.translate(client.origin());
        std::optional<gfx::Color> ground = m_frame ? m_frame->ClientColor() : std::nullopt;
        canvas.fill_rect({ 0, 0, client.width, client.height }, ground ? *ground : ColorToRGB(Color()));
        Paint(canvas);
        for (TControl* c : m_controls)
            PaintControl(canvas, *c, { 0, 0, client.width, client.height });
        canvas.restore();
    }
    Application->Desktop().present(m_window, m_image.surface(), r);
}

void TCustomForm::PaintControl(gfx::Canvas& canvas, TControl& control, Rect clip)
{
    if (!control.Visible())
        return;
    Rect b = control.BoundsRect();
    Rect visible = b.intersected(clip);
    if (visible.empty())
        return;
    canvas.save();
    canvas.translate(b.origin());
    canvas.clip({ 0, 0, b.width, b.height });
    control.Paint(canvas);
    if (auto* win = dynamic_cast<TWinControl*>(&control)) {
        Rect client = win->ClientRect();
        canvas.clip(client);
        canvas.translate(client.origin());
        for (TControl* child : win->m_controls)
            PaintControl(canvas, *child, { 0, 0, client.width, client.height });
    }
    canvas.restore();
}

void TCustomForm::PaintPlainFrame(gfx::Canvas& canvas, Rect window)
{
    canvas.fill_rect(window, ColorToRGB(clBtnFace));
    canvas.bevel(window, ColorToRGB(clBtnHighlight), ColorToRGB(cl3DDkShadow));
    canvas.bevel({ window.x + 1, window.y + 1, window.width - 2, window.height - 2 }, ColorToRGB(clBtnFace),
        ColorToRGB(clBtnShadow));
    Rect bar { kPlainBorder, kPlainBorder, window.width - 2 * kPlainBorder, kPlainCaption - 1 };
    canvas.fill_rect(bar, m_active ? gfx::Color::from_rgb(10, 36, 106) : ColorToRGB(clBtnShadow));
    gfx::Font font = gfx::Font::get({ "Tahoma", -11, gfx::kBold });
    int text_top = bar.y + (bar.height - font.line_height()) / 2;
    canvas.save();
    canvas.clip(bar);
    canvas.text(font, { bar.x + 4, text_top }, Caption(), gfx::Color::from_rgb(255, 255, 255));
    canvas.restore();
}

void TCustomForm::SetHover(TControl* control)
{
    if (control == m_hover)
        return;
    TControl* old = m_hover;
    m_hover = control;
    if (old)
        old->MouseLeave();
    if (control)
        control->MouseEnter();
}

bool TCustomForm::ContextPopup(Point screen)
{
    if (auto* target = dynamic_cast<PopupTarget*>(PopupMenu())) {
        target->Popup(screen.x, screen.y);
        return true;
    }
    return false;
}

void TCustomForm::NotifyFocusChanged(TWinControl* focused)
{
    if (focused)
        m_focus_given = true;
    std::function<void(TWinControl&)> tell = [&](TWinControl& w) {
        for (TControl* c : w.m_controls) {
            if (auto* child = dynamic_cast<TWinControl*>(c)) {
                child->FocusChanged(focused);
                tell(*child);
            }
        }
    };
    tell(*this);
}

namespace {

// The first windowed control in the component tree, depth first, that takes a Return or Escape.
bool offer_dialog_key(const std::vector<TControl*>& controls, desktop::Key key, TShiftState shift)
{
    for (TControl* c : controls) {
        auto* w = dynamic_cast<TWinControl*>(c);
        if (!w)
            continue;
        if (w->DialogKeyTaken(key, shift))
            return true;
        std::vector<TControl*> children;
        for (int i = 0; i < w->ControlCount(); ++i)
            children.push_back(w->Controls(i));
        if (offer_dialog_key(children, key, shift))
            return true;
    }
    return false;
}

} // namespace

bool TCustomForm::DialogKey(desktop::Key key, TShiftState shift)
{
    using desktop::Key;
    if (key == Key::Tab && !(shift & (desktop::kControl | desktop::kAlt))) {
        SelectNext(m_active_control, !(shift & desktop::kShift), true);
        return true;
    }
    if (key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down) {
        // The arrows step through every focusable control, tab stop or not, when a control has the
        // focus and has not kept them for itself.
        if (!m_active_control)
            return false;
        SelectNext(m_active_control, key == Key::Right || key == Key::Down, false);
        return true;
    }
    if (key == Key::Return || key == Key::Escape)
        return offer_dialog_key(m_controls, key, shift);
    return false;
}

void TCustomForm::HandleEvent(const desktop::Event& e)
{
    using Type = desktop::Event::Type;
    try {
        switch (e.type) {
        case Type::MouseMove:
        case Type::MouseEnter:
        case Type::MouseLeave:
        case Type::MouseDown:
        case Type::MouseUp:
        case Type::MouseDoubleClick:
            MouseEvent(e);
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            KeyEvent(e);
            break;
        case Type::Expose:
            InvalidateWindowRect(e.rect);
            break;
        case Type::Activate:
            // The window manager activates a window of the tool that a modal showing has disabled
            // when it is clicked; the activation goes on to the modal form, which takes the keys.
            if (!Enabled() && Application) {
                const std::vector<TCustomForm*>& forms = Application->Forms();
                auto modal = std::find_if(forms.rbegin(), forms.rend(),
                    [](TCustomForm* f) { return f->m_modal && f->Visible() && f->Enabled() && f->m_window; });
                if (modal != forms.rend()) {
                    Application->Desktop().activate((*modal)->m_window);
                    break;
                }
            }
            SetActive(true);
            break;
        case Type::Deactivate:
            SetActive(false);
            break;
        case Type::Configure:
            if (e.rect != m_bounds) {
                Rect old = m_bounds;
                m_bounds = e.rect;
                BoundsChanged(old);
            }
            break;
        case Type::CloseRequest:
            if (Enabled())
                Close();
            break;
        case Type::Iconified:
        case Type::Restored:
            if (m_frame) {
                m_frame->FrameIconified(e.type == Type::Iconified);
                m_frame->FrameStateChanged();
            }
            break;
        default:
            break;
        }
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
}

void TCustomForm::MouseEvent(const desktop::Event& e)
{
    using Type = desktop::Event::Type;
    if (!Enabled())
        return;
    if (e.type == Type::MouseLeave) {
        if (!m_capture)
            SetHover(nullptr);
        if (m_frame)
            m_frame->FrameMouse(e);
        return;
    }
    Rect client = ClientRect();
    bool in_client = client.contains(e.pos);
    if (m_frame && !m_capture && (m_frame->FrameHoldsPointer() || !in_client)) {
        if (!in_client)
            SetHover(nullptr);
        if (m_frame->FrameMouse(e))
            return;
    }
    if (!m_capture && !in_client) {
        SetHover(nullptr);
        return;
    }
    Point p = e.pos - client.origin();
    TControl* hit = ControlAtPos(p, false, true);
    TControl* target = m_capture ? m_capture : (hit ? hit : this);
    Point local = target == this ? p : e.pos - target->WindowOrigin();
    TShiftState shift = e.modifiers;
    std::weak_ptr<bool> alive = m_alive;

    switch (e.type) {
    case Type::MouseEnter:
    case Type::MouseMove:
        if (!m_capture)
            SetHover(hit);
        target->MouseMove(shift, local);
        break;
    case Type::MouseDown:
    case Type::MouseDoubleClick: {
        // Only the left button moves the focus; a right press opens a context menu and no more.
        auto* w = dynamic_cast<TWinControl*>(target);
        if (e.button == desktop::MouseButton::Left && w && w != this && w->CanFocus())
            SetActiveControl(w);
        if (!m_capture)
            SetCaptureControl(target);
        bool dbl = e.type == Type::MouseDoubleClick;
        target->MouseDown(e.button, shift | (dbl ? kDouble : 0), local);
        if (dbl && is_alive(alive))
            target->DblClick();
        break;
    }
    case Type::MouseUp: {
        unsigned button_bit = e.button == desktop::MouseButton::Left ? desktop::kButtonLeft
            : e.button == desktop::MouseButton::Middle               ? desktop::kButtonMiddle
                                                                     : desktop::kButtonRight;
        unsigned remaining
            = shift & (desktop::kButtonLeft | desktop::kButtonMiddle | desktop::kButtonRight) & ~button_bit;
        if (remaining == 0 && m_capture == target)
            SetCaptureControl(nullptr);
        target->MouseUp(e.button, shift, local);
        if (!is_alive(alive))
            return;
        if (e.button == desktop::MouseButton::Right && in_client) {
            TControl* under = ControlAtPos(p, true, true);
            (under ? under : this)->ContextPopup(e.screen_pos);
        }
        break;
    }
    default:
        break;
    }
}

void TCustomForm::KeyEvent(const desktop::Event& e)
{
    if (!Enabled())
        return;
    if (e.type == desktop::Event::Type::KeyDown && m_frame && m_frame->FrameKey(e))
        return;
    desktop::Key key = e.key;
    TShiftState shift = e.modifiers;
    TWinControl* target = m_active_control && m_active_control->CanFocus() ? m_active_control : nullptr;
    if (e.type == desktop::Event::Type::KeyUp) {
        if (m_key_preview)
            KeyUp(key, shift);
        if (key != desktop::Key::None && target)
            target->KeyUp(key, shift);
        return;
    }
    if (m_key_preview) {
        KeyDown(key, shift);
        if (key == desktop::Key::None)
            return;
    }
    if (key == desktop::Key::Menu || (key == desktop::Key::F10 && (shift & desktop::kShift))) {
        Point at = ClientToScreen({ 0, 0 });
        (target ? static_cast<TControl*>(target) : this)->ContextPopup(at);
        return;
    }
    if (!(target && target->WantsKey(key, shift)) && DialogKey(key, shift))
        return;
    if (target) {
        target->KeyDown(key, shift);
        if (key != desktop::Key::None && !e.text.empty())
            target->KeyPress(e.text);
    } else if (!m_key_preview) {
        KeyDown(key, shift);
    }
}

} // namespace fw
