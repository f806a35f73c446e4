// The headless desktop answers each request and each injected input with the events a window system
// sends, in its stated order.

#include "tests/desktop/headless_fixture.h"

#include <stdexcept>

namespace desktop::testing {
namespace {

// Drives the headless desktop with requests and injected input, then compares the events it
// delivers, as text lines, with an exact ordered list. The number in a window's line is its id,
// counted from 1 in order of creation within a test, and positions are relative to that window. A
// call to events() takes what has gathered since the last one, so a bare call clears the ground
// before the step under test. Further tests cover state that brings no event, such as stacking,
// monitors and tray places, and the exceptions for bad requests.
TEST_F(HeadlessTest, ShowHideAndActivationBringExposesAndActivation)
{
    WindowId a = window({ 100, 100, 200, 100 });
    EXPECT_EQ(events(), Lines {}) << "a new window is hidden";
    desk.show_window(a, true);
    EXPECT_EQ(events(), (Lines { "Expose 1 0,0 200x100", "Activate 1" }));

    WindowId b = window({ 200, 150, 200, 100 });
    desk.show_window(b, true);
    EXPECT_EQ(events(), (Lines { "Deactivate 1", "Expose 2 0,0 200x100", "Activate 2" }));

    desk.hide_window(b);
    EXPECT_EQ(events(), (Lines { "Deactivate 2", "Expose 1 100,50 100x50", "Activate 1" }));

    desk.show_window(b, false);
    EXPECT_EQ(events(), (Lines { "Expose 2 0,0 200x100" })) << "shown above, not activated";
    EXPECT_EQ(desk.active_window(), a);
    desk.activate(a);
    EXPECT_EQ(events(), (Lines { "Expose 1 100,50 100x50" })) << "raised; already active";
    EXPECT_EQ(desk.stacking(), (std::vector<WindowId> { b, a }));

    desk.set_bounds(a, { 110, 100, 200, 100 });
    EXPECT_EQ(events(), Lines {}) << "a move that uncovers nothing brings nothing";
    desk.set_bounds(a, { 110, 100, 250, 120 });
    EXPECT_EQ(events(), (Lines { "Expose 1 0,0 250x120" })) << "a resize exposes the whole window";

    desk.request_close(b);
    desk.destroy_window(b);
    EXPECT_EQ(events(), Lines {}) << "events queued for a destroyed window are dropped";
    EXPECT_EQ(desk.window(b), nullptr);
}

TEST_F(HeadlessTest, MovesExposeOnlyWhatWasOffTheScreenAndWindowManagerMovesConfigure)
{
    // Half the window lies left of the screen, so the first Expose starts at x 50 of the window.
    // Moving it to 0,0 then exposes just the other half, columns 0 to 49.
    WindowId a = window({ -50, 0, 100, 100 });
    desk.show_window(a, true);
    EXPECT_EQ(events(), (Lines { "Expose 1 50,0 50x100", "Activate 1" }));
    desk.set_bounds(a, { 0, 0, 100, 100 });
    EXPECT_EQ(events(), (Lines { "Expose 1 0,0 50x100" }));

    // Configure reports a change that the window manager made; the set_bounds call above brought
    // none. With a new size, Configure comes before the Expose, so the client knows its size
    // before it repaints.
    desk.move_by_window_manager(a, { 10, 0, 100, 100 });
    EXPECT_EQ(events(), (Lines { "Configure 1 10,0 100x100" }));
    desk.move_by_window_manager(a, { 10, 0, 120, 100 });
    EXPECT_EQ(events(), (Lines { "Configure 1 10,0 120x100", "Expose 1 0,0 120x100" }));
    EXPECT_EQ(desk.bounds(a), (Rect { 10, 0, 120, 100 }));
}

TEST_F(HeadlessTest, CaptureAndImplicitGrabRoutePointerInput)
{
    WindowId a = shown({ 0, 0, 100, 100 });
    WindowId b = shown({ 200, 0, 100, 100 });
    desk.mouse_move({ 50, 50 });
    EXPECT_EQ(events(), (Lines { "Enter 1", "Move 1 at 50,50" }));

    // Leave still arrives when the pointer goes out of a capturing window, but moves and presses
    // keep coming to it, in its own coordinates even outside its bounds.
    desk.capture_pointer(a);
    desk.click({ 250, 50 });
    EXPECT_EQ(events(), (Lines { "Leave 1", "Move 1 at 250,50", "Down 1 at 250,50", "Up 1 at 250,50" }))
        << "the capture takes presses over another window, and nothing activates";
    EXPECT_EQ(desk.active_window(), b);
    // The pointer already rests at 250,50 over b, so ending the capture brings Enter without any
    // motion.
    desk.release_pointer();
    EXPECT_EQ(events(), (Lines { "Enter 2" }));

    // A press on an inactive window activates it first and holds the pointer until the release.
    desk.mouse_down({ 50, 50 });
    // The press on a holds the pointer, so b hears nothing while the pointer is over it; its Enter
    // waits until after the Up.
    desk.mouse_move({ 250, 50 });
    desk.mouse_up({ 250, 50 });
    EXPECT_EQ(events(),
        (Lines { "Leave 2", "Enter 1", "Move 1 at 50,50", "Deactivate 2", "Activate 1", "Down 1 at 50,50",
            "Leave 1", "Move 1 at 250,50", "Up 1 at 250,50", "Enter 2" }));
    EXPECT_EQ(desk.active_window(), a);

    desk.set_enabled(b, false);
    desk.click({ 260, 60 });
    Lines got = events();
    EXPECT_EQ(std::count(got.begin(), got.end(), "Down 2 at 60,60"), 0) << "a disabled window takes no input";

    // 150,50 lies between the two windows. The desktop keeps the pointer until the release, so
    // window 1 gets no Move, Down or Up, just the Enter once the button is up at 60,60.
    desk.mouse_down({ 150, 50 });
    desk.mouse_move({ 60, 60 });
    desk.mouse_up({ 60, 60 });
    EXPECT_EQ(events(), (Lines { "Enter 1" }))
        << "a press on the desktop is another client's (and disabled 2 hears no Leave)";

    desk.hide_window(a);
    desk.capture_pointer(a);
    EXPECT_EQ(desk.pointer_capture(), 0u) << "no capture for a window off the screen";
}

TEST_F(HeadlessTest, IconifyRestoreAndTheTaskbarButton)
{
    WindowId a = shown({ 0, 0, 100, 100 });
    desk.set_taskbar_entry(a, "T");
    WindowId b = shown({ 300, 0, 100, 100 });
    desk.activate(a);
    events();

    // Iconifying the active window hands activation to the other visible one, and Iconified is
    // reported before the change of activation.
    desk.iconify(a);
    EXPECT_EQ(events(), (Lines { "Iconified 1", "Deactivate 1", "Activate 2" }));
    EXPECT_EQ(desk.taskbar(), (std::vector<WindowId> { a })) << "an iconified window keeps its entry";

    desk.taskbar_click(a);
    EXPECT_EQ(events(), (Lines { "Restored 1", "Deactivate 2", "Expose 1 0,0 100x100", "Activate 1" }));
    desk.taskbar_click(a);
    EXPECT_EQ(events(), (Lines { "Iconified 1", "Deactivate 1", "Activate 2" }))
        << "the active window iconifies";
    desk.activate(a);
    EXPECT_EQ(events(), (Lines { "Restored 1", "Deactivate 2", "Expose 1 0,0 100x100", "Activate 1" }));
    // The windows do not overlap, so raising either uncovers nothing and no Expose appears in the
    // list below.
    desk.activate(b);
    desk.taskbar_click(a);
    EXPECT_EQ(events(), (Lines { "Deactivate 1", "Activate 2", "Deactivate 2", "Activate 1" }))
        << "an inactive window's button activates it";

    // One entry: a second title takes it over; an iconified hidden window shows iconified.
    WindowId c = window({ 0, 200, 50, 50 });
    // Giving c a title clears a's, as the last check shows. The list is then empty, because c is
    // still hidden and not yet iconified.
    desk.set_taskbar_entry(c, "C");
    EXPECT_EQ(desk.taskbar(), std::vector<WindowId> {}) << "a hidden window's entry does not show";
    desk.iconify(c);
    EXPECT_EQ(events(), (Lines { "Iconified 3" }));
    EXPECT_EQ(desk.taskbar(), (std::vector<WindowId> { c }));
    EXPECT_EQ(desk.window(a)->taskbar_title, "");
}

// The taskbar takes its height off the bottom of the primary monitor: 1024 - 30 = 994 by default
// and 1024 - 40 = 984 after the change. Until the first pointer input the position is -1,-1, a
// point off the screen.
TEST_F(HeadlessTest, WorkAreaDefaultsAndItsChange)
{
    std::vector<Monitor> mons = desk.monitors();
    ASSERT_EQ(mons.size(), 1u);
    EXPECT_EQ(mons[0].geometry, (Rect { 0, 0, 1280, 1024 }));
    EXPECT_EQ(mons[0].work_area, (Rect { 0, 0, 1280, 994 }));
    EXPECT_TRUE(mons[0].primary);
    EXPECT_EQ(desk.dpi(), 96);
    EXPECT_EQ(desk.pointer_position(), (Point { -1, -1 }));

    desk.set_work_area_taskbar(40);
    EXPECT_EQ(events(), (Lines { "WorkAreaChanged" }));
    EXPECT_EQ(desk.monitors()[0].work_area, (Rect { 0, 0, 1280, 984 }));
    desk.set_work_area_taskbar(40);
    EXPECT_EQ(events(), Lines {}) << "no change, no notice";
    EXPECT_THROW(desk.set_work_area_taskbar(-1), std::invalid_argument);
}

// Returned by value so that the derived fixture below can hand it to the base constructor, before
// desk is built.
HeadlessConfig two_monitors()
{
    HeadlessConfig c;
    c.dpi = 120;
    c.second_screen = Size { 1024, 768 };
    return c;
}

class SecondMonitorTest : public HeadlessTest {
protected:
    SecondMonitorTest()
        : HeadlessTest(two_monitors())
    {
    }
};

TEST_F(SecondMonitorTest, SecondMonitorLiesRightOfThePrimary)
{
    std::vector<Monitor> mons = desk.monitors();
    ASSERT_EQ(mons.size(), 2u);
    EXPECT_EQ(mons[1].geometry, (Rect { 1280, 0, 1024, 768 }));
    EXPECT_EQ(mons[1].work_area, mons[1].geometry);
    EXPECT_FALSE(mons[1].primary);
    EXPECT_EQ(desk.dpi(), 120);
    // The limit is the rectangle around both monitors: x stops at 1280 + 1024 - 1 = 2303, and y at
    // 1023, set by the taller primary. The resulting point is therefore below the bottom edge of
    // the second monitor, which is 768 high.
    desk.mouse_move({ 5000, 5000 });
    EXPECT_EQ(desk.pointer_position(), (Point { 2303, 1023 })) << "the pointer stays on the screen";
}

TEST_F(HeadlessTest, DoubleClickNeedsSameButtonWindowTimeAndPlace)
{
    struct Case {
        const char* name;
        Point second;
        std::uint32_t delay_ms;
        MouseButton button;
        const char* expected;
    };
    // The first click is at 98,50 in the left window. A shift of 4 pixels on both axes still pairs
    // (94,54) and one of 5 does not (93,50). 101,50 is only 3 away but belongs to the right
    // window. The time limit is exclusive: a delay of exactly kDoubleClickMs is too late.
    const Case cases[] = {
        { "same place at once", { 98, 50 }, 0, MouseButton::Left, "DoubleClick" },
        { "just in time", { 98, 50 }, kDoubleClickMs - 1, MouseButton::Left, "DoubleClick" },
        { "too late", { 98, 50 }, kDoubleClickMs, MouseButton::Left, "Down" },
        { "moved within the distance", { 94, 54 }, 0, MouseButton::Left, "DoubleClick" },
        { "moved too far", { 93, 50 }, 0, MouseButton::Left, "Down" },
        { "other button", { 98, 50 }, 0, MouseButton::Right, "Down" },
        { "other window, near", { 101, 50 }, 0, MouseButton::Left, "Down" },
    };
    shown({ 0, 0, 100, 100 });
    shown({ 100, 0, 100, 100 });
    for (const Case& c : cases) {
        desk.advance_time(10 * kDoubleClickMs); // forget the last case
        desk.click({ 98, 50 });
        desk.advance_time(c.delay_ms);
        desk.click(c.second, c.button);
        desk.pump();
        ASSERT_FALSE(sink.events.empty());
        // Both clicks leave press events in the sink, so the last one found tells how the second
        // click was taken.
        std::string last;
        for (const Event& e : sink.events) {
            if (e.type == Event::Type::MouseDown || e.type == Event::Type::MouseDoubleClick)
                last = type_name(e.type);
        }
        EXPECT_EQ(last, c.expected) << c.name;
        // This loop reads the sink directly instead of calling events(), so it must empty it
        // itself before the next case.
        sink.events.clear();
    }

    // A double click uses up both presses, so the third has no earlier press to pair with and
    // counts as a first one.
    desk.advance_time(10 * kDoubleClickMs);
    desk.click({ 50, 50 });
    desk.click({ 50, 50 });
    desk.click({ 50, 50 });
    Lines got = events();
    Lines presses;
    for (const std::string& line : got) {
        if (line.starts_with("Down") || line.starts_with("DoubleClick"))
            presses.push_back(line);
    }
    EXPECT_EQ(presses, (Lines { "Down 1 at 50,50", "DoubleClick 1 at 50,50", "Down 1 at 50,50" }))
        << "a third press starts over";
}

TEST_F(HeadlessTest, PopupsStayOnTopNeverActivateAndGrabInput)
{
    WindowId main = shown({ 100, 100, 300, 200 });
    WindowId popup = window({ 150, 150, 100, 100 }, WindowKind::Popup);
    desk.show_window(popup, true);
    EXPECT_EQ(events(), (Lines { "Expose 2 0,0 100x100" }));
    EXPECT_EQ(desk.active_window(), main);
    desk.activate(popup);
    desk.activate(main);
    EXPECT_EQ(desk.stacking().back(), popup);
    EXPECT_EQ(desk.active_window(), main);

    ASSERT_TRUE(desk.grab_input(popup));
    // 400,400 is outside both windows, yet the grab sends it to the popup at 150,150, which sees
    // 250,250. The keys go to the popup too, although the main window remains the active one.
    desk.click({ 400, 400 });
    desk.key(Key::Escape);
    EXPECT_EQ(events(),
        (Lines { "Move 2 at 250,250", "Down 2 at 250,250", "Up 2 at 250,250", "KeyDown 2", "KeyUp 2" }))
        << "the grab takes presses outside the popup and the keys";

    // Hiding the popup also ends its grab. It covered the main window from 150,150, which is 50,50
    // in that window.
    desk.hide_window(popup);
    EXPECT_EQ(desk.input_grab(), 0u);
    EXPECT_EQ(events(), (Lines { "Expose 1 50,50 100x100" }));
    EXPECT_FALSE(desk.grab_input(popup)) << "a hidden popup cannot grab";
    desk.key(Key::Return);
    EXPECT_EQ(events(), (Lines { "KeyDown 1", "KeyUp 1" })) << "keys go to the active window";

    // Shown again first, so that the failure below comes from the refusal and not from the popup
    // being hidden.
    desk.show_window(popup, false);
    desk.refuse_input_grabs(true);
    EXPECT_FALSE(desk.grab_input(popup)) << "another client holds the pointer";
}

// Stacking lists run from bottom to top. The owner was created before the other window and would
// lie beneath it, but showing the dialog lifts the owner with it. Activating the owner later
// leaves the dialog on top.
TEST_F(HeadlessTest, OwnedWindowsStayAboveTheirOwner)
{
    WindowId owner = shown({ 0, 0, 100, 100 });
    WindowId other = shown({ 50, 0, 100, 100 });
    WindowId dialog = shown({ 20, 20, 50, 50 }, WindowKind::Owned, owner);
    EXPECT_EQ(desk.stacking(), (std::vector<WindowId> { other, owner, dialog }))
        << "raising it raises its owner";
    desk.activate(owner);
    EXPECT_EQ(desk.stacking(), (std::vector<WindowId> { other, owner, dialog }));
    desk.hide_window(dialog);
    EXPECT_EQ(desk.active_window(), owner);
}

TEST_F(HeadlessTest, TrayHostGoesAndComesBack)
{
    SurfacePtr art = solid({ 32, 32 }, 0xff0000);
    TrayIconId first = desk.add_tray_icon(art.get(), "tip");
    TrayIconId second = desk.add_tray_icon(art.get(), "two");
    ASSERT_NE(first, 0u);
    ASSERT_EQ(desk.tray().size(), 2u);
    // Icons fill the taskbar from the right, the newest outermost: 1280 - 2 - 22 = 1256, and the
    // one before it 24 further left. In the 30-pixel bar that starts at 994, a 22-pixel icon is
    // centred at 994 + 4 = 998.
    EXPECT_EQ(desk.tray()[0].bounds, (Rect { 1232, 998, 22, 22 }));
    EXPECT_EQ(desk.tray()[1].bounds, (Rect { 1256, 998, 22, 22 }));
    EXPECT_EQ(desk.tray()[0].tooltip, "tip");
    // With the second icon gone, the first moves right to x 1256; the press on it further down
    // relies on that place.
    desk.remove_tray_icon(second);

    desk.tray_mouse_down(first, MouseButton::Right);
    desk.tray_mouse_up(first, MouseButton::Right);
    EXPECT_EQ(events(), (Lines { "TrayDown icon 1", "TrayUp icon 1" }));
    // Lets the double-click interval run out, so the press above cannot pair with those that
    // follow.
    desk.advance_time(kDoubleClickMs);
    desk.tray_double_click(first);
    EXPECT_EQ(
        events(), (Lines { "TrayDown icon 1", "TrayUp icon 1", "TrayDoubleClick icon 1", "TrayUp icon 1" }));

    WindowId menu = shown({ 1100, 900, 100, 80 }, WindowKind::Popup);
    ASSERT_TRUE(desk.grab_input(menu));
    // The icon's centre is 1256 + 11, 998 + 11 = 1267,1009. Less the menu's origin at 1100,900,
    // that gives 167,109.
    desk.tray_mouse_down(first, MouseButton::Left);
    Lines got = events();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), "Down 1 at 167,109")
        << "while a window holds the pointer, a press on the icon is its input";
    desk.tray_mouse_up(first, MouseButton::Left);
    desk.release_input();
    events();

