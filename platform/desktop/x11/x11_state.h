#pragma once

// Inside the X11 desktop: the one state struct and the backend class. Split by responsibility:
//   x11_desktop.cpp   opening, monitors, window requests, input requests, waiting
//   x11_events.cpp    process_event: one switch from X events to the sink's events
//   x11_present.cpp   copying cairo images to windows (MIT-SHM, else XPutImage)
//   x11_errors.cpp    the X error and I/O error handlers
//
//   x11_tray.cpp      notification-area icons (system tray protocol, XEmbed) and their tooltip
//
// Implemented: every request of the interface; the tray host's presence is followed. Missing:
// session end (X has no such notice without a session manager; the tool sees SIGTERM/SIGHUP
// instead).

// Before any X header: Xlib defines None and Expose as macros.
#include "platform/desktop/x11/x11_desktop.h"

namespace desktop::x11 {
inline constexpr Event::Type kExposeEvent = Event::Type::Expose;
inline constexpr MouseButton kNoButton = MouseButton::None;
} // namespace desktop::x11

#include "platform/desktop/x11/x11_atoms.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace desktop::x11 {

// A shared-memory image for one window, as large as the window; remade when the window grows.
struct ShmImage {
    XShmSegmentInfo info {};
    XImage* image = nullptr;
    bool busy = false; // a put is in flight: the server may still read the memory
};

struct WindowRecord {
    WindowId id = 0;
    Window xid = 0;
    WindowParams params;
    Rect bounds;
    bool visible = false; // shown by the program (mapped, or iconified)
    bool mapped = false; // viewable, as the server last told
    bool iconified = false;
    bool enabled = true;
    bool reparented = false; // inside a window manager's frame: real configure events are frame-relative
    std::string caption;
    std::string taskbar_title;
    Rect pending_expose; // gathered until the last Expose of a series
    Pixmap icon_pixmap = 0;
    Pixmap icon_mask = 0;
    ShmImage shm;
    bool presented = false;
};

struct PressRecord {
    WindowId window = 0;
    MouseButton button = kNoButton;
    Point pos;
    Time time = 0;
    bool valid = false;
};

// A notification-area icon: our own small window, docked into the tray host's embedder.
struct TrayRecord {
    TrayIconId id = 0;
    Window xid = 0;
    std::vector<std::uint32_t> art; // premultiplied ARGB32, art_size
    Size art_size;
    Size size; // as the host gives it
    std::string tooltip;
    PressRecord last_left; // for double-clicks, which the host does not report
};

struct State {
    Display* display = nullptr;
    int screen = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    Atoms atoms {};
    Window leader = 0; // unmapped group leader named by every window
    int wake_fd = -1;
    bool shm = false;
    int shm_completion = 0; // event type of ShmCompletion
    int randr_event_base = -1;

    EventSink* sink = nullptr;
    std::map<WindowId, WindowRecord> windows;
    std::map<Window, WindowId> by_xid;
    WindowId next_id = 1;
    WindowId active = 0;
    WindowId taskbar_window = 0;
    WindowId grab = 0;
    WindowId capture = 0;
    PressRecord last_press;
    Time last_time = CurrentTime; // the last event's time stamp, for requests that want one

    std::vector<Monitor> monitors;
    int dpi = 96;
    Window tray_owner = 0;
    std::vector<TrayRecord> trays;
    TrayIconId next_tray = 1;
    Window tooltip = 0; // our tooltip window for the icons, created on first need
    TrayIconId tooltip_for = 0; // the icon whose tooltip shows
    Size tooltip_size;
    int tooltip_ascent = 0;
    bool window_manager = false; // followed through _NET_SUPPORTING_WM_CHECK on the root

    Atom atom(AtomName n) const { return atoms[n]; }
    WindowRecord& get(WindowId);
    const WindowRecord& get(WindowId) const;
    WindowRecord* find(Window);
    void read_window_manager();
    void emit(Event);
};

class X11Desktop final : public Desktop {
public:
    explicit X11Desktop(const char* display_name);
    ~X11Desktop() override;

    void set_sink(EventSink*) override;
    std::vector<Monitor> monitors() const override;
    int dpi() const override;
    WindowId create_window(const WindowParams&) override;
    void destroy_window(WindowId) override;
    void show_window(WindowId, bool activate) override;
    void hide_window(WindowId) override;
    void set_bounds(WindowId, Rect) override;
    Rect bounds(WindowId) const override;
    void set_shape(WindowId, const std::vector<Rect>&) override;
    void set_caption(WindowId, const std::string&) override;
    void set_icon(WindowId, cairo_surface_t*) override;
    void set_taskbar_entry(WindowId, const std::string& title) override;
    void iconify(WindowId) override;
    void restore(WindowId) override;
    void activate(WindowId) override;
    void set_enabled(WindowId, bool) override;
    void present(WindowId, cairo_surface_t* image, Rect) override;
    void capture_pointer(WindowId) override;
    void release_pointer() override;
    bool grab_input(WindowId popup) override;
    void release_input() override;
    Point pointer_position() const override;
    bool tray_host_present() const override;
    TrayIconId add_tray_icon(cairo_surface_t* icon, const std::string& tooltip) override;
    void remove_tray_icon(TrayIconId) override;
    void pump() override;
    bool wait(int timeout_ms) override;
    void wake() override;

private:
    void process_event(XEvent&);
    void on_configure(const XConfigureEvent&);
    void on_property(const XPropertyEvent&);
    void on_client_message(const XClientMessageEvent&);
    void on_focus(const XFocusChangeEvent&, bool in);
    void on_button(const XButtonEvent&, bool press);
    void on_key(XKeyEvent&, bool press);
    void on_crossing(const XCrossingEvent&, bool enter);
    void on_motion(const XMotionEvent&);

    bool tray_event(const XEvent&); // whether the event was for a tray icon or the tooltip
    TrayRecord* find_tray(Window);
    void draw_tray(TrayRecord&);
    void show_tooltip(TrayRecord&);
    void hide_tooltip();
    void draw_tooltip();
    void drop_tray_icons(); // the host has gone, and with it every icon
    void read_monitors();
    void read_dpi(bool at_open = false); // at_open: from the copy Xlib read when it opened the display
    void watch_tray_owner();
    void write_names(WindowRecord&);
    void write_state(WindowRecord&);
    void write_hints(WindowRecord&, bool iconic);
    void send_root_message(Window, Atom type, long l0, long l1 = 0, long l2 = 0, long l3 = 0);
    void free_shm(ShmImage&);
    bool ensure_shm(WindowRecord&, int width, int height);

    State m;
};

// The error handlers: installed once per process, for every display.
void install_error_handlers();
// Stray errors that are absorbed: requests on windows that have gone.
unsigned absorbed_error_count();
// Throws for an error recorded since the last call that is not one of the absorbed kinds.
void raise_recorded_error(Display*);

// Catches any X error of the requests made while it lives (for probing whether a request works).
class ErrorTrap {
public:
    explicit ErrorTrap(Display*);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool failed(); // syncs, then tells whether an error came

private:
    Display* m_display;
    bool m_synced = false;
};

} // namespace desktop::x11
