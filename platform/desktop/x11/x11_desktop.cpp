// The X11 desktop's requests: opening the display, monitors and settings, windows, input and the
// wait. Events that answer them are translated in x11_events.cpp.
//
// How the tool gets one taskbar entry: every managed window carries _NET_WM_STATE_SKIP_TASKBAR and
// _SKIP_PAGER except the one given the taskbar title; that one's _NET_WM_NAME is the title while its
// WM_NAME stays the caption (the taskbar reads _NET_WM_NAME first). Owned windows are also
// WM_TRANSIENT_FOR their owner, so the window manager keeps them above it. No decoration comes
// from _MOTIF_WM_HINTS; WM_NORMAL_HINTS with USPosition places even the first map exactly.

#include "platform/desktop/x11/x11_state.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace desktop {

DisplayError::DisplayError(std::string message)
    : sys::Exception(std::move(message))
{
}

// A null or empty name means the one in DISPLAY. Failure to open the display or an unusable visual
// leaves here as a DisplayError, a failed eventfd as a sys::Exception.
std::unique_ptr<Desktop> open_x11_desktop(const char* display_name)
{
    return std::make_unique<x11::X11Desktop>(display_name);
}

namespace x11 {

namespace {

// The Motif hints that ask for no decoration: flags MWM_HINTS_DECORATIONS, decorations none.
struct MotifHints {
    // Bit 1 marks the decorations field as meaningful, so its 0 means none; functions, input_mode
    // and status are not flagged. The fields are longs, in this order, because Xlib takes format
    // 32 property data as an array of C longs; create_window() writes the struct as five such
    // items.
    unsigned long flags = 2;
    unsigned long functions = 0;
    unsigned long decorations = 0;
    long input_mode = 0;
    unsigned long status = 0;
};

constexpr long kEventMask = ExposureMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask
    | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask
    | EnterWindowMask | LeaveWindowMask;
// XGrabPointer accepts pointer event bits alone and answers others with BadValue, so this cannot
// simply be kEventMask.
constexpr unsigned kPointerMask
    = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// X sizes are 1 to 32767 pixels; a window of no size is kept 1 x 1 on the server.
unsigned x_size(int v)
{
    // The upper bound keeps the value within a signed 16-bit coordinate: 0 becomes 1, 40000
    // becomes 32767. A zero size in a create or resize request would be a BadValue error.
    return static_cast<unsigned>(std::clamp(v, 1, SHRT_MAX));
}
short x_coord(int v)
{
    // X rectangles carry signed 16-bit positions. Clamping turns 40000 into 32767, where a bare
    // cast would wrap it to -25536 and put the rectangle on the other side.
    return static_cast<short>(std::clamp(v, SHRT_MIN, SHRT_MAX));
}

// The display name for error messages. It follows the constructor's choice: an empty name counts
// as none, and DISPLAY is consulted next.
std::string shown_name(const char* name)
{
    if (name && *name)
        return name;
    const char* env = std::getenv("DISPLAY");
    return env && *env ? env : "(DISPLAY is not set)";
}

void set_atom_list(Display* d, Window w, Atom property, const std::vector<Atom>& atoms)
{
    // Atom is an unsigned long, which is the item size Xlib expects for format 32 on the client
    // side, so the vector's storage can be passed as it is.
    XChangeProperty(d, w, property, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

// Reads up to `count` 32-bit items of a property; empty when it is missing or of another type.
std::vector<long> read_longs(Display* d, Window w, Atom property, Atom type, long count)
{
    Atom actual = 0;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(d, w, property, 0, count, False, type, &actual, &format, &n, &rest, &data)
            == Success
        && data && actual == type && format == 32) {
        const long* v = reinterpret_cast<const long*>(data);
        out.assign(v, v + n);
    }
    // Xlib may allocate a buffer even when the type or format does not match, so it is freed
    // outside the check above.
    if (data)
        XFree(data);
    return out;
}

} // namespace

WindowRecord& State::get(WindowId id)
{
    auto it = windows.find(id);
    if (it == windows.end())
        throw std::invalid_argument("x11 desktop: no window " + std::to_string(id));
    return it->second;
}

const WindowRecord& State::get(WindowId id) const
{
    auto it = windows.find(id);
    if (it == windows.end())
        throw std::invalid_argument("x11 desktop: no window " + std::to_string(id));
    return it->second;
}

// Maps a server window to its record, or null when the tool has no such window, as for a late
// event after destroy_window(). The at() relies on by_xid and windows being filled and erased
// together.
WindowRecord* State::find(Window xid)
{
    auto it = by_xid.find(xid);
    return it == by_xid.end() ? nullptr : &windows.at(it->second);
}

// An EWMH window manager names its check window in this root property, so a nonzero first item
// counts as one running. show_window() and activate() use the flag to choose between asking the
// manager and setting the focus themselves.
void State::read_window_manager()
{
    std::vector<long> check = read_longs(display, root, atom(NET_SUPPORTING_WM_CHECK), XA_WINDOW, 1);
    window_manager = !check.empty() && check[0] != 0;
}

// Without a sink the event is dropped, not kept for a later one.
void State::emit(Event e)
{
    if (sink)
        sink->handle(e);
}

// The order matters: atoms come before anything that reads or writes a property by name, and RandR
// is probed before read_monitors(), which tests randr_event_base. A constructor that throws gets
// no destructor call, so the early failures close the display by hand.
X11Desktop::X11Desktop(const char* display_name)
{
    install_error_handlers();
    m.display = XOpenDisplay(display_name && *display_name ? display_name : nullptr);
    if (!m.display)
        throw DisplayError("cannot open display " + shown_name(display_name));
    m.screen = DefaultScreen(m.display);
    m.root = RootWindow(m.display, m.screen);
    m.visual = DefaultVisual(m.display, m.screen);
    m.depth = DefaultDepth(m.display, m.screen);
    // present() copies cairo's 32-bit pixels as they are, which needs the common x8r8g8b8 layout.
    if (m.visual->c_class != TrueColor || m.depth < 24 || m.visual->red_mask != 0xff0000
        || m.visual->green_mask != 0xff00 || m.visual->blue_mask != 0xff) {
        XCloseDisplay(m.display);
        throw DisplayError(
            "cannot use display " + shown_name(display_name) + ": its visual is not 24-bit TrueColor");
    }
    // Non-blocking, so that wait() cannot hang on reading it and wake() cannot hang on writing it.
    m.wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m.wake_fd < 0) {
        // Saved first, because closing the display makes system calls that may overwrite errno.
        int err = errno;
        XCloseDisplay(m.display);
        throw sys::Exception(std::string("eventfd failed: ") + std::strerror(err));
    }
    m.atoms = intern_atoms(m.display, m.screen);
    m.gc = XCreateGC(m.display, m.root, 0, nullptr);

