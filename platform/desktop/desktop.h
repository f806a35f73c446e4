#pragma once

// The window system as the framework sees it: monitors, top-level windows, input, the taskbar and
// the notification area. Window-level requests only; every control draws itself into the window's
// image and the framework owns all behaviour. A backend answers each request with the events that
// the window system sends (showing a window brings an expose and an activation, a move a
// configure) and hands every event to the one sink, from pump().
//
// Backends: x11/ (the real desktop) and headless/ (an in-process desktop for tests, deterministic
// and never sleeping).
//
// Model:
// - Coordinates are pixels. A window's bounds are its outer rectangle on the screen: the backend
//   draws no decoration of its own, so the window's image covers all of it.
// - Event positions are relative to the window's top-left corner; screen positions are absolute.
// - The framework keeps its own message queue. It calls pump() to take what the window system has
//   sent, and wait() only when its queue is empty. wake() may be called from a signal handler or
//   another thread and makes a wait() return.
// - The tool has one taskbar entry: the window given a taskbar title carries it, labelled with
//   that title (which may differ from the window's caption); every other window has none.

#include "platform/desktop/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace desktop {

using WindowId = std::uint32_t; // 0: no window
using TrayIconId = std::uint32_t; // 0: no icon

struct Monitor {
    Rect geometry;
    Rect work_area; // the monitor less the taskbar and other reserved strips
    bool primary = false;
};

enum class WindowKind {
    Normal, // a top-level window
    Owned,  // a top-level window kept above its owner (a dialog), without a taskbar entry
    Popup,  // a menu or tooltip: not managed by the window manager, shown where asked, never activated
};

struct WindowParams {
    WindowKind kind = WindowKind::Normal;
    WindowId owner = 0;
    Rect bounds;
    std::string caption;
};

enum Modifier : unsigned {
    kShift = 1u << 0,
    kControl = 1u << 1,
    kAlt = 1u << 2,
    kButtonLeft = 1u << 8,
    kButtonMiddle = 1u << 9,
    kButtonRight = 1u << 10,
};

enum class MouseButton { None, Left, Middle, Right };

// Keys by role, not by keyboard position. Shift+Tab arrives as Tab with kShift, KP_Enter as Return.
enum class Key {
    None,
    Tab,
    Return,
    Escape,
    Space,
    Left,
    Up,
    Right,
    Down,
    Menu, // the context-menu key
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Shift,
    Control,
    Alt,
    Other, // any other key; its text, if it has one, is in Event::text
};

struct Event {
    enum class Type {
        MouseMove,
        MouseEnter,
        MouseLeave,
        MouseDown,
        MouseUp,
        MouseDoubleClick, // takes the place of the second MouseDown of a double-click
        KeyDown,
        KeyUp,
        Expose,          // rect: the part of the window to repaint
        Activate,        // the window became the active window
        Deactivate,
        Configure,       // rect: the window's new bounds, moved or resized by the window system
        Iconified,       // the window was minimised (from the taskbar, for instance)
        Restored,        // and came back
        CloseRequest,    // the window system asks the window to close
        WorkAreaChanged, // monitors() has changed
        SettingsChanged, // the user's settings (locale, DPI) have changed
        SessionEnd,      // the desktop session is ending
        TrayMouseDown,   // tray: the icon; button and screen position
        TrayMouseUp,
        TrayDoubleClick,
        TrayHostChanged, // tray_host_present() has changed
    };

    Type type = Type::MouseMove;
    WindowId window = 0;
    TrayIconId tray = 0;
    Point pos;        // relative to the window
    Point screen_pos; // on the screen
    MouseButton button = MouseButton::None;
    unsigned modifiers = 0; // Modifier bits, as they were just before the event
    Key key = Key::None;
    std::string text; // the text a key produces, UTF-8
    Rect rect;
    std::uint32_t time_ms = 0; // the window system's time stamp
};

class EventSink {
public:
    virtual void handle(const Event&) = 0;

protected:
    ~EventSink() = default;
};

// The fixed rules for recognising double-clicks, shared by the backends.
inline constexpr std::uint32_t kDoubleClickMs = 400;
inline constexpr int kDoubleClickDistance = 4;

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual void set_sink(EventSink*) = 0;

    virtual std::vector<Monitor> monitors() const = 0;
    virtual int dpi() const = 0;

    // Windows. A new window is hidden.
    virtual WindowId create_window(const WindowParams&) = 0;
    virtual void destroy_window(WindowId) = 0;
    virtual void show_window(WindowId, bool activate) = 0;
    virtual void hide_window(WindowId) = 0;
    virtual void set_bounds(WindowId, Rect) = 0;
    virtual Rect bounds(WindowId) const = 0;
    // The visible part of the window as rectangles relative to it; empty: all of it.
    virtual void set_shape(WindowId, const std::vector<Rect>&) = 0;
    virtual void set_caption(WindowId, const std::string&) = 0;
    // The window's icon: an ARGB32 image surface, or nullptr for none. The backend keeps a copy.
    virtual void set_icon(WindowId, cairo_surface_t*) = 0;
    // Makes the window the tool's taskbar entry with this title; an empty title takes it away.
    virtual void set_taskbar_entry(WindowId, const std::string& title) = 0;
    virtual void iconify(WindowId) = 0;
    virtual void restore(WindowId) = 0;
    virtual void activate(WindowId) = 0;
    // A window disabled here takes no input from the window system; the framework blocks input
    // itself as well, so this is a hint for the window manager.
    virtual void set_enabled(WindowId, bool) = 0;
    // Copies a rectangle (window coordinates) of an image the size of the window to the screen.
    virtual void present(WindowId, cairo_surface_t* image, Rect) = 0;

    // Input.
    virtual void capture_pointer(WindowId) = 0; // all pointer events go to the window until released
    virtual void release_pointer() = 0;
    // A popup takes all of the tool's pointer and keyboard input; false when it cannot be had.
    virtual bool grab_input(WindowId popup) = 0;
    virtual void release_input() = 0;
    virtual Point pointer_position() const = 0;

    // Notification area.
    virtual bool tray_host_present() const = 0;
    virtual TrayIconId add_tray_icon(cairo_surface_t* icon, const std::string& tooltip) = 0;
    virtual void remove_tray_icon(TrayIconId) = 0;

    // Events.
    virtual void pump() = 0;                // hands every waiting event to the sink; never blocks
    virtual bool wait(int timeout_ms) = 0;  // blocks until events wait, a wake or the timeout (-1: none)
    virtual void wake() = 0;                // async-signal-safe
};

} // namespace desktop
