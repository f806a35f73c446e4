// What a test injects into the headless desktop, as the user and as the window system: pointer and
// keys at screen coordinates, the window manager's requests, the taskbar, the notification area's
// host and the session. Pointer input is routed as the header states and leaves through the same
// queue as the events that requests bring.

#include "platform/desktop/headless/headless_state.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace desktop {

using headless::Scene;

namespace {

// Both callers convert the button before they move the pointer, so a bad button throws with
// nothing changed.
unsigned button_bit(MouseButton b)
{
    switch (b) {
    case MouseButton::Left:
        return kButtonLeft;
    case MouseButton::Middle:
        return kButtonMiddle;
    case MouseButton::Right:
        return kButtonRight;
    case MouseButton::None:
        break;
    }
    throw std::invalid_argument("headless desktop: a press needs a mouse button");
}

} // namespace

// State: routing.

WindowId HeadlessDesktop::State::holder() const
{
    // The order is the precedence. Each hold is kept separately, so when a grab is released while
    // a button is down, the pointer falls back to the capture or to the window that took the
    // press.
    if (grab)
        return grab;
    if (capture)
        return capture;
    return implicit_grab;
}

// A press that no window of ours took (the desktop, the taskbar) belongs to another client until
// every button is up, so meanwhile our windows hear nothing of the pointer.
WindowId HeadlessDesktop::State::route() const
{
    WindowId h = holder();
    if (h)
        return h;
    return buttons || tray_press ? 0 : topmost_at(pointer);
}

// Looks at the icons alone; mouse_down() asks only when no window took the point, which is what
// puts the icons beneath the windows.
TrayIconId HeadlessDesktop::State::tray_at(Point screen) const
{
    for (const headless::TrayRecord& t : tray) {
        if (t.info.bounds.contains(screen))
            return t.info.id;
    }
    return 0;
}

// While something holds the pointer only the holder hears of crossings, as under an X grab: it is
// told when the pointer leaves it, and the window under the pointer is told once the hold ends.
WindowId HeadlessDesktop::State::hover_target() const
{
    WindowId under = topmost_at(pointer);
    WindowId h = holder();
    // With a holder, the answer is that window while the pointer is over it, else none. Without
    // one, during a press on the desktop or an icon, h is 0 and both branches give 0.
    if (h || tray_press || buttons)
        return under == h ? h : 0;
    return under;
}

void HeadlessDesktop::State::update_hover(unsigned modifiers)
{
    WindowId target = hover_target();
    if (target == hover)
        return;
    // The window is looked up first because pointer_event() throws for an unknown id.
    if (hover && windows.count(hover))
        post_input(pointer_event(Event::Type::MouseLeave, hover, MouseButton::None, modifiers));
    // The hover is recorded even for a disabled window, whose events are dropped; enabling it
    // later under a resting pointer brings no MouseEnter.
    hover = target;
    if (hover)
        post_input(pointer_event(Event::Type::MouseEnter, hover, MouseButton::None, modifiers));
}

Event HeadlessDesktop::State::pointer_event(
    Event::Type type, WindowId id, MouseButton button, unsigned modifiers) const
{
    Event e;
    e.type = type;
    e.window = id;
    e.screen_pos = pointer;
    // The position lies outside the window, and may be negative, when a holder gets input from
    // elsewhere on the screen.
    e.pos = pointer - get(id).info.bounds.origin();
    e.button = button;
    e.modifiers = modifiers | buttons;
    return e;
}

void HeadlessDesktop::State::move_pointer(Point screen, unsigned modifiers)
{
    Rect r = root();
    // The right and bottom edges are exclusive: on a 1280x1024 screen (5000, -3) becomes (1279,
    // 0).
    screen = { std::clamp(screen.x, r.left(), r.right() - 1), std::clamp(screen.y, r.top(), r.bottom() - 1) };
    if (screen == pointer)
        return;
    pointer = screen;
    // Crossings go first, so a window hears MouseEnter before its first MouseMove.
    update_hover(modifiers);
    if (WindowId target = route())
        post_input(pointer_event(Event::Type::MouseMove, target, MouseButton::None, modifiers));
}