    // When the host goes it takes the icons with it, and adding one yields 0 instead of an id.
    // They do not return with the host: the client has to add its icon again once TrayHostChanged
    // arrives.
    desk.set_tray_host(false);
    EXPECT_EQ(events(), (Lines { "TrayHostChanged" }));
    EXPECT_FALSE(desk.tray_host_present());
    EXPECT_TRUE(desk.tray().empty());
    EXPECT_EQ(desk.add_tray_icon(art.get(), "tip"), 0u);
    desk.remove_tray_icon(first); // taken away by the host: nothing to do

    desk.set_tray_host(true);
    EXPECT_EQ(events(), (Lines { "TrayHostChanged" }));
    TrayIconId again = desk.add_tray_icon(art.get(), "tip");
    EXPECT_NE(again, 0u);
    EXPECT_EQ(desk.tray()[0].bounds, (Rect { 1256, 998, 22, 22 }));
}

TEST_F(HeadlessTest, WaitNeverBlocks)
{
    // A negative timeout has no end. With no event waiting and no hook that could produce one, the
    // wait could never finish, so it throws instead of hanging the test run.
    EXPECT_THROW(desk.wait(-1), std::logic_error) << "nothing pending and no hook";

    WindowId a = shown({ 0, 0, 10, 10 });
    int idles = 0;
    // The hook runs when wait finds nothing pending. Here it queues an event, so wait reports
    // true.
    desk.on_idle = [&] {
        ++idles;
        desk.request_close(a);
    };
    EXPECT_TRUE(desk.wait(-1));
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(events(), (Lines { "CloseRequest 1" }));

    desk.wake();
    EXPECT_TRUE(desk.wait(100)) << "a wake ends the wait without the hook";
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(desk.wakes(), 1);

    // This hook queues nothing, so wait gives up at once and returns false.
    desk.on_idle = [&] { ++idles; };
    EXPECT_FALSE(desk.wait(100)) << "nothing came: a timeout";

    desk.settings_changed();
    // The pump must run while the sink is null: it is what discards the waiting settings event.
    // Restoring the sink first would deliver it.
    desk.set_sink(nullptr);
    desk.pump();
    desk.set_sink(&sink);
    EXPECT_EQ(events(), Lines {}) << "without a sink, waiting events are dropped";
}