    // A 1 x 1 window that is not mapped here. It names itself as client leader, and the managed
    // windows point to it through WM_CLIENT_LEADER and as their window group, which ties them
    // together as one application.
    m.leader = XCreateSimpleWindow(m.display, m.root, -1, -1, 1, 1, 0, 0, 0);
    XChangeProperty(m.display, m.leader, m.atom(WM_CLIENT_LEADER), XA_WINDOW, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&m.leader), 1);

    // Property changes on the root tell of new settings, work areas and window managers.
    // StructureNotifyMask also brings the MANAGER client message with which a new tray owner
    // announces itself.
    XSelectInput(m.display, m.root, PropertyChangeMask | StructureNotifyMask);
    int error_base = 0;
    if (XRRQueryExtension(m.display, &m.randr_event_base, &error_base))
        XRRSelectInput(m.display, m.root, RRScreenChangeNotifyMask);
    else
        m.randr_event_base = -1;

    // Extension event numbers are assigned by the server, so the completion event's type has to be
    // computed from the base at run time.
    m.shm = XShmQueryExtension(m.display);
    if (m.shm)
        m.shm_completion = XShmGetEventBase(m.display) + ShmCompletion;

    // Xrm must be initialised before read_dpi() parses a resource database.
    XrmInitialize();
    m.read_window_manager();
    read_monitors();
    read_dpi(true);
    watch_tray_owner();
}

// Server resources go while the connection is still open; the display is closed after them and the
// eventfd last.
X11Desktop::~X11Desktop()
{
    for (TrayRecord& t : m.trays)
        XDestroyWindow(m.display, t.xid);
    if (m.tooltip)
        XDestroyWindow(m.display, m.tooltip);
    for (auto& [id, w] : m.windows) {
        free_shm(w.shm);
        if (w.icon_pixmap)
            XFreePixmap(m.display, w.icon_pixmap);
        if (w.icon_mask)
            XFreePixmap(m.display, w.icon_mask);
        XDestroyWindow(m.display, w.xid);
    }
    XDestroyWindow(m.display, m.leader);
    XFreeGC(m.display, m.gc);
    XCloseDisplay(m.display);
    close(m.wake_fd);
}

void X11Desktop::set_sink(EventSink* sink)
{
    // The pointer is kept without ownership, so the sink must stay alive until it is replaced or
    // set to null.
    m.sink = sink;
}

// Monitors and settings.

