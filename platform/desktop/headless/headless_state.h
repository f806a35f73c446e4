#pragma once

// The headless desktop's state, shared by its three files: headless_desktop.cpp (windows, stacking
// and the events a request brings), headless_input.cpp (what a test injects as user and window
// system) and headless_compose.cpp (images, the composed screen). Not for use outside them.
//
// Invariants: `stacking` holds every window once, bottom first, owned windows above their owner and
// popups above all others; `active`, `capture` and `grab` are 0 or name a window on the screen;
// every request that changes what is on the screen takes a scene() before and calls settle() after,
// which is the one place that queues activation changes, exposures and crossing events.

#include "platform/desktop/headless/headless_desktop.h"

#include <cairo.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace desktop {

namespace headless {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Disjoint rectangles.
using Region = std::vector<Rect>;
void subtract(Region&, const Rect&);
Rect bounding_box(const Region&);

// Throws with the call's name when cairo reports a failure.
void check_cairo(cairo_status_t, const char* call);
Surface new_image(cairo_format_t, Size);
// An image surface of ARGB32 or RGB24 pixels, or an exception naming `what`.
void check_image(cairo_surface_t*, const char* what);
// The icon scaled to kTrayIconSize over the taskbar colour, as the host shows it.
Surface tray_tile(cairo_surface_t* icon);

struct WindowRecord {
    HeadlessWindow info;
    Surface image; // ARGB32, the window's size, black until presented
};

struct TrayRecord {
    HeadlessTrayIcon info;
    Surface tile;
};

// The last press, for recognising a double-click: on a window or on a tray icon.
struct PressMemory {
    WindowId window = 0;
    TrayIconId tray = 0;
    MouseButton button = MouseButton::None;
    std::uint32_t time = 0;
    Point screen;
};

// What is on the screen: each window's visible part (window-relative) and the active window.
struct Scene {
    std::map<WindowId, Region> visible;
    WindowId active = 0;
};

} // namespace headless

struct HeadlessDesktop::State {
    explicit State(HeadlessConfig c)
        : config(c)
        , tray_host(c.tray_host)
    {
    }

    HeadlessConfig config;
    EventSink* sink = nullptr;
    std::deque<Event> queue;
    std::deque<Event> delivering; // the events that the running pump() hands on
    std::atomic<int> wakes { 0 };
    std::atomic<bool> wake_pending { false };
    std::uint32_t time = 0;
    int presents = 0;

    std::map<WindowId, headless::WindowRecord> windows;
    std::vector<WindowId> stacking; // bottom first
    WindowId next_window = 1;
    WindowId active = 0;
    WindowId capture = 0;
    WindowId grab = 0;
    WindowId implicit_grab = 0; // the window that took the first press while buttons are held
    WindowId hover = 0; // the window the pointer is in, as crossing events have told
    TrayIconId tray_press = 0; // the tray icon that took the first press while buttons are held
    bool grabs_refused = false;

    Point pointer { -1, -1 };
    unsigned buttons = 0; // kButton* bits held
    std::optional<headless::PressMemory> last_press;

    bool tray_host;
    std::vector<headless::TrayRecord> tray;
    TrayIconId next_tray = 1;

    headless::WindowRecord& get(WindowId);
    const headless::WindowRecord& get(WindowId) const;
    const headless::TrayRecord& get_tray(TrayIconId) const;
    bool viewable(WindowId) const; // exists, shown and not iconified
    bool activatable(WindowId) const; // viewable and not a popup

    Rect root() const; // the bounding box of the monitors
    Rect taskbar_rect() const;
    void place_tray();

    void post(Event);
    void post(Event::Type, WindowId);
    void post_input(Event); // dropped unless its window exists and is enabled

    void drop_window_events(WindowId);
    void end_holds(WindowId); // the window left the screen: its capture, grab and implicit grab end
    void raise(WindowId);
    void restack();
    headless::Region shape_on_screen(const headless::WindowRecord&) const;
    bool in_shape(WindowId, Point screen) const;
    WindowId topmost_at(Point screen) const;
    WindowId topmost_activatable() const;
    headless::Scene scene() const;
    void settle(const headless::Scene& before, WindowId resized = 0);

    WindowId holder() const; // grab, else capture, else the implicit grab
    WindowId route() const; // the window that pointer input at the pointer goes to
    TrayIconId tray_at(Point screen) const;
    WindowId hover_target() const;
    void update_hover(unsigned modifiers);
    Event pointer_event(Event::Type, WindowId, MouseButton, unsigned modifiers) const;
    void move_pointer(Point screen, unsigned modifiers);

    bool move_window(headless::WindowRecord&, Rect); // true: resized
};

} // namespace desktop