TEST_F(HeadlessTest, ZeroSizeWindowActivatesWithoutExposure)
{
    WindowId a = window({ 0, 0, 0, 0 });
    desk.show_window(a, true);
    EXPECT_EQ(events(), (Lines { "Activate 1" }));
    SurfacePtr none = solid({ 0, 0 }, 0);
    // An empty image matches an empty window, so this present is accepted. The first Expose comes
    // when the window gains an area.
    desk.present(a, none.get(), { 0, 0, 0, 0 });
    desk.set_bounds(a, { 5, 5, 20, 10 });
    EXPECT_EQ(events(), (Lines { "Expose 1 0,0 20x10" }));
}

TEST_F(HeadlessTest, BadRequestsFailClearly)
{
    WindowId a = shown({ 0, 0, 10, 10 });
    // One pixel wider than the window: a presented image must have exactly the window's size.
    SurfacePtr wrong = solid({ 11, 10 }, 0);
    EXPECT_THROW(desk.bounds(99), std::invalid_argument);
    EXPECT_THROW(desk.show_window(99, true), std::invalid_argument);
    EXPECT_THROW(desk.set_bounds(a, { 0, 0, -1, 5 }), std::invalid_argument);
    EXPECT_THROW(desk.create_window({ WindowKind::Owned, 42, { 0, 0, 5, 5 }, "" }), std::invalid_argument);
    EXPECT_THROW(desk.present(a, wrong.get(), { 0, 0, 10, 10 }), std::invalid_argument);
    EXPECT_THROW(desk.present(a, nullptr, { 0, 0, 10, 10 }), std::invalid_argument);
    EXPECT_THROW(desk.add_tray_icon(nullptr, "x"), std::invalid_argument);
    EXPECT_THROW(desk.tray_mouse_down(77, MouseButton::Left), std::invalid_argument);
    // The right edge is exclusive: x runs from 0 to 1279 on this screen, and from 0 to 9 in the
    // window below.
    EXPECT_THROW(desk.pixel({ 1280, 0 }), std::out_of_range);
    EXPECT_THROW(desk.window_pixel(a, { 10, 0 }), std::out_of_range);
    // The size is beyond what a cairo image surface can hold. The old bounds must survive the
    // failure, which the next check confirms.
    EXPECT_THROW(desk.set_bounds(a, { 0, 0, 100000, 10 }), std::runtime_error) << "no image that large";
    EXPECT_EQ(desk.bounds(a), (Rect { 0, 0, 10, 10 })) << "a failed request changes nothing";
    HeadlessConfig empty_screen;
    empty_screen.screen = { 0, 100 };
    EXPECT_THROW(HeadlessDesktop { empty_screen }, std::invalid_argument);
    // Presents that threw are not counted.
    EXPECT_EQ(desk.presents(), 0);
}

} // namespace
} // namespace desktop::testing