// The user.

void HeadlessDesktop::mouse_move(Point screen, unsigned modifiers)
{
    m->move_pointer(screen, modifiers);
}

void HeadlessDesktop::mouse_down(Point screen, MouseButton button, unsigned modifiers)
{
    const unsigned bit = button_bit(button);
    m->move_pointer(screen, modifiers);
    // Only the first button down chooses who owns the press; further buttons go to the same window
    // or icon until all are up.
    const bool first = m->buttons == 0;
    WindowId target = m->route();
    TrayIconId icon = 0;
    if (first && !m->holder()) {
        if (!target && m->tray_host)
            icon = m->tray_at(m->pointer);
        // Disabled windows pass activatable() and so are activated too, though post_input() then
        // drops the press itself.
        if (target && m->activatable(target) && target != m->active) {
            // Click to focus: the window manager raises and activates before the press arrives.
            const Scene before = m->scene();
            m->raise(target);
            m->active = target;
            m->settle(before);
            target = m->route();
        }
        // From here on moves and releases reach this window wherever the pointer goes. It is set
        // after the focus change, so the crossings in settle() are worked out with nothing holding
        // the pointer. At most one of target and icon is set.
        m->implicit_grab = target;
        m->tray_press = icon;
    } else if (m->tray_press && !m->holder()) {
        icon = m->tray_press;
    }

    const headless::PressMemory& last = m->last_press ? *m->last_press : headless::PressMemory {};
    // Requiring a target or an icon matters: two presses on the bare desktop both record 0 for
    // each and would otherwise match. The distance is measured per axis, not diagonally.
    const bool same_place = (target || icon) && last.window == target && last.tray == icon
        && last.button == button && m->time - last.time < kDoubleClickMs
        && std::abs(m->pointer.x - last.screen.x) <= kDoubleClickDistance
        && std::abs(m->pointer.y - last.screen.y) <= kDoubleClickDistance;
    // Four quick presses in one place therefore give down, double-click, down, double-click.
    if (same_place && m->last_press)
        m->last_press.reset(); // a third press starts over
    else
        m->last_press = headless::PressMemory { target, icon, button, m->time, m->pointer };

    if (icon) {
        Event e;
        e.type = same_place ? Event::Type::TrayDoubleClick : Event::Type::TrayMouseDown;
        e.tray = icon;
        e.screen_pos = m->pointer;
        e.button = button;
        e.modifiers = modifiers | m->buttons;
        m->post(std::move(e));
    } else if (target) {
        auto type = same_place ? Event::Type::MouseDoubleClick : Event::Type::MouseDown;
        m->post_input(m->pointer_event(type, target, button, modifiers));
    }
    // Set only after the event is built, so its modifiers show the buttons held before this press.
    m->buttons |= bit;
}

void HeadlessDesktop::mouse_up(Point screen, MouseButton button, unsigned modifiers)
{
    const unsigned bit = button_bit(button);
    m->move_pointer(screen, modifiers);
    // The pointer has moved by now all the same, and MouseMove and crossings may have been sent.
    if ((m->buttons & bit) == 0)
        return; // a release without its press: the window system sends nothing
    // The icon that took the press gets the release too, even if the pointer has left it.
    if (m->tray_press && !m->holder()) {
        Event e;
        e.type = Event::Type::TrayMouseUp;
        e.tray = m->tray_press;
        e.screen_pos = m->pointer;
        e.button = button;
        e.modifiers = modifiers | m->buttons;
        m->post(std::move(e));
    } else if (WindowId target = m->route()) {
        m->post_input(m->pointer_event(Event::Type::MouseUp, target, button, modifiers));
    }
    // Cleared after the event is built, so a release still carries its own button in its
    // modifiers.
    m->buttons &= ~bit;
    // The press ends with the last button, not the first one released. Only then can the window
    // under the pointer get the MouseEnter held back meanwhile.
    if (m->buttons == 0) {
        m->implicit_grab = 0;
        m->tray_press = 0;
        m->update_hover(modifiers);
    }
}

