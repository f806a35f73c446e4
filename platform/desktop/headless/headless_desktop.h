#pragma once

// An in-process desktop for tests: a simulated screen with a stacking order, a taskbar list, a
// notification area whose host a test can remove and bring back, and every window composed into one
// image that tests read by pixel or save as PNG. Input is injected at screen coordinates and goes
// through the same sink as a real window system's events. Deterministic: it never sleeps, and time
// moves only when a test advances it.
//
// wait() cannot block: when nothing is pending it runs the test's idle hook (which may inject input,
// post messages or end the loop) and returns; without a hook it throws, so a loop that would wait
// forever fails the test instead of hanging it.

#include "platform/desktop/desktop.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace desktop {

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
    bool visible = false;
    bool iconified = false;
    bool enabled = true;
    std::string caption;
    std::string taskbar_title; // empty: no taskbar entry
    std::vector<Rect> shape;   // empty: the whole window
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
    std::vector<WindowId> taskbar() const;  // windows with a taskbar entry that are visible or iconified
    std::vector<HeadlessTrayIcon> tray() const;
    WindowId active_window() const;
    WindowId pointer_capture() const;
    WindowId input_grab() const;
    int presents() const; // how many present() calls so far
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
    void request_close(WindowId);            // as the window manager's close or Alt+F4 would
    void taskbar_click(WindowId);            // activates, or iconifies the active window
    void tray_mouse_down(TrayIconId, MouseButton);
    void tray_mouse_up(TrayIconId, MouseButton);
    void tray_double_click(TrayIconId);
    void set_tray_host(bool present);        // the host dies (its icons go) or appears
    void set_work_area_taskbar(int height);  // changes the work area and announces it
    void settings_changed();
    void end_session();
    void advance_time(std::uint32_t ms);     // the window system's clock, for double-clicks

    // Called by wait() when nothing is pending.
    std::function<void()> on_idle;
    int wakes() const; // how many wake() calls so far

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace desktop
