// From X events to the sink's events: one switch, one handler per kind.
//
// Where X differs from the headless desktop's order: the server sends a window's Expose when it
// maps, and the window manager's focus change (Deactivate, Activate) follows; configure notices
// for the program's own moves are dropped, so Configure comes only from the window manager.

#include "platform/desktop/x11/x11_state.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace desktop::x11 {

namespace {

// An id of 0 stands for no window: the events about the tray host, the work area and the settings
// go out that way. Callers fill in any further fields before they emit.
Event make_event(Event::Type type, WindowId window = 0)
{
    Event e;
    e.type = type;
    e.window = window;
    return e;
}

// Translates the state mask of a pointer or key event. X reports the state from just before the
// event, so a left press arrives without kButtonLeft and its release with it. Bits not tested
// here, such as Caps Lock, are dropped.
unsigned modifiers_of(unsigned state)
{
    unsigned out = 0;
    if (state & ShiftMask)
        out |= kShift;
    if (state & ControlMask)
        out |= kControl;
    if (state & Mod1Mask)
        out |= kAlt;
    if (state & Button1Mask)
        out |= kButtonLeft;
    if (state & Button2Mask)
        out |= kButtonMiddle;
    if (state & Button3Mask)
        out |= kButtonRight;
    return out;
}

// Returning kNoButton makes on_button drop the event, so a wheel step never becomes a press.
MouseButton button_of(unsigned button)
{
    switch (button) {
    case Button1:
        return MouseButton::Left;
    case Button2:
        return MouseButton::Middle;
    case Button3:
        return MouseButton::Right;
    default:
        return kNoButton; // the wheel and extra buttons
    }
}

Key key_of(KeySym sym)
{
    switch (sym) {
    case XK_Tab:
    case XK_ISO_Left_Tab: // Shift+Tab; the Shift bit is in the state
        return Key::Tab;
    case XK_Return:
    case XK_KP_Enter:
        return Key::Return;
    case XK_Escape:
        return Key::Escape;
    case XK_space:
        return Key::Space;
    case XK_Left:
        return Key::Left;
    case XK_Up:
        return Key::Up;
    case XK_Right:
        return Key::Right;
    case XK_Down:
        return Key::Down;
    case XK_Menu:
        return Key::Menu;
    case XK_Shift_L:
    case XK_Shift_R:
        return Key::Shift;
    case XK_Control_L:
    case XK_Control_R:
        return Key::Control;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return Key::Alt;
    default:
        break;
    }
    // The X symbols F1 to F12 are consecutive, and the Key values must be too: XK_F5 is 4 past
    // XK_F1 and so becomes Key::F1 + 4.
    if (sym >= XK_F1 && sym <= XK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(sym - XK_F1));
    return Key::Other;
}

// The printable text of a key symbol, UTF-8; empty for control keys.
std::string text_of(KeySym sym)
{
    // Latin-1 symbols equal their code points; symbols of the form 0x01xxxxxx carry the code point
    // in the low 24 bits. Anything else, Return and the arrows included, leaves 0 and so yields no
    // text.
    unsigned long code = 0;
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
        code = sym;
    else if ((sym & 0xff000000) == 0x01000000)
        code = sym & 0x00ffffff;
    // This also stops control codes that arrive in the 0x01xxxxxx form, and values past the end of
    // Unicode.
    if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) || code > 0x10ffff)
        return {};
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // The shift binds tighter than the or. For 0xe9 the two bytes are 0xc0 | 3 and 0x80 |
        // 0x29, that is c3 a9.
        out += static_cast<char>(0xc0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        // For example 0x010020ac gives code 0x20ac and the bytes e2 82 ac.
        out += static_cast<char>(0xe0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    return out;
}

} // namespace