void X11Desktop::read_monitors()
{
    Rect screen { 0, 0, DisplayWidth(m.display, m.screen), DisplayHeight(m.display, m.screen) };
    std::vector<Monitor> list;
    if (m.randr_event_base >= 0) {
        int n = 0;
        if (XRRMonitorInfo* info = XRRGetMonitors(m.display, m.root, True, &n)) {
            for (int i = 0; i < n; ++i)
                list.push_back(
                    { { info[i].x, info[i].y, info[i].width, info[i].height }, {}, info[i].primary != 0 });
            XRRFreeMonitors(info);
        }
    }
    if (list.empty())
        list.push_back({ screen, screen, true });
    // With no primary reported, the first monitor is made primary, so callers can count on finding
    // one.
    if (std::none_of(list.begin(), list.end(), [](const Monitor& mon) { return mon.primary; }))
        list.front().primary = true;

    // _NET_WORKAREA holds one rectangle per desktop, over the whole screen.
    Rect work = screen;
    std::vector<long> current = read_longs(m.display, m.root, m.atom(NET_CURRENT_DESKTOP), XA_CARDINAL, 1);
    // Reads far enough to cover the current desktop's rectangle. For desktop 2 that is 4 * 3 = 12
    // items, with the rectangle in items 8 to 11; a shorter property leaves the work area at the
    // whole screen.
    long desktop = current.empty() ? 0 : std::max(0L, current[0]);
    std::vector<long> area
        = read_longs(m.display, m.root, m.atom(NET_WORKAREA), XA_CARDINAL, 4 * (desktop + 1));
    if (area.size() >= static_cast<size_t>(4 * (desktop + 1))) {
        const long* v = area.data() + 4 * desktop;
        Rect r { static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
            static_cast<int>(v[3]) };
        if (!r.empty())
            work = r;
    }
    for (Monitor& mon : list) {
        // The one work area spans all monitors, so each takes its share. With monitors at x 0 and
        // 1920, both 1920 x 1080, and a work area of 3840 x 1040 at 0,0, the second gets 1920,0
        // 1920 x 1040. A monitor wholly outside the work area keeps its full geometry.
        mon.work_area = mon.geometry.intersected(work);
        if (mon.work_area.empty())
            mon.work_area = mon.geometry;
    }
    m.monitors = std::move(list);
}

namespace {

constexpr long kResourceLongs = 1 << 16; // the most of RESOURCE_MANAGER that is read, in 32-bit units

// Xft.dpi of a resource database's text, rounded; 96 without a sound one.
int dpi_of(const std::string& text)
{
    // Parsed as a floating point number, then rounded: "143.6" gives 144. Text that is no number
    // reads as 0, fails the range check and leaves 96.
    int dpi = 96;
    if (XrmDatabase db = XrmGetStringDatabase(text.c_str())) {
        char* kind = nullptr;
        XrmValue value {};
        // value.addr points into the database, so the number is taken out before the database is
        // destroyed.
        if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &kind, &value) && value.addr) {
            double d = std::atof(value.addr);
            if (d >= 1 && d <= 10000)
                dpi = static_cast<int>(d + 0.5);
        }
        XrmDestroyDatabase(db);
    }
    return dpi;
}

} // namespace

// With at_open false it fetches the property from the server again, since Xlib's copy dates from
// the opening and would miss a later change. Both paths limit the text to 4 * 65536 = 262144
// bytes.
void X11Desktop::read_dpi(bool at_open)
{
    // Xlib has read screen 0's RESOURCE_MANAGER while opening the display: at the start that copy
    // serves, without another round trip before the first window.
    if (at_open && m.screen == 0) {
        const char* text = XResourceManagerString(m.display);
        m.dpi = text ? dpi_of(std::string(text).substr(0, 4 * kResourceLongs)) : 96;
        return;
    }
    m.dpi = 96;
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m.display, m.root, m.atom(RESOURCE_MANAGER), 0, kResourceLongs, False, XA_STRING,
            &type, &format, &n, &rest, &data)
            == Success
        && data && format == 8) {
        // The length n is passed along, so the text is cut by the property's size and not by a
        // terminator.
        m.dpi = dpi_of(std::string(reinterpret_cast<const char*>(data), n));
    }
    if (data)
        XFree(data);
}

std::vector<Monitor> X11Desktop::monitors() const
{
    return m.monitors;
}

int X11Desktop::dpi() const
{
    return m.dpi;
}

void X11Desktop::watch_tray_owner()
{
    // Grabbed, so the owner cannot go between asking for it and selecting its destruction.
    XGrabServer(m.display);
    // Zero when no tray runs, which is what tray_host_present() reports as false. Asking to be
    // told of the owner's destruction lets a vanished tray be noticed.
    m.tray_owner = XGetSelectionOwner(m.display, m.atom(NET_SYSTEM_TRAY_S));
    if (m.tray_owner)
        XSelectInput(m.display, m.tray_owner, StructureNotifyMask);
    XUngrabServer(m.display);
    // While the server is grabbed, other clients stand still. The ungrab must leave the output
    // buffer now and not wait for the next request that happens to flush.
    XFlush(m.display);
}

