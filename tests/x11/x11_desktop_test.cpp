// The X11 desktop's own work on a bare Xvfb (no window manager): pixels it presents, which configure
// notices it passes on, the wait and its wake-up, errors on vanished windows, and settings.

// GoogleTest and the desktop interface before any X header: Xlib defines None and Expose as macros.
#include <gtest/gtest.h>

#include "platform/desktop/x11/x11_state.h"
#include "platform/system/system.h"
#include "tests/e2e/x_session.h"

#include <X11/Xatom.h>
#include <cairo.h>

#include <cstring>
#include <thread>

namespace {

using namespace desktop;

// Upper limit for pump_until and xid. Both return as soon as their condition holds, so only a
// failing test waits this long.
constexpr int kWaitMs = 10000;

// Keeps the events in order of arrival and never empties itself. A test that waits for a second
// event of the same type must clear the list first, or the old event satisfies the wait at once.
struct Recorder final : EventSink {
    std::vector<Event> events;
    void handle(const Event& e) override { events.push_back(e); }
    bool has(Event::Type t) const
    {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) { return e.type == t; });
    }
};

class X11DesktopTest : public ::testing::Test {
protected:
    // The session is declared before the desktop because members are built in order and destroyed
    // in reverse: the display must exist before it is opened and must outlast the connection to
    // it.
    xtest::XSession session { { .window_manager = false, .panel = false } };
    std::unique_ptr<Desktop> desk = open_x11_desktop(session.display_name().c_str());
    Recorder recorder;

    X11DesktopTest() { desk->set_sink(&recorder); }

    // Pumps until the predicate holds; bounded. A wait that runs out while the awaited event sits
    // in a queue is a lost wake-up, and fails too.
    bool pump_until(const std::function<bool()>& predicate)
    {
        // The deadline is set once, so a stream of unrelated events cannot extend the wait.
        std::int64_t deadline = sys::monotonic_ms() + kWaitMs;
        for (;;) {
            // Pumping comes before the test and the sleep, so events that have already arrived are
            // delivered before the loop decides to wait.
            desk->pump();
            if (predicate())
                return true;
            std::int64_t left = deadline - sys::monotonic_ms();
            if (left <= 0 || !desk->wait(static_cast<int>(left)))
                return false;
        }
    }

    // Everything the server had to say so far: a round trip, then the queue.
    void settle()
    {
        // The position itself is not used. The server answers requests in order and sends earlier
        // events ahead of the reply, so they have arrived by the time the pump runs.
        desk->pointer_position();
        desk->pump();
    }

    WindowId shown_window(Rect bounds, const std::string& caption)
    {
        WindowId w = desk->create_window({ WindowKind::Normal, 0, bounds, caption });
        desk->show_window(w, true);
        EXPECT_TRUE(pump_until([&] { return recorder.has(x11::kExposeEvent); }));
        return w;
    }

    // Finds the server's id for a window by its caption, as the session's own connection knows
    // nothing of WindowId. Captions within one test must therefore differ. On a timeout the test
    // is marked as failed and 0 is returned.
    Window xid(const std::string& caption)
    {
        Window found = 0;
        EXPECT_TRUE(session.wait_until([&] { return (found = session.find_window(caption)) != 0; }, kWaitMs));
        return found;
    }
};

// Returns a surface of one colour, which the caller must destroy. Only the drawing context is
// released here.
cairo_surface_t* filled(int width, int height, double r, double g, double b)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

