#pragma once

// An in-process desktop for tests: a simulated screen with a stacking order, a taskbar list, a
// notification area whose host a test can remove and bring back, and every window composed into one
// image that tests read by pixel or save as PNG. Input is injected at screen coordinates and goes
// through the same sink as a real window system's events. Deterministic: it never sleeps, and time
// moves only when a test advances it.
//
// wait() cannot block: when nothing is pending it runs the test's idle hook (which may inject input,
// post messages or end the loop) and returns; without a hook it throws std::logic_error, so a loop
// that would wait forever fails the test instead of hanging it. It returns true when events wait or
// a wake() came (which it consumes), false as a timeout; the timeout itself is not counted, and the
// window system's clock does not move. wake() only bumps atomics, so a signal handler may call it.
//
// The window system it plays (the choices the X11 backend follows):
// - Each request queues its events in one order: the request's own notice (Configure, Iconified,
//   Restored), Deactivate of the window that lost activation, one Expose per window that has
//   newly visible parts (rect: their bounding box, window-relative; topmost window first; a resize
//   exposes the whole window, a move only what was hidden or off the screen before), Activate of
//   the window that gained it, then MouseLeave and MouseEnter if the window under the pointer
//   changed. Nothing is sent for the program's own set_bounds but those exposures; Configure comes
//   only from move_by_window_manager().
// - Stacking: showing or activating a window raises it; an owned window stays above its owner and
//   raising it raises its owner's group; popups stay above every other window. A popup is never
//   active. When the active window is hidden, iconified or destroyed, activation moves to the
//   topmost remaining visible normal or owned window (disabled ones too: the window manager does
//   not know about disabling). activate() of a hidden window does nothing; of an iconified one it
//   restores it. Iconifying a hidden window shows it iconified; showing an iconified one restores it
//   (Restored). A resize loses the window's image, as a window without backing store does.
// - Pointer: it starts off the screen at (-1, -1), so nothing is under it until a test moves it,
//   and it is kept on the screen from then on. Input reaches the window that grab_input() gave it,
//   else the capture, else the window that took the first press while a button is held (as X's
//   implicit grab), else the topmost visible window under the point, shapes honoured. A press on
//   an inactive normal or owned window with nothing holding the pointer raises and activates it
//   first (click to focus). Events for a disabled window are dropped. A capture or grab ends when
//   its window is hidden, iconified or destroyed; neither can be had for a window not on the screen.
//   While something holds the pointer, only the holder hears of crossings (MouseLeave when the
//   pointer leaves it); when the hold ends, the window under the pointer gets MouseEnter. Modifiers
//   carry the buttons held before the event. A release without its press sends nothing.
// - Double-click: a press of the same button on the same window, less than kDoubleClickMs after the
//   last press (time moves only by advance_time(), so two clicks without it between are a
//   double-click) and at most kDoubleClickDistance pixels from it on each axis. The same rule on
//   the same tray icon gives TrayDoubleClick.
// - Keys go to the grab's popup, else the active window; with neither they are dropped.
// - The one taskbar entry: giving a window a taskbar title takes it from any other window.
// - Tray: icons kTrayIconSize square in a strip at the right end of the primary monitor's taskbar,
//   in the order added, left to right. The taskbar lies beneath every window: a press on an icon
//   that no window covers is the icon's; while something holds the pointer it goes to that window as
//   ordinary mouse input. add_tray_icon() gives 0 while no host is present;
//   remove_tray_icon() of an icon that the host has taken away does nothing.
// - Events queued for a window are dropped when it is destroyed; pump() without a sink drops
//   every waiting event. pump() hands on what waited when it was called; events that the sink's
//   requests bring wait for the next pump().
// - present() takes an image of exactly the window's size; anything else, an unknown window or a
//   negative size is an std::invalid_argument, never a guess.

#include "platform/desktop/desktop.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace desktop {