// Takes one event from the queue and sends it to its handler. Windows are looked up with find,
// which may give null: events for windows without a record can still arrive, and they are ignored.
void X11Desktop::process_event(XEvent& e)
{
    // The tray code sees each event first, and what it claims goes no further.
    if (tray_event(e))
        return;
    switch (e.type) {
    case Expose:
        if (WindowRecord* w = m.find(e.xexpose.window)) {
            Rect r { e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height };
            // The server splits one exposure into several rectangles, with count telling how many
            // follow. They are gathered here, so counts 2, 1, 0 lead to a single expose event for
            // their union.
            w->pending_expose = w->pending_expose.united(r);
            if (e.xexpose.count == 0) {
                Event out = make_event(kExposeEvent, w->id);
                out.rect = w->pending_expose;
                w->pending_expose = {};
                m.emit(out);
            }
        }
        break;
    case ConfigureNotify:
        on_configure(e.xconfigure);
        break;
    case ReparentNotify:
        // on_configure relies on this flag to know whether a real notice's coordinates are
        // relative to the root or to a frame.
        if (WindowRecord* w = m.find(e.xreparent.window))
            w->reparented = e.xreparent.parent != m.root;
        break;
    case MapNotify:
        if (WindowRecord* w = m.find(e.xmap.window))
            w->mapped = true;
        break;
    case UnmapNotify:
        if (WindowRecord* w = m.find(e.xunmap.window)) {
            w->mapped = false;
            // A window that is no longer shown must not keep the mouse capture or the input grab,
            // or input would stay tied to it.
            if (m.capture == w->id)
                m.capture = 0;
            if (m.grab == w->id)
                release_input();
        }
        break;
    case DestroyNotify:
        // The second test matters when there is no tray host: tray_owner is then 0 and must not
        // match anything.
        if (e.xdestroywindow.window == m.tray_owner && m.tray_owner) {
            m.tray_owner = 0;
            drop_tray_icons();
            m.emit(make_event(Event::Type::TrayHostChanged));
        }
        break;
    case PropertyNotify:
        on_property(e.xproperty);
        break;
    case ClientMessage:
        on_client_message(e.xclient);
        break;
    case FocusIn:
    case FocusOut:
        on_focus(e.xfocus, e.type == FocusIn);
        break;
    case ButtonPress:
    case ButtonRelease:
        on_button(e.xbutton, e.type == ButtonPress);
        break;
    case MotionNotify:
        on_motion(e.xmotion);
        break;
    case EnterNotify:
    case LeaveNotify:
        on_crossing(e.xcrossing, e.type == EnterNotify);
        break;
    case KeyPress:
    case KeyRelease:
        on_key(e.xkey, e.type == KeyPress);
        break;
    case MappingNotify:
        // Xlib caches the keyboard mapping; without this, XLookupString in on_key would go on
        // using the old layout.
        XRefreshKeyboardMapping(&e.xmapping);
        break;
    default:
        // Extension event numbers are assigned by the server at run time, so they cannot be case
        // labels.
        if (m.shm && e.type == m.shm_completion) {
            // The server has finished reading the shared image, so present can write into it again
            // without waiting in XSync.
            if (WindowRecord* w = m.find(reinterpret_cast<XShmCompletionEvent&>(e).drawable))
                w->shm.busy = false;
        } else if (m.randr_event_base >= 0 && e.type == m.randr_event_base + RRScreenChangeNotify) {
            // Brings Xlib's own record of the screen size up to date before the monitors are read
            // again.
            XRRUpdateConfiguration(&e);
            read_monitors();
            m.emit(make_event(Event::Type::WorkAreaChanged));
        }
        break;
    }
}

// Tells moves and resizes made by the window manager from echoes of the program's own requests, by
// comparing each notice with the bounds already on record.
void X11Desktop::on_configure(const XConfigureEvent& e)
{
    WindowRecord* w = m.find(e.window);
    if (!w)
        return;
    Size size { e.width, e.height };
    // X has no windows of zero size, so recorded bounds of 0 x 20 must compare as 1 x 20;
    // otherwise the echo of such a request would look like a change.
    Size known { static_cast<int>(std::max(1, w->bounds.width)),
        static_cast<int>(std::max(1, w->bounds.height)) };
    Rect now { e.x, e.y, e.width, e.height };
    if (!e.send_event && w->reparented) {
        // A real notice inside a frame is relative to the frame: only a new size says anything.
        if (size == known)
            return;
        // Notices sent by the window manager (send_event) already hold root coordinates, as do
        // real ones for unframed windows. Only this case has to ask the server, which costs a
        // round trip.
        Window child = 0;
        XTranslateCoordinates(m.display, w->xid, m.root, 0, 0, &now.x, &now.y, &child);
    }
    if (now.origin() == w->bounds.origin() && size == known)
        return; // the program's own request, confirmed
    // Recorded before the event goes out, so a repeat of the same notice matches and is dropped.
    w->bounds = now;
    Event out = make_event(Event::Type::Configure, w->id);
    out.rect = now;
    m.emit(out);
}