void HeadlessDesktop::click(Point screen, MouseButton button, unsigned modifiers)
{
    mouse_down(screen, button, modifiers);
    mouse_up(screen, button, modifiers);
}

void HeadlessDesktop::key_down(Key k, unsigned modifiers, std::string text)
{
    // Neither id can be stale: destroying a window clears its grab and moves activation on, so
    // get() below finds the target. A disabled target loses the key in post_input(), and no other
    // window gets it.
    WindowId target = m->grab ? m->grab : m->active;
    if (!target)
        return;
    Event e;
    e.type = Event::Type::KeyDown;
    e.window = target;
    e.key = k;
    e.modifiers = modifiers | m->buttons;
    e.text = std::move(text);
    e.screen_pos = m->pointer;
    e.pos = m->pointer - m->get(target).info.bounds.origin();
    m->post_input(std::move(e));
}

void HeadlessDesktop::key_up(Key k, unsigned modifiers)
{
    WindowId target = m->grab ? m->grab : m->active;
    if (!target)
        return;
    Event e;
    e.type = Event::Type::KeyUp;
    e.window = target;
    e.key = k;
    e.modifiers = modifiers | m->buttons;
    e.screen_pos = m->pointer;
    e.pos = m->pointer - m->get(target).info.bounds.origin();
    m->post_input(std::move(e));
}

void HeadlessDesktop::key(Key k, unsigned modifiers, std::string text)
{
    key_down(k, modifiers, std::move(text));
    key_up(k, modifiers);
}

// Pointer capture and grabs.

void HeadlessDesktop::capture_pointer(WindowId id)
{
    // A refused call leaves an earlier capture in place.
    if (!m->viewable(id))
        return;
    m->capture = id;
    m->update_hover(0);
}

void HeadlessDesktop::release_pointer()
{
    // Ends the capture alone; a grab, or a press still under way, keeps holding the pointer.
    m->capture = 0;
    m->update_hover(0);
}

bool HeadlessDesktop::grab_input(WindowId popup)
{
    // A refusal leaves an existing grab as it is. The window's kind is not checked, only that it
    // is on the screen.
    if (m->grabs_refused || !m->viewable(popup))
        return false;
    m->grab = popup;
    m->update_hover(0);
    return true;
}

void HeadlessDesktop::release_input()
{
    m->grab = 0;
    m->update_hover(0);
}

Point HeadlessDesktop::pointer_position() const
{
    return m->pointer;
}

void HeadlessDesktop::refuse_input_grabs(bool refuse)
{
    // Affects later grab_input() calls only; a grab already held continues.
    m->grabs_refused = refuse;
}

// The window manager and the taskbar.

void HeadlessDesktop::request_close(WindowId id)
{
    // Rejects an unknown id. The request is then sent with post(), so disabled windows receive it
    // as well.
    m->get(id);
    m->post(Event::Type::CloseRequest, id);
}

void HeadlessDesktop::move_by_window_manager(WindowId id, Rect r)
{
    if (r.width < 0 || r.height < 0)
        throw std::invalid_argument("headless desktop: negative window size");
    headless::WindowRecord& w = m->get(id);
    const Scene before = m->scene();
    bool resized = m->move_window(w, r);
    Event e;
    e.type = Event::Type::Configure;
    e.window = id;
    e.rect = r;
    // Posted before settle() so that Configure comes ahead of the exposures. Unlike set_bounds(),
    // this does not return early when the bounds are unchanged, so Configure is sent then too.
    m->post(std::move(e));
    m->settle(before, resized ? id : 0);
}

void HeadlessDesktop::taskbar_click(WindowId id)
{
    const HeadlessWindow& info = m->get(id).info;
    if (info.taskbar_title.empty() || !info.visible)
        throw std::invalid_argument(
            "headless desktop: window " + std::to_string(id) + " has no taskbar entry");
    // This test comes first, since an iconified window has to be restored whatever else holds.
    if (info.iconified)
        restore(id);
    else if (m->active == id)
        iconify(id);
    else
        activate(id);
}

// The notification area.