bool X11Desktop::tray_host_present() const
{
    return m.tray_owner != 0;
}


// Windows.

void X11Desktop::write_names(WindowRecord& w)
{
    // WM_NAME as STRING when the caption is ASCII, else as UTF8_STRING as most programs write it;
    // Xlib's own conversion would load the locale tables on every start for little gain.
    bool ascii = std::all_of(w.caption.begin(), w.caption.end(), [](char c) { return (c & 0x80) == 0; });
    Atom type = ascii ? XA_STRING : m.atom(UTF8_STRING);
    for (Atom property : { XA_WM_NAME, XA_WM_ICON_NAME })
        XChangeProperty(m.display, w.xid, property, type, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(w.caption.data()), static_cast<int>(w.caption.size()));
    // The taskbar title replaces the caption here alone. Both callers that change either text must
    // come through this method to keep the three properties in step.
    const std::string& name = w.taskbar_title.empty() ? w.caption : w.taskbar_title;
    XChangeProperty(m.display, w.xid, m.atom(NET_WM_NAME), m.atom(UTF8_STRING), 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
}

// Applies the skip-taskbar and skip-pager states according to taskbar_title, so that field has to
// be set before the call. Popups bypass the window manager and have no such state.
void X11Desktop::write_state(WindowRecord& w)
{
    if (w.params.kind == WindowKind::Popup)
        return;
    bool skip = w.taskbar_title.empty();
    if (!w.visible) {
        // Before the map the property is ours to write; afterwards the window manager owns it.
        if (skip)
            set_atom_list(m.display, w.xid, m.atom(NET_WM_STATE),
                { m.atom(NET_WM_STATE_SKIP_TASKBAR), m.atom(NET_WM_STATE_SKIP_PAGER) });
        else
            XDeleteProperty(m.display, w.xid, m.atom(NET_WM_STATE));
        return;
    }
    // In _NET_WM_STATE messages action 1 adds and 0 removes. Two atoms fit into one message, so
    // both states change together; the final 1 marks the sender as an ordinary application.
    send_root_message(w.xid, m.atom(NET_WM_STATE), skip ? 1 : 0,
        static_cast<long>(m.atom(NET_WM_STATE_SKIP_TASKBAR)),
        static_cast<long>(m.atom(NET_WM_STATE_SKIP_PAGER)), 1);
}

// Rewrites both hint properties in full from the record, because a set replaces the whole
// property. Callers therefore update bounds, enabled and icon first, and pass `iconic` for the
// state the window should have when mapped.
void X11Desktop::write_hints(WindowRecord& w, bool iconic)
{
    XSizeHints size {};
    size.flags = USPosition | USSize | PPosition | PSize | PWinGravity;
    size.x = w.bounds.x;
    size.y = w.bounds.y;
    size.width = static_cast<int>(x_size(w.bounds.width));
    size.height = static_cast<int>(x_size(w.bounds.height));
    // The position given is that of the client area, not of a frame the window manager may put
    // around it.
    size.win_gravity = StaticGravity;
    XSetWMNormalHints(m.display, w.xid, &size);

    XWMHints hints {};
    hints.flags = InputHint | StateHint | WindowGroupHint;
    // A disabled window tells the window manager that it wants no keyboard focus.
    hints.input = w.enabled ? True : False;
    hints.initial_state = iconic ? IconicState : NormalState;
    hints.window_group = m.leader;
    if (w.icon_pixmap) {
        hints.flags |= IconPixmapHint | IconMaskHint;
        hints.icon_pixmap = w.icon_pixmap;
        hints.icon_mask = w.icon_mask;
    }
    XSetWMHints(m.display, w.xid, &hints);
}

// Sends a request to the window manager as EWMH lays down: the event goes to the root with the
// substructure masks, which the manager listens on, while the `window` field names the window
// concerned. The fifth data item stays 0.
void X11Desktop::send_root_message(Window w, Atom type, long l0, long l1, long l2, long l3)
{
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    XSendEvent(m.display, m.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// Creates the server window unmapped and records it under a fresh id; show_window() or iconify()
// maps it later. The properties are written before that, since a window manager reads them when
// the window is mapped. An owner must be an existing window of this desktop.
WindowId X11Desktop::create_window(const WindowParams& params)
{
    if (params.bounds.width < 0 || params.bounds.height < 0)
        throw std::invalid_argument("x11 desktop: negative window size");
    bool popup = params.kind == WindowKind::Popup;
    XSetWindowAttributes a {};
    // With no background the server does not paint the window before its content arrives, and the
    // gravity below keeps old pixels at the top left during a resize. Both reduce flicker.
    a.background_pixmap = None;
    a.border_pixel = 0;
    a.bit_gravity = NorthWestGravity;
    a.event_mask = kEventMask;
    // Override-redirect keeps the window manager from placing, framing or focusing a popup, which
    // also makes its map take effect at once.
    a.override_redirect = popup ? True : False;
    a.save_under = popup ? True : False;
    Window xid = XCreateWindow(m.display, m.root, params.bounds.x, params.bounds.y,
        x_size(params.bounds.width), x_size(params.bounds.height), 0, m.depth, InputOutput, m.visual,
        CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask | CWOverrideRedirect | CWSaveUnder, &a);

    WindowId id = m.next_id++;
    WindowRecord& w = m.windows[id];
    w.id = id;
    w.xid = xid;
    w.params = params;
    w.bounds = params.bounds;
    w.caption = params.caption;
    // Registered here so that events on the new window find its record through find().
    m.by_xid[xid] = id;

    Atom type = popup                      ? m.atom(NET_WM_WINDOW_TYPE_POPUP_MENU)
        : params.kind == WindowKind::Owned ? m.atom(NET_WM_WINDOW_TYPE_DIALOG)
                                           : m.atom(NET_WM_WINDOW_TYPE_NORMAL);
    set_atom_list(m.display, xid, m.atom(NET_WM_WINDOW_TYPE), { type });
    if (params.owner && params.kind != WindowKind::Normal)
        XSetTransientForHint(m.display, xid, m.get(params.owner).xid);
    if (!popup) {
        Atom protocols[] = { m.atom(WM_DELETE_WINDOW) };
        XSetWMProtocols(m.display, xid, protocols, 1);
        MotifHints motif;
        XChangeProperty(m.display, xid, m.atom(MOTIF_WM_HINTS), m.atom(MOTIF_WM_HINTS), 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&motif), 5);
        XChangeProperty(m.display, xid, m.atom(WM_CLIENT_LEADER), XA_WINDOW, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&m.leader), 1);
        // A long, because the property is written with format 32. A process id means something
        // just on its own machine, so WM_CLIENT_MACHINE is written along with it.
        long pid = getpid();
        XChangeProperty(m.display, xid, m.atom(NET_WM_PID), XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&pid), 1);
        char host[256] = {};
        // One byte is held back from the zeroed buffer, so a cut-off host name still ends in a
        // null.
        gethostname(host, sizeof host - 1);
        char* hosts[] = { host };
        XTextProperty machine {};
        if (XStringListToTextProperty(hosts, 1, &machine)) {
            XSetWMClientMachine(m.display, xid, &machine);
            XFree(machine.value);
        }
        XClassHint cls {};
        // The class is the program's name with its first letter raised, so "viewer" gives the pair
        // "viewer" and "Viewer". Window managers group and match windows by it.
        std::string name = program_invocation_short_name;
        std::string klass = name;
        if (!klass.empty())
            klass[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(klass[0])));
        cls.res_name = name.data();
        cls.res_class = klass.data();
        XSetClassHint(m.display, xid, &cls);
        write_hints(w, false);
        write_state(w);
    }
    write_names(w);
    return id;
}