// Colours of the composed screen where no window is, 0xRRGGBB.
inline constexpr std::uint32_t kDesktopColour = 0x3a6ea5;
inline constexpr std::uint32_t kTaskbarColour = 0xd4d0c8;
inline constexpr int kTrayIconSize = 22;
inline constexpr int kTraySpacing = 2; // between icons, and from the screen's right edge

struct HeadlessConfig {
    // The primary monitor; its work area is the screen less a taskbar strip at the bottom.
    Size screen { 1280, 1024 };
    int taskbar_height = 30;
    int dpi = 96;
    // A second monitor to the right of the first, when set.
    std::optional<Size> second_screen;
    bool tray_host = true;
};

// What the headless desktop knows of one window, for tests to read.
struct HeadlessWindow {
    WindowId id = 0;
    WindowParams params;
    Rect bounds;
    bool visible = false; // shown, iconified or not
    bool iconified = false;
    bool enabled = true;
    std::string caption;
    std::string taskbar_title; // empty: no taskbar entry
    std::vector<Rect> shape; // empty: the whole window
    bool has_icon = false;
    Size icon_size;
};

struct HeadlessTrayIcon {
    TrayIconId id = 0;
    std::string tooltip;
    Size icon_size;
    Rect bounds; // where the host shows it
};

class HeadlessDesktop final : public Desktop {
public:
    explicit HeadlessDesktop(HeadlessConfig = {});
    ~HeadlessDesktop() override;

    // Desktop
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

    // Reading the simulated desktop.
    const HeadlessWindow* window(WindowId) const;
    std::vector<WindowId> stacking() const; // visible and hidden windows, bottom first
    std::vector<WindowId> taskbar() const; // windows with a taskbar entry that are visible or iconified
    std::vector<HeadlessTrayIcon> tray() const;
    WindowId active_window() const;
    WindowId pointer_capture() const;
    WindowId input_grab() const;
    int presents() const; // how many present() calls so far
    std::uint32_t time_ms() const; // the window system's clock; starts at 0
    // The screen as the user sees it: the desktop background, every visible window in stacking
    // order with its shape, as an RGB24 surface the size of the screen (the caller owns it).
    cairo_surface_t* compose() const;
    std::uint32_t pixel(Point screen) const; // 0xRRGGBB of the composed screen
    std::uint32_t window_pixel(WindowId, Point) const; // 0xRRGGBB of the window's last presented image
    void save_png(const std::string& path) const;

    // Driving it, as a user and as the window system would. Events are queued and reach the sink on
    // the next pump(). Mouse events go to the window under the point (or the capture, or the grab).
    void mouse_move(Point screen, unsigned modifiers = 0);
    void mouse_down(Point screen, MouseButton = MouseButton::Left, unsigned modifiers = 0);
    void mouse_up(Point screen, MouseButton = MouseButton::Left, unsigned modifiers = 0);
    void click(Point screen, MouseButton = MouseButton::Left, unsigned modifiers = 0);
    void key_down(Key, unsigned modifiers = 0, std::string text = {});
    void key_up(Key, unsigned modifiers = 0);
    void key(Key, unsigned modifiers = 0, std::string text = {}); // down and up, to the active window
    void request_close(WindowId); // as the window manager's close or Alt+F4 would
    void move_by_window_manager(WindowId, Rect); // as a user's drag of a frame would: gives Configure
    void refuse_input_grabs(bool refuse); // another client holds the pointer: grab_input() fails
    void taskbar_click(WindowId); // restores, iconifies the active window, or activates
    void tray_mouse_down(TrayIconId, MouseButton);
    void tray_mouse_up(TrayIconId, MouseButton);
    void tray_double_click(TrayIconId); // two left clicks: down, up, double-click, up
    void set_tray_host(bool present); // the host dies (its icons go) or appears
    void set_work_area_taskbar(int height); // changes the work area and announces it
    void settings_changed();
    void end_session();
    void advance_time(std::uint32_t ms); // the window system's clock, for double-clicks

    // Called by wait() when nothing is pending.
    std::function<void()> on_idle;
    int wakes() const; // how many wake() calls so far

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace desktop