bool HeadlessDesktop::tray_host_present() const
{
    return m->tray_host;
}

TrayIconId HeadlessDesktop::add_tray_icon(cairo_surface_t* icon, const std::string& tooltip)
{
    if (!m->tray_host)
        return 0;
    headless::TrayRecord t;
    t.tile = headless::tray_tile(icon);
    t.info.id = m->next_tray++;
    t.info.tooltip = tooltip;
    t.info.icon_size = { cairo_image_surface_get_width(icon), cairo_image_surface_get_height(icon) };
    m->tray.push_back(std::move(t));
    // A new icon takes the rightmost place and shifts the earlier ones left, so bounds read before
    // this call are out of date.
    m->place_tray();
    return m->tray.back().info.id;
}

void HeadlessDesktop::remove_tray_icon(TrayIconId id)
{
    std::erase_if(m->tray, [id](const headless::TrayRecord& t) { return t.info.id == id; });
    // If the icon goes while pressed, the held button still keeps route() at 0, so the release
    // that follows is sent to nobody.
    if (m->tray_press == id)
        m->tray_press = 0;
    if (m->last_press && m->last_press->tray == id)
        m->last_press.reset();
    m->place_tray();
}

std::vector<HeadlessTrayIcon> HeadlessDesktop::tray() const
{
    std::vector<HeadlessTrayIcon> out;
    for (const headless::TrayRecord& t : m->tray)
        out.push_back(t.info);
    return out;
}

void HeadlessDesktop::tray_mouse_down(TrayIconId id, MouseButton button)
{
    // Presses the icon's centre through the ordinary mouse path: an icon at (1256, 998) is pressed
    // at (1267, 1009). A window covering that point, or one holding the pointer, therefore gets
    // the press instead.
    Rect r = m->get_tray(id).info.bounds;
    mouse_down({ r.x + r.width / 2, r.y + r.height / 2 }, button);
}

void HeadlessDesktop::tray_mouse_up(TrayIconId id, MouseButton button)
{
    Rect r = m->get_tray(id).info.bounds;
    mouse_up({ r.x + r.width / 2, r.y + r.height / 2 }, button);
}

void HeadlessDesktop::tray_double_click(TrayIconId id)
{
    // The clock and the pointer stand still between the two clicks, which is what lets the second
    // press pair with the first.
    tray_mouse_down(id, MouseButton::Left);
    tray_mouse_up(id, MouseButton::Left);
    tray_mouse_down(id, MouseButton::Left);
    tray_mouse_up(id, MouseButton::Left);
}

void HeadlessDesktop::set_tray_host(bool present)
{
    if (present == m->tray_host)
        return;
    m->tray_host = present;
    // All traces of the icons go with the host, while a remembered press on a window survives.
    // When a host appears the strip starts empty, and programs have to add their icons again.
    if (!present) {
        m->tray.clear();
        m->tray_press = 0;
        if (m->last_press && m->last_press->tray)
            m->last_press.reset();
    }
    m->post(Event::Type::TrayHostChanged, 0);
}

// The desktop and the session.

void HeadlessDesktop::set_work_area_taskbar(int height)
{
    if (height < 0 || height > m->config.screen.height)
        throw std::invalid_argument(
            "headless desktop: taskbar height " + std::to_string(height) + " out of range");
    if (height == m->config.taskbar_height)
        return;
    // Stored before place_tray(), which reads it to find the bar. Windows keep their bounds; the
    // program learns of the new work area only through the event.
    m->config.taskbar_height = height;
    m->place_tray();
    m->post(Event::Type::WorkAreaChanged, 0);
}

void HeadlessDesktop::settings_changed()
{
    m->post(Event::Type::SettingsChanged, 0);
}

void HeadlessDesktop::end_session()
{
    m->post(Event::Type::SessionEnd, 0);
}

void HeadlessDesktop::advance_time(std::uint32_t ms)
{
    // Unsigned arithmetic wraps, and mouse_down() subtracts two such times, so short intervals
    // come out right even across the wrap.
    m->time += ms;
}

} // namespace desktop