// Ends the window's hold on the input and clears the ids that name it, since a stale active or
// taskbar id would make get() throw in a later call. The record is erased last because `w` refers
// into it.
void X11Desktop::destroy_window(WindowId id)
{
    WindowRecord& w = m.get(id);
    // The input grab goes first. If the window also holds the capture, release_pointer() then
    // finds no grab and lets the pointer go, instead of grabbing it again for a window about to
    // disappear.
    if (m.grab == id)
        release_input();
    if (m.capture == id)
        release_pointer();
    free_shm(w.shm);
    if (w.icon_pixmap)
        XFreePixmap(m.display, w.icon_pixmap);
    if (w.icon_mask)
        XFreePixmap(m.display, w.icon_mask);
    XDestroyWindow(m.display, w.xid);
    m.by_xid.erase(w.xid);
    if (m.taskbar_window == id)
        m.taskbar_window = 0;
    if (m.active == id)
        m.active = 0;
    if (m.last_press.window == id)
        m.last_press = {};
    m.windows.erase(id);
    XFlush(m.display);
}

void X11Desktop::show_window(WindowId id, bool activate_it)
{
    WindowRecord& w = m.get(id);
    // An already shown window is not mapped again here: activate() does that if it is iconified,
    // and otherwise brings it to the front.
    if (w.visible) {
        if (w.iconified || activate_it)
            activate(id);
        return;
    }
    if (w.params.kind != WindowKind::Popup) {
        write_hints(w, false);
        // A user time of 0 asks the window manager not to focus the window when it maps.
        long zero = 0;
        if (activate_it)
            XDeleteProperty(m.display, w.xid, m.atom(NET_WM_USER_TIME));
        else
            XChangeProperty(m.display, w.xid, m.atom(NET_WM_USER_TIME), XA_CARDINAL, 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(&zero), 1);
    }
    XMapRaised(m.display, w.xid);
    w.visible = true;
    w.iconified = false;
    // Without a window manager nobody else would assign the focus. The map is not redirected then,
    // so the server has carried it out by the time it reads this request.
    if (activate_it && w.params.kind != WindowKind::Popup && !m.window_manager)
        XSetInputFocus(m.display, w.xid, RevertToParent, CurrentTime);
    XFlush(m.display);
}

