// Notification-area icons of the X11 desktop under openbox and tint2: docking at the host's size,
// the art scaled into it, clicks and double-clicks, our own tooltip, and a host that dies and comes
// back.

// GoogleTest and the desktop interface before any X header: Xlib defines None and Expose as macros.
#include <gtest/gtest.h>

#include "platform/desktop/x11/x11_desktop.h"
#include "platform/system/system.h"
#include "tests/e2e/x_session.h"

#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace desktop;

// This is a limit for one pump_until call, not a delay: the wait ends at the first check that
// passes.
constexpr int kWaitMs = 10000;
// The bytes read red 0x20, green 0xa0, blue 0x40, the same three the constructor paints with, so a
// pixel taken from the screen compares directly.
constexpr std::uint32_t kArt = 0x20a040;

// Keeps events in the order they arrive, so a test can count them by kind and also look one up to
// read its fields.
struct Recorder final : EventSink {
    std::vector<Event> events;
    void handle(const Event& e) override { events.push_back(e); }
    int count(Event::Type t) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.type == t; }));
    }
    int count(Event::Type t, MouseButton b) const
    {
        return static_cast<int>(std::count_if(
            events.begin(), events.end(), [&](const Event& e) { return e.type == t && e.button == b; }));
    }
};

class X11Tray : public ::testing::Test {
protected:
    xtest::XSession session;
    // Connects to the display that session provides, so session has to be declared first. Members
    // are destroyed in reverse order, which closes the desktop before the session it runs on.
    std::unique_ptr<Desktop> desk = open_x11_desktop(session.display_name().c_str());
    Recorder recorder;
    // Owned by the fixture and released in its destructor. At 32 by 32 it is larger than the
    // 22-pixel icon the panel gives, so it can't be shown without scaling.
    cairo_surface_t* art = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);

    X11Tray()
    {
        desk->set_sink(&recorder);
        // One opaque colour over the whole surface: scaling can't change the colour in the middle,
        // so the test can demand an exact match there.
        cairo_t* cr = cairo_create(art);
        cairo_set_source_rgb(cr, 0x20 / 255.0, 0xa0 / 255.0, 0x40 / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~X11Tray() override { cairo_surface_destroy(art); }

    // Alternates between letting the desktop handle its events and testing the predicate. The
    // predicate runs at least once and only after a pump; false means the time ran out.
    bool pump_until(const std::function<bool()>& predicate)
    {
        std::int64_t deadline = sys::monotonic_ms() + kWaitMs;
        for (;;) {
            desk->pump();
            // The round trip makes the server finish what this connection has sent before the
            // predicate looks. False keeps queued events from being thrown away.
            XSync(session.display(), False);
            if (predicate())
                return true;
            std::int64_t left = deadline - sys::monotonic_ms();
            if (left <= 0)
                return false;
            // Waits in slices of at most 50 ms, because a predicate may depend on a window or
            // pixel seen through the session's own connection, which need not wake this desktop.
            // With 30 ms left it waits only 30.
            desk->wait(static_cast<int>(std::min<std::int64_t>(left, 50)));
        }
    }
    Window icon_window() { return session.find_embedded("Tickmeter"); }
    void xdotool(const std::vector<std::string>& args) { ASSERT_EQ(session.xdotool(args).status, 0); }
};

TEST_F(X11Tray, DocksAtTheHostsSizeAnswersClicksAndShowsItsOwnTooltip)
{
    ASSERT_TRUE(desk->tray_host_present());
    TrayIconId id = desk->add_tray_icon(art, "Tickmeter");
    ASSERT_NE(id, 0u);
    Window icon = 0;
    ASSERT_TRUE(pump_until([&] {
        icon = icon_window();
        // Finding the window isn't enough: it may be embedded before the host has given it its
        // final size, and the geometry read below must be the docked one.
        return icon && session.geometry(icon).width == 22;
    }));
    xtest::XSession::Geometry g = session.geometry(icon);
    EXPECT_EQ(g.height, 22);
    EXPECT_GE(g.y, 994); // in the panel
    int cx = g.x + g.width / 2, cy = g.y + g.height / 2;
    EXPECT_TRUE(pump_until([&] { return session.pixel(cx, cy) == kArt; }));

    // Our tooltip shows above the icon while the pointer is on it.
    xdotool({ "mousemove", std::to_string(cx), std::to_string(cy) });
    Window tip = 0;
    // The assignment inside the predicate keeps the window that ended the wait, so its geometry
    // can be read afterwards.
    ASSERT_TRUE(pump_until([&] { return (tip = session.find_window("Tickmeter")) != 0; }));
    xtest::XSession::Geometry t = session.geometry(tip);
    EXPECT_LE(t.y + t.height, g.y);

    // A click, a right click (at the pointer), then a double-click that we recognise ourselves.
    xdotool({ "click", "1" });
    xdotool({ "click", "3" });
    // The right click was sent last, so once its release has arrived the left click's events are
    // in too, and the counts below need no further wait.
    ASSERT_TRUE(
        pump_until([&] { return recorder.count(Event::Type::TrayMouseUp, MouseButton::Right) == 1; }));
    auto right = std::find_if(recorder.events.begin(), recorder.events.end(),
        [](const Event& e) { return e.type == Event::Type::TrayMouseUp && e.button == MouseButton::Right; });
    EXPECT_EQ(right->tray, id);
    // The clicks carry no position of their own; they happen where the earlier mousemove left the
    // pointer, at the icon's centre.
    EXPECT_EQ(right->screen_pos, (Point { cx, cy }));
    EXPECT_EQ(recorder.count(Event::Type::TrayMouseUp, MouseButton::Left), 1);
    EXPECT_EQ(recorder.count(Event::Type::TrayDoubleClick), 0);
    // Two clicks 80 ms apart raise the left releases from 1 to 3, but the left presses only from 1
    // to 2: the second press of the pair is reported as TrayDoubleClick instead of TrayMouseDown.
    xdotool({ "click", "--repeat", "2", "--delay", "80", "1" });
    ASSERT_TRUE(pump_until([&] { return recorder.count(Event::Type::TrayMouseUp, MouseButton::Left) == 3; }));
    EXPECT_EQ(recorder.count(Event::Type::TrayDoubleClick), 1);
    EXPECT_EQ(recorder.count(Event::Type::TrayMouseDown, MouseButton::Left), 2);

    desk->remove_tray_icon(id);
    EXPECT_TRUE(pump_until([&] { return icon_window() == 0 && session.find_window("Tickmeter") == 0; }));
}

TEST_F(X11Tray, AHostThatDiesTakesTheIconAndOneThatComesBackIsOnlyAnnounced)
{
    TrayIconId id = desk->add_tray_icon(art, "Tickmeter");
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(pump_until([&] { return icon_window() != 0; }));

    session.kill_panel();
    ASSERT_TRUE(pump_until([&] { return !desk->tray_host_present(); }));
    EXPECT_EQ(recorder.count(Event::Type::TrayHostChanged), 1);
    EXPECT_TRUE(pump_until([&] { return icon_window() == 0 && session.find_window("Tickmeter") == 0; }));
    desk->remove_tray_icon(id); // already gone: nothing
    // Zero is the answer when no icon could be docked, here because no host is running.
    EXPECT_EQ(desk->add_tray_icon(art, "Tickmeter"), 0u);

    session.start_panel();
    ASSERT_TRUE(pump_until([&] { return desk->tray_host_present(); }));
    EXPECT_EQ(recorder.count(Event::Type::TrayHostChanged), 2);
    // The desktop doesn't dock the former icon again. The owner has to add it anew after
    // TrayHostChanged, as the next step does.
    EXPECT_EQ(icon_window(), 0u);
    ASSERT_NE(desk->add_tray_icon(art, "Tickmeter"), 0u);
    EXPECT_TRUE(pump_until([&] { return icon_window() != 0; }));
}

} // namespace