void X11Desktop::on_property(const XPropertyEvent& e)
{
    if (e.window == m.root) {
        if (e.atom == m.atom(NET_WORKAREA) || e.atom == m.atom(NET_CURRENT_DESKTOP)) {
            std::vector<Monitor> before = m.monitors;
            read_monitors();
            // These properties also change when nothing relevant does, as on a switch between
            // desktops with equal work areas. Only a different number of monitors, geometry or
            // work area is reported.
            bool same = before.size() == m.monitors.size();
            for (size_t i = 0; same && i < before.size(); ++i)
                same = before[i].geometry == m.monitors[i].geometry
                    && before[i].work_area == m.monitors[i].work_area;
            if (!same)
                m.emit(make_event(Event::Type::WorkAreaChanged));
        } else if (e.atom == m.atom(NET_SUPPORTING_WM_CHECK)) {
            m.read_window_manager();
        } else if (e.atom == m.atom(RESOURCE_MANAGER)) {
            read_dpi();
            m.emit(make_event(Event::Type::SettingsChanged));
        }
        return;
    }
    WindowRecord* w = m.find(e.window);
    if (!w || e.atom != m.atom(WM_STATE))
        return;
    // If the property is missing or malformed the state stays Withdrawn, which matches neither
    // branch below and so changes nothing.
    long state = WithdrawnState;
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* data = nullptr;
    // Xlib delivers format 32 data as an array of long, even where long has 64 bits, hence the
    // cast below. The first item is the state.
    if (XGetWindowProperty(m.display, w->xid, m.atom(WM_STATE), 0, 2, False, m.atom(WM_STATE), &type, &format,
            &n, &rest, &data)
            == Success
        && data && format == 32 && n >= 1)
        state = reinterpret_cast<const long*>(data)[0];
    if (data)
        XFree(data);
    // The iconified flag makes each change count once: a second IconicState in a row emits
    // nothing, and Restored follows only an earlier Iconified.
    if (state == IconicState && !w->iconified && w->visible) {
        w->iconified = true;
        m.emit(make_event(Event::Type::Iconified, w->id));
    } else if (state == NormalState && w->iconified) {
        w->iconified = false;
        m.emit(make_event(Event::Type::Restored, w->id));
    }
}

void X11Desktop::on_client_message(const XClientMessageEvent& e)
{
    if (e.message_type == m.atom(WM_PROTOCOLS) && e.format == 32
        && static_cast<Atom>(e.data.l[0]) == m.atom(WM_DELETE_WINDOW)) {
        // wmctrl -c, the taskbar's close and the window manager's Alt+F4 all arrive here.
        if (WindowRecord* w = m.find(e.window)) {
            // For this protocol message the second data item is the timestamp.
            m.last_time = static_cast<Time>(e.data.l[1]);
            m.emit(make_event(Event::Type::CloseRequest, w->id));
        }
    } else if (e.window == m.root && e.message_type == m.atom(MANAGER)
        && static_cast<Atom>(e.data.l[1]) == m.atom(NET_SYSTEM_TRAY_S)) {
        // A MANAGER message announces a new owner of the selection named in its second data item,
        // here the tray's.
        bool before = m.tray_owner != 0;
        watch_tray_owner();
        // Emits unless there was no host before and there is still none. One host replacing
        // another counts as a change, since the new one knows nothing of the old one's icons.
        if (before != (m.tray_owner != 0) || before)
            m.emit(make_event(Event::Type::TrayHostChanged));
    }
}

// Keeps m.active as the one active window and pairs the events: Deactivate for the old window
// comes before Activate for the new.
void X11Desktop::on_focus(const XFocusChangeEvent& e, bool in)
{
    // Focus moving for a grab (a menu's, the window manager's) is not activation; nor are the
    // notices about the pointer's window or our own children.
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab)
        return;
    if (e.detail == NotifyInferior || e.detail == NotifyPointer || e.detail == NotifyPointerRoot
        || e.detail == NotifyDetailNone)
        return;
    WindowRecord* w = m.find(e.window);
    // Popups never become the active window, so opening one leaves its owner's activation alone.
    if (!w || w->params.kind == WindowKind::Popup)
        return;
    if (in) {
        if (m.active == w->id)
            return;
        // FocusIn may come while another window still counts as active. With A active, FocusIn on
        // B emits Deactivate A, then Activate B; a late FocusOut for A is then ignored, because A
        // is no longer m.active.
        if (m.active) {
            WindowId previous = m.active;
            m.active = 0;
            m.emit(make_event(Event::Type::Deactivate, previous));
        }
        m.active = w->id;
        m.emit(make_event(Event::Type::Activate, w->id));
    } else if (m.active == w->id) {
        m.active = 0;
        m.emit(make_event(Event::Type::Deactivate, w->id));
    }
}