// Hiding a hidden window does nothing. As in destroy_window(), the input grab is released before
// the capture.
void X11Desktop::hide_window(WindowId id)
{
    WindowRecord& w = m.get(id);
    if (!w.visible)
        return;
    if (m.grab == id)
        release_input();
    if (m.capture == id)
        release_pointer();
    if (w.params.kind == WindowKind::Popup)
        XUnmapWindow(m.display, w.xid);
    else
        XWithdrawWindow(m.display, w.xid, m.screen);
    w.visible = false;
    w.iconified = false;
    XFlush(m.display);
}

// The record takes the requested rectangle at once, so bounds() answers with it before the server
// has reacted. A zero width stays 0 there while the server window gets 1.
void X11Desktop::set_bounds(WindowId id, Rect r)
{
    if (r.width < 0 || r.height < 0)
        throw std::invalid_argument("x11 desktop: negative window size");
    WindowRecord& w = m.get(id);
    w.bounds = r;
    XMoveResizeWindow(m.display, w.xid, r.x, r.y, x_size(r.width), x_size(r.height));
    // The window manager reads the position from the hints at the map, so a hidden window's hints
    // must follow its new bounds.
    if (w.params.kind != WindowKind::Popup && !w.visible)
        write_hints(w, false);
    XFlush(m.display);
}

Rect X11Desktop::bounds(WindowId id) const
{
    return m.get(id).bounds;
}

// An empty list removes the shape and makes the window a full rectangle again. A list holding just
// empty rectangles is different: they are skipped, and a shape of no rectangles leaves nothing of
// the window visible.
void X11Desktop::set_shape(WindowId id, const std::vector<Rect>& rects)
{
    WindowRecord& w = m.get(id);
    if (rects.empty()) {
        XShapeCombineMask(m.display, w.xid, ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        std::vector<XRectangle> xr;
        for (const Rect& r : rects) {
            if (!r.empty())
                xr.push_back({ x_coord(r.x), x_coord(r.y), static_cast<unsigned short>(x_size(r.width)),
                    static_cast<unsigned short>(x_size(r.height)) });
        }
        XShapeCombineRectangles(m.display, w.xid, ShapeBounding, 0, 0, xr.data(), static_cast<int>(xr.size()),
            ShapeSet, Unsorted);
    }
    XFlush(m.display);
}

void X11Desktop::set_caption(WindowId id, const std::string& caption)
{
    WindowRecord& w = m.get(id);
    w.caption = caption;
    write_names(w);
    XFlush(m.display);
}

void X11Desktop::set_icon(WindowId id, cairo_surface_t* icon)
{
    WindowRecord& w = m.get(id);
    if (w.icon_pixmap)
        XFreePixmap(m.display, w.icon_pixmap);
    if (w.icon_mask)
        XFreePixmap(m.display, w.icon_mask);
    w.icon_pixmap = w.icon_mask = 0;
    if (!icon) {
        XDeleteProperty(m.display, w.xid, m.atom(NET_WM_ICON));
    } else {
        if (cairo_surface_status(icon) != CAIRO_STATUS_SUCCESS
            || cairo_surface_get_type(icon) != CAIRO_SURFACE_TYPE_IMAGE
            || cairo_image_surface_get_format(icon) != CAIRO_FORMAT_ARGB32)
            throw std::invalid_argument("x11 desktop: a window icon must be an ARGB32 image surface");
        // Cairo may hold back drawing, so the surface is flushed before its pixels are read
        // directly.
        cairo_surface_flush(icon);
        int width = cairo_image_surface_get_width(icon), height = cairo_image_surface_get_height(icon);
        int stride = cairo_image_surface_get_stride(icon);
        const unsigned char* data = cairo_image_surface_get_data(icon);
        if (width <= 0 || height <= 0 || !data)
            throw std::invalid_argument("x11 desktop: an empty window icon");

        // _NET_WM_ICON: width, height, then unpremultiplied ARGB rows; format 32 items are longs.
        std::vector<unsigned long> net { static_cast<unsigned long>(width),
            static_cast<unsigned long>(height) };
        std::vector<std::uint32_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height));
        int mask_stride = (width + 7) / 8;
        std::vector<char> mask(static_cast<size_t>(mask_stride) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            // The stride is in bytes and may exceed width * 4, so rows are addressed through it
            // and not by counting pixels.
            const auto* row
                = reinterpret_cast<const std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                std::uint32_t p = row[x];
                std::uint32_t a = p >> 24;
                auto channel = [&](int shift) {
                    std::uint32_t c = p >> shift & 0xff;
                    // Undoes the premultiplication with rounding. For 0x80400000 alpha is 128 and
                    // red 64, so red becomes (64 * 255 + 64) / 128 = 128 and the pixel 0x80800000.
                    // Alpha 0 gives 0 instead of a division by zero, and the minimum catches a
                    // channel larger than its alpha.
                    return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0;
                };
                std::uint32_t plain = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
                net.push_back(plain);
                rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                    = plain & 0xffffff;
                if (a >= 128)
                    mask[static_cast<size_t>(y * mask_stride + x / 8)] |= static_cast<char>(1 << (x % 8));
            }
        }
        XChangeProperty(m.display, w.xid, m.atom(NET_WM_ICON), XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(net.data()), static_cast<int>(net.size()));

        // The classic hints: a pixmap and a one-bit mask.
        w.icon_pixmap = XCreatePixmap(m.display, w.xid, static_cast<unsigned>(width),
            static_cast<unsigned>(height), static_cast<unsigned>(m.depth));
        // Wraps the packed rgb rows without copying them; they have no padding, so a line is width
        // * 4 bytes.
        XImage* image = XCreateImage(m.display, m.visual, static_cast<unsigned>(m.depth), ZPixmap, 0,
            reinterpret_cast<char*>(rgb.data()), static_cast<unsigned>(width), static_cast<unsigned>(height),
            32, width * 4);
        if (image) {
            XPutImage(m.display, w.icon_pixmap, m.gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
            image->data = nullptr; // the vector owns the pixels
            XDestroyImage(image);
        }
    }
    if (w.params.kind != WindowKind::Popup)
        write_hints(w, w.iconified);
    XFlush(m.display);
}