TEST_F(X11DesktopTest, PresentCopiesOnlyTheGivenRectangle)
{
    WindowId w = shown_window({ 10, 10, 100, 80 }, "present");
    cairo_surface_t* red = filled(100, 80, 1, 0, 0);
    cairo_surface_t* blue = filled(100, 80, 0, 0, 1);
    desk->present(w, red, { 0, 0, 100, 80 });
    desk->present(w, blue, { 20, 10, 30, 20 });
    settle();
    struct Case {
        int x, y;
        std::uint32_t colour;
    };
    // Blue covers x 20 to 49 and y 10 to 29. The first two points are its opposite corners, the
    // next three lie one pixel outside its left, right and bottom edges, and the last two are
    // corners of the window.
    const Case cases[] = {
        { 20, 10, 0x0000ff },
        { 49, 29, 0x0000ff },
        { 19, 10, 0xff0000 },
        { 50, 29, 0xff0000 },
        { 20, 30, 0xff0000 },
        { 0, 0, 0xff0000 },
        { 99, 79, 0xff0000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(session.pixel(10 + c.x, 10 + c.y), c.colour) << "at " << c.x << "," << c.y;
    // A rectangle reaching past the image and the window is clipped, not read beyond them.
    desk->present(w, blue, { 90, 70, 500, 500 });
    settle();
    // The clipped rectangle still has to paint its valid part: x 90 to 99 and y 70 to 79 turn
    // blue, and x 89 stays red.
    EXPECT_EQ(session.pixel(10 + 99, 10 + 79), 0x0000ffu);
    EXPECT_EQ(session.pixel(10 + 89, 10 + 79), 0xff0000u);
    cairo_surface_destroy(red);
    cairo_surface_destroy(blue);
}

TEST_F(X11DesktopTest, ConfigureComesOnlyFromOthersMoves)
{
    WindowId w = shown_window({ 10, 10, 100, 80 }, "moves");
    desk->set_bounds(w, { 40, 50, 120, 90 });
    settle();
    // A move made through the desktop itself must not come back as an event; bounds() already
    // reports it.
    EXPECT_FALSE(recorder.has(Event::Type::Configure));
    EXPECT_EQ(desk->bounds(w), (Rect { 40, 50, 120, 90 }));

    // The request goes over the session's own connection, so the desktop sees it as another
    // client's move. Without the flush it could stay in Xlib's buffer while pump_until waits for
    // its effect.
    XMoveResizeWindow(session.display(), xid("moves"), 200, 210, 150, 60);
    XFlush(session.display());
    ASSERT_TRUE(pump_until([&] { return recorder.has(Event::Type::Configure); }));
    // The first Configure must already hold the final geometry, since position and size travel in
    // a single request.
    auto it = std::find_if(recorder.events.begin(), recorder.events.end(),
        [](const Event& e) { return e.type == Event::Type::Configure; });
    EXPECT_EQ(it->window, w);
    EXPECT_EQ(it->rect, (Rect { 200, 210, 150, 60 }));
    EXPECT_EQ(desk->bounds(w), (Rect { 200, 210, 150, 60 }));
}

TEST_F(X11DesktopTest, WaitReturnsOnWakeAndNotWhenIdle)
{
    // Clears what is left from opening the connection, so that the zero wait below really finds an
    // idle desktop.
    settle();
    EXPECT_FALSE(desk->wait(0));
    // The thread may call wake before or after the main thread begins to wait. Both orders must
    // end the wait; a wake-up lost in the first would block it for good.
    std::thread waker([&] { desk->wake(); });
    EXPECT_TRUE(desk->wait(-1));
    waker.join();
    EXPECT_FALSE(desk->wait(0)); // the wake-up was used up
}

TEST_F(X11DesktopTest, RequestsOnAVanishedWindowAreAbsorbed)
{
    WindowId w = shown_window({ 10, 10, 100, 80 }, "vanishing");
    // The window is destroyed over the other connection while the desktop still holds its id.
    // XSync returns only after the server has processed the request, so every call below meets a
    // missing window.
    XDestroyWindow(session.display(), xid("vanishing"));
    XSync(session.display(), False);
    unsigned before = x11::absorbed_error_count();
    cairo_surface_t* image = filled(100, 80, 0, 1, 0);
    desk->set_caption(w, "gone");
    desk->set_bounds(w, { 0, 0, 50, 50 });
    desk->set_shape(w, { { 0, 0, 10, 10 } });
    desk->present(w, image, { 0, 0, 100, 80 });
    desk->hide_window(w);
    cairo_surface_destroy(image);
    // X errors arrive asynchronously. The round trip in settle brings them in, so it has to come
    // before the count is compared.
    EXPECT_NO_THROW(settle());
    EXPECT_GT(x11::absorbed_error_count(), before);
    EXPECT_NO_THROW(desk->destroy_window(w));
    EXPECT_NO_THROW(settle());
}

TEST_F(X11DesktopTest, DpiFollowsTheResourceDatabase)
{
    EXPECT_EQ(desk->dpi(), 96);
    struct Case {
        const char* resources;
        int dpi;
    };
    // Covers a tab after the colon, a fraction (144.4 gives 144), a missing entry and a value that
    // is no number. The last two both give 96, so the notice must come even when the dpi stays the
    // same.
    const Case cases[] = {
        { "Xft.dpi: 120\n", 120 },
        { "Xft.antialias: 1\nXft.dpi:\t144.4\n", 144 },
        { "Xft.antialias: 1\n", 96 },
        { "Xft.dpi: many\n", 96 },
    };
    Atom property = XInternAtom(session.display(), "RESOURCE_MANAGER", False);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources);
        // Otherwise the SettingsChanged of the previous case would end the wait before the new
        // property has been read.
        recorder.events.clear();
        XChangeProperty(session.display(), DefaultRootWindow(session.display()), property, XA_STRING, 8,
            PropModeReplace, reinterpret_cast<const unsigned char*>(c.resources),
            static_cast<int>(std::strlen(c.resources)));
        XFlush(session.display());
        ASSERT_TRUE(pump_until([&] { return recorder.has(Event::Type::SettingsChanged); }));
        EXPECT_EQ(desk->dpi(), c.dpi);
    }
}

TEST_F(X11DesktopTest, WithoutWindowManagerTheWorkAreaIsTheScreen)
{
    std::vector<Monitor> monitors = desk->monitors();
    ASSERT_EQ(monitors.size(), 1u);
    // With neither a window manager nor a panel nothing reserves space, so both rectangles are the
    // full 1280 by 1024 screen.
    EXPECT_EQ(monitors[0].geometry, (Rect { 0, 0, 1280, 1024 }));
    EXPECT_EQ(monitors[0].work_area, (Rect { 0, 0, 1280, 1024 }));
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_FALSE(desk->tray_host_present());
}

TEST_F(X11DesktopTest, CloseRequestGoesToItsWindow)
{
    shown_window({ 10, 10, 60, 60 }, "first");
    WindowId second = shown_window({ 100, 10, 60, 60 }, "second");
    // Builds by hand the message a window manager sends when the user closes a window: type
    // WM_PROTOCOLS, with WM_DELETE_WINDOW as the first data item.
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid("second");
    e.xclient.message_type = XInternAtom(session.display(), "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(session.display(), "WM_DELETE_WINDOW", False));
    // With an empty event mask the server delivers the event to the client that created the
    // window, here the desktop under test.
    XSendEvent(session.display(), e.xclient.window, False, NoEventMask, &e);
    XFlush(session.display());
    ASSERT_TRUE(pump_until([&] { return recorder.has(Event::Type::CloseRequest); }));
    // Looks at every close request, so an extra one for the first window fails as well.
    for (const Event& ev : recorder.events) {
        if (ev.type == Event::Type::CloseRequest) {
            EXPECT_EQ(ev.window, second);
        }
    }
}

} // namespace