void X11Desktop::on_button(const XButtonEvent& e, bool press)
{
    // Taken before any early return, so input that is dropped still advances the last known server
    // time.
    m.last_time = e.time;
    WindowRecord* w = m.find(e.window);
    MouseButton button = button_of(e.button);
    if (!w || !w->enabled || button == kNoButton)
        return;
    Event out = make_event(press ? Event::Type::MouseDown : Event::Type::MouseUp, w->id);
    out.pos = { e.x, e.y };
    out.screen_pos = { e.x_root, e.y_root };
    out.button = button;
    out.modifiers = modifiers_of(e.state);
    out.time_ms = static_cast<std::uint32_t>(e.time);
    if (press) {
        PressRecord& last = m.last_press;
        // A second press counts as double only in the same window, with the same button, soon
        // enough, and near the first on each axis. Positions are root coordinates. Wheel steps
        // returned earlier, so they do not disturb the record.
        bool twice = last.valid && last.window == w->id && last.button == button
            && e.time - last.time < kDoubleClickMs && std::abs(e.x_root - last.pos.x) <= kDoubleClickDistance
            && std::abs(e.y_root - last.pos.y) <= kDoubleClickDistance;
        if (twice) {
            // Replaces the MouseDown instead of following it: three quick presses give MouseDown,
            // MouseDoubleClick, MouseDown.
            out.type = Event::Type::MouseDoubleClick;
            last = {}; // a third press starts over
        } else {
            last = { w->id, button, out.screen_pos, e.time, true };
        }
    }
    m.emit(out);
}

void X11Desktop::on_motion(const XMotionEvent& first)
{
    // Only the latest position of a run of motion counts (a drag would lag behind otherwise). The
    // run ends at the first other event: a motion after a press or release stays after it.
    XEvent latest;
    latest.xmotion = first;
    // Reads what has already arrived without waiting for more, so XPeekEvent below cannot block.
    while (XEventsQueued(m.display, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(m.display, &next);
        // Peeking leaves the event that ends the run in the queue. Motions at x = 10, 14 and 19
        // followed by a press yield one MouseMove at 19, and the press is handled next.
        if (next.type != MotionNotify || next.xmotion.window != first.window)
            break;
        XNextEvent(m.display, &latest);
    }
    const XMotionEvent& e = latest.xmotion;
    m.last_time = e.time;
    WindowRecord* w = m.find(e.window);
    if (!w || !w->enabled)
        return;
    Event out = make_event(Event::Type::MouseMove, w->id);
    out.pos = { e.x, e.y };
    out.screen_pos = { e.x_root, e.y_root };
    out.modifiers = modifiers_of(e.state);
    out.time_ms = static_cast<std::uint32_t>(e.time);
    m.emit(out);
}

void X11Desktop::on_crossing(const XCrossingEvent& e, bool enter)
{
    // Crossings caused by a grab starting or ending are not real pointer movement, and
    // NotifyInferior means the pointer only passed between the window and its own child.
    if (e.mode != NotifyNormal || e.detail == NotifyInferior)
        return;
    WindowRecord* w = m.find(e.window);
    if (!w || !w->enabled)
        return;
    Event out = make_event(enter ? Event::Type::MouseEnter : Event::Type::MouseLeave, w->id);
    out.pos = { e.x, e.y };
    out.screen_pos = { e.x_root, e.y_root };
    out.modifiers = modifiers_of(e.state);
    out.time_ms = static_cast<std::uint32_t>(e.time);
    m.emit(out);
}

void X11Desktop::on_key(XKeyEvent& e, bool press)
{
    m.last_time = e.time;
    WindowRecord* w = m.find(e.window);
    if (!w || !w->enabled)
        return;
    char buffer[32];
    KeySym sym = NoSymbol;
    // Only the symbol is used, with Shift and the locks already applied; the buffer is ignored.
    // Control does not alter the symbol, so Ctrl+C still carries the text "c" and receivers must
    // look at the modifiers.
    XLookupString(&e, buffer, sizeof buffer, &sym, nullptr);
    Event out = make_event(press ? Event::Type::KeyDown : Event::Type::KeyUp, w->id);
    out.key = key_of(sym);
    out.modifiers = modifiers_of(e.state);
    out.time_ms = static_cast<std::uint32_t>(e.time);
    if (press)
        out.text = text_of(sym);
    m.emit(out);
}

} // namespace desktop::x11