// At most one window holds the entry. If window 3 has it and 5 is given a title, 3 is cleared and
// rewritten first. An empty title for 3 after that leaves 5 in place, because the id is reset just
// when the caller's window holds it.
void X11Desktop::set_taskbar_entry(WindowId id, const std::string& title)
{
    WindowRecord& w = m.get(id);
    if (!title.empty() && m.taskbar_window && m.taskbar_window != id) {
        WindowRecord& previous = m.get(m.taskbar_window);
        previous.taskbar_title.clear();
        write_names(previous);
        write_state(previous);
    }
    w.taskbar_title = title;
    m.taskbar_window = title.empty() ? (m.taskbar_window == id ? 0 : m.taskbar_window) : id;
    write_names(w);
    write_state(w);
    XFlush(m.display);
}

void X11Desktop::iconify(WindowId id)
{
    // The iconified flag is not set here: the request may be refused, and the window manager's
    // answer comes back as an event.
    WindowRecord& w = m.get(id);
    if (w.params.kind == WindowKind::Popup || w.iconified)
        return;
    if (!w.visible) {
        // Mapped in the iconic state: the window manager keeps it on the taskbar only.
        write_hints(w, true);
        XMapWindow(m.display, w.xid);
        w.visible = true;
    } else {
        XIconifyWindow(m.display, w.xid, m.screen);
    }
    XFlush(m.display);
}

void X11Desktop::restore(WindowId id)
{
    WindowRecord& w = m.get(id);
    if (!w.visible || w.params.kind == WindowKind::Popup)
        return;
    // Mapping is how ICCCM lets a client ask to leave the iconic state; activate() then requests
    // the focus and flushes.
    XMapRaised(m.display, w.xid);
    activate(id);
}

// Hidden windows and popups are left alone. With a window manager this is a request it may
// decline, so m.active is not changed here.
void X11Desktop::activate(WindowId id)
{
    WindowRecord& w = m.get(id);
    if (!w.visible || w.params.kind == WindowKind::Popup)
        return;
    if (w.iconified)
        XMapRaised(m.display, w.xid);
    if (m.window_manager) {
        Window current = m.active ? m.get(m.active).xid : 0;
        // Source 1: an application's request, with the time of the input that caused it.
        send_root_message(
            w.xid, m.atom(NET_ACTIVE_WINDOW), 1, static_cast<long>(m.last_time), static_cast<long>(current));
    } else {
        XRaiseWindow(m.display, w.xid);
        // Focusing a window that is not viewable is a BadMatch error, so the call waits for
        // `mapped` and not just for `visible`, which is set on request.
        if (w.mapped)
            XSetInputFocus(m.display, w.xid, RevertToParent, CurrentTime);
    }
    XFlush(m.display);
}

void X11Desktop::set_enabled(WindowId id, bool enabled)
{
    WindowRecord& w = m.get(id);
    if (w.enabled == enabled)
        return;
    // Changes the input hint alone; the current iconic state is passed on so that the rewrite does
    // not alter it.
    w.enabled = enabled;
    if (w.params.kind != WindowKind::Popup)
        write_hints(w, w.iconified);
    XFlush(m.display);
}

// Input.

void X11Desktop::capture_pointer(WindowId id)
{
    WindowRecord& w = m.get(id);
    if (!w.mapped)
        return;
    if (XGrabPointer(
            m.display, w.xid, False, kPointerMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime)
        == GrabSuccess)
        m.capture = id;
}

void X11Desktop::release_pointer()
{
    m.capture = 0;
    if (m.grab) {
        // The popup's grab outlives the capture: hand the pointer back to it.
        XGrabPointer(m.display, m.get(m.grab).xid, False, kPointerMask, GrabModeAsync, GrabModeAsync, None,
            None, CurrentTime);
    } else {
        XUngrabPointer(m.display, CurrentTime);
    }
    XFlush(m.display);
}

// Returns true with both pointer and keyboard held, or false. On success an earlier capture is
// forgotten, since the popup's grab has replaced it on the server.
bool X11Desktop::grab_input(WindowId popup)
{
    WindowRecord& w = m.get(popup);
    if (!w.visible)
        return false;
    // Another client (a window manager's menu, a panel) may hold a grab for a moment: retry for
    // about a second before giving up. Without owner events every pointer and key event of the
    // tool is reported to the popup, in its coordinates, as the desktop's contract asks; a press
    // outside it comes with a position outside the popup.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // There is no pause before the first attempt, so 20 attempts wait 19 * 50 = 950 ms at
        // most. The calling thread is blocked meanwhile.
        if (attempt)
            poll(nullptr, 0, 50);
        if (XGrabPointer(
                m.display, w.xid, False, kPointerMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime)
            != GrabSuccess)
            continue;
        if (XGrabKeyboard(m.display, w.xid, False, GrabModeAsync, GrabModeAsync, CurrentTime)
            == GrabSuccess) {
            m.grab = popup;
            m.capture = 0;
            return true;
        }
        // The pointer is let go before the next attempt, so a busy keyboard does not leave the
        // tool holding half a grab.
        XUngrabPointer(m.display, CurrentTime);
    }
    return false;
}

void X11Desktop::release_input()
{
    // Without a grab this must do nothing, or it would end a pointer capture that is in force.
    if (!m.grab)
        return;
    m.grab = 0;
    XUngrabKeyboard(m.display, CurrentTime);
    XUngrabPointer(m.display, CurrentTime);
    XFlush(m.display);
}

// Asks the server and waits for the reply, so the position is current and not that of the last
// event; the wait makes it costly in a loop.
Point X11Desktop::pointer_position() const
{
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned state = 0;
    XQueryPointer(m.display, m.root, &root, &child, &rx, &ry, &wx, &wy, &state);
    return { rx, ry };
}

// Events.

void X11Desktop::pump()
{
    // XPending also flushes pending requests when the queue is empty. The loop goes on until
    // nothing is left, including events that arrive while others are handled; recorded errors are
    // raised after it.
    while (XPending(m.display)) {
        XEvent e;
        XNextEvent(m.display, &e);
        process_event(e);
    }
    raise_recorded_error(m.display);
}

// Returns true when pump() may have something to do and false on a timeout or a poll failure. A
// negative timeout waits without limit, 0 just looks.
bool X11Desktop::wait(int timeout_ms)
{
    // Flushes, then takes what the socket holds: events that a reply pulled into Xlib's (or xcb's)
    // queue do not make the socket readable again.
    if (XPending(m.display) > 0)
        return true;
    pollfd fds[2] = { { ConnectionNumber(m.display), POLLIN, 0 }, { m.wake_fd, POLLIN, 0 } };
    int r = poll(fds, 2, timeout_ms < 0 ? -1 : timeout_ms);
    if (r < 0)
        return errno == EINTR; // a signal: its handler may have left something to do
    if (r == 0)
        return false;
    if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        // Reading resets the eventfd's counter, so several wake() calls before this point end as
        // one wake-up. Left unread, it would make the next poll return at once.
        ssize_t ignored = read(m.wake_fd, &count, sizeof count);
        (void)ignored;
    }
    return true;
}

// Touches the eventfd and no Xlib state, so it can interrupt a poll running in another thread. If
// the counter is full the write fails, but the descriptor is readable then and wait() returns
// anyway.
void X11Desktop::wake()
{
    std::uint64_t one = 1;
    ssize_t ignored = write(m.wake_fd, &one, sizeof one);
    (void)ignored;
}

} // namespace x11
} // namespace desktop
