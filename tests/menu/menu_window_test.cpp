// The menu window and its loop on the headless desktop: choosing by keys and mouse, closing, the
// loop's handling of other messages, placement on the screen and the drop shadow.

#include "menu_fixture.h"

#include "platform/framework/controls/menu_window.h"
#include "platform/framework/exceptions.h"

#include <string>
#include <vector>

namespace {

using desktop::Key;
using fw::MenuEntry;
using fw::Point;
using fw::Rect;

// Opens menus with TrackMenu, which returns only when the menu has closed, giving the index of the
// chosen entry or -1. Input and checks that must happen while the menu is open are therefore
// queued with then() beforehand, and the idle hook plays one step each time the loop runs out of
// messages. If the loop waits once more with no step left, the hook throws, so a menu that fails
// to close cannot hang the test. Of the entries below only 0 and 3 can be chosen: 1 is disabled
// and 2 is a separator.
const std::vector<MenuEntry> kEntries {
    { "Start", true, false },
    { "Stop", false, false },
    { "-", true, true },
    { "Exit", true, false },
};

constexpr Point kAt { 200, 200 };

struct MenuWindow : menu_testing::MenuFixture {
    // Laid out with the default metrics, so entry() points at the right rows only for a menu
    // opened with the default style.
    fw::MenuLayout layout = fw::LayoutMenu(kEntries, fw::MenuMetrics {});

    // The screen position of the middle of an entry of a menu opened at kAt.
    Point entry(int index) const
    {
        Rect r = layout.items[static_cast<std::size_t>(index)];
        // The layout's rectangles are relative to the menu's corner, so adding kAt gives a screen
        // position.
        return kAt + Point { r.x + r.width / 2, r.y + r.height / 2 };
    }
};

struct Keys {
    const char* name;
    std::vector<Key> keys;
    int chosen;
};

TEST_F(MenuWindow, KeysMoveTheHighlightOverEnabledEntriesAndChoose)
{
    // From no highlight, Down goes to entry 0, the next Down passes over 1 and 2 to entry 3, and a
    // third wraps to 0. Up from no highlight, or from entry 0, goes to entry 3.
    const Keys cases[] = {
        { "Down Enter: the first", { Key::Down, Key::Return }, 0 },
        { "two Downs skip the disabled entry and the separator", { Key::Down, Key::Down, Key::Return }, 3 },
        { "Up from nothing: the last", { Key::Up, Key::Return }, 3 },
        { "Down wraps around", { Key::Down, Key::Down, Key::Down, Key::Return }, 0 },
        { "Up after Down wraps back", { Key::Down, Key::Up, Key::Return }, 3 },
        { "Escape chooses nothing", { Key::Down, Key::Escape }, -1 },
        { "Enter without a highlight does nothing", { Key::Return, Key::Escape }, -1 },
        { "letters choose nothing", { Key::Other, Key::Other, Key::Escape }, -1 },
    };
    for (const Keys& c : cases) {
        SCOPED_TRACE(c.name);
        // One step for each key, so the loop settles before the next arrives. The key is captured
        // by value because the step runs later, inside TrackMenu.
        for (Key k : c.keys)
            then([this, k] { desk.key(k, 0, k == Key::Other ? "s" : ""); });
        EXPECT_EQ(fw::TrackMenu(kEntries, kAt), c.chosen);
        // A step left over means that the menu closed before all keys were given. It is then
        // cleared so that it cannot play into the next case.
        EXPECT_TRUE(script.empty());
        script.clear();
    }
}

TEST_F(MenuWindow, ALeftClickChoosesAnEnabledEntryAndAClickOutsideCloses)
{
    std::vector<std::string> clicks;
    auto* button = new fw::testing::TestButton(form);
    button->SetBounds(10, 10, 60, 20);
    button->SetParent(form);
    button->OnClick = [&](fw::TObject*) { clicks.push_back("button"); };

    struct Click {
        const char* name;
        int entry; // -1: on the button outside the menu
        int chosen;
    };
    const Click cases[] = {
        { "first entry", 0, 0 },
        { "last entry", 3, 3 },
        { "disabled entry: stays open", 1, -1 },
        { "separator: stays open", 2, -1 },
        { "outside, on a button of the form", -1, -1 },
    };
    for (const Click& c : cases) {
        SCOPED_TRACE(c.name);
        // The button covers 110 to 170 by 110 to 130 on the screen, well clear of a menu that
        // starts at 200,200.
        Point p = c.entry >= 0 ? entry(c.entry) : at(*button);
        then([this, p] {
            desk.mouse_move(p);
            desk.click(p);
        });
        // These clicks leave the menu open, so Escape has to end the loop; otherwise the idle hook
        // would find the script empty and throw.
        if (c.entry == 1 || c.entry == 2)
            then([this] { desk.key(Key::Escape); });
        EXPECT_EQ(fw::TrackMenu(kEntries, kAt), c.chosen);
        EXPECT_TRUE(script.empty());
        // Dispatches whatever is still queued, so that a click passed on to the button would be
        // recorded before the final check.
        app.ProcessMessages();
    }
    EXPECT_TRUE(clicks.empty()); // the click that closed the menu reached nothing beneath
}

TEST_F(MenuWindow, OpenItHoldsTheGrabLeavesTheFormActiveAndKeepsDispatching)
{
    form->on_paint = [&] { log.push_back("form painted"); };
    desktop::WindowId menu = 0;
    then([&] {
        menu = desk.input_grab();
        // A failed assertion leaves only this step, not the whole test.
        ASSERT_NE(menu, 0u);
        EXPECT_EQ(desk.window(menu)->params.kind, desktop::WindowKind::Popup);
        EXPECT_EQ(desk.window(menu)->bounds.origin(), kAt);
        EXPECT_EQ(desk.active_window(), form->Handle());
        EXPECT_TRUE(form->Active());
        // Forgets earlier paints, so that the next step sees only what the menu's own loop
        // dispatched.
        log.clear();
        app.PostMessage([&] { log.push_back("posted"); });
        form->Invalidate();
    });
    // Runs when the loop is idle again, by which time the posted call and the repaint must both
    // have been handled, in that order.
    then([&] {
        EXPECT_EQ(log, (std::vector<std::string> { "posted", "form painted" }));
        desk.key(Key::Escape);
    });
    EXPECT_EQ(fw::TrackMenu(kEntries, kAt), -1);
    EXPECT_EQ(desk.input_grab(), 0u);
    EXPECT_EQ(desk.window(menu), nullptr);
    // Checked before any further dispatching, which would carry out the repaint and clear the
    // request.
    EXPECT_TRUE(form->PaintPending()); // what the menu covered is drawn again
    EXPECT_EQ(desk.active_window(), form->Handle());
}

TEST_F(MenuWindow, TheQuitRequestAndTheTerminatedFlagCloseIt)
{
    then([this] { app.PostQuitMessage(); });
    EXPECT_EQ(fw::TrackMenu(kEntries, kAt), -1);
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(desk.input_grab(), 0u);
    // Once the flag is set a menu does not open at all.
    EXPECT_EQ(fw::TrackMenu(kEntries, kAt), -1);
    EXPECT_EQ(desk.stacking().size(), 1u);
}

TEST_F(MenuWindow, WithoutTheGrabItClosesAtOnceAndLeavesNothing)
{
    // The script stays empty in this test, so returning without waiting for input is part of what
    // is checked.
    desk.refuse_input_grabs(true);
    EXPECT_EQ(fw::TrackMenu(kEntries, kAt), -1);
    EXPECT_EQ(desk.stacking(), std::vector<desktop::WindowId> { form->Handle() });
    EXPECT_EQ(desk.input_grab(), 0u);
}

// Type-ahead: what the user gave before the menu took the grab (while the tool was busy) reached
// the queue addressed to the form, and is the menu's all the same.
TEST_F(MenuWindow, InputQueuedForTheFormBeforeTheGrabGoesToTheMenu)
{
    auto* button = new fw::testing::TestButton(form);
    button->SetBounds(10, 10, 60, 20);
    button->SetParent(form);
    // Starts without a focused control, so that a press which reached the button would be noticed
    // as a new active control.
    form->SetActiveControl(nullptr);

    struct Ahead {
        const char* name;
        std::function<void()> give;
        int chosen;
    };
    const Ahead cases[] = {
        { "Down and Return choose the first entry", [&] { desk.key(Key::Down), desk.key(Key::Return); }, 0 },
        { "Return alone chooses nothing", [&] { desk.key(Key::Return), desk.key(Key::Escape); }, -1 },
        { "a click where an entry now lies chooses it, in the menu's coordinates",
            [&] {
                // The point is converted between windows: the form starts at 100,100 and the menu
                // at 200,200, so the same screen point is 100 less in each direction for the menu
                // than for the form.
                desk.mouse_move(entry(3));
                desk.click(entry(3));
            },
            3 },
        { "a press outside the menu, on a button, closes it", [&] { desk.mouse_down(at(*button)); }, -1 },
    };
    for (const Ahead& c : cases) {
        SCOPED_TRACE(c.name);
        // Given before TrackMenu and without dispatching, so the input is still waiting in the
        // queue when the menu opens.
        c.give();
        EXPECT_EQ(fw::TrackMenu(kEntries, kAt), c.chosen);
        EXPECT_TRUE(script.empty()) << "the menu waited for more";
        EXPECT_EQ(desk.input_grab(), 0u);
        EXPECT_EQ(form->ActiveControl(), nullptr) << "the form saw none of it";
        // Clears out leftovers such as key releases before the next case.
        app.ProcessMessages();
    }
}

// A modal window that comes up inside the menu's loop (an error box for a failing message, a form
// shown modally by a posted command) closes the menu first, so it gets the input the grab held.
TEST_F(MenuWindow, AModalWindowOpenedInsideItsLoopClosesItAndTakesTheInput)
{
    fw::testing::TestForm* modal = nullptr;
    app.CreateForm(modal);
    auto* ok = new fw::testing::TestButton(modal);
    ok->SetBounds(10, 10, 60, 20);
    ok->SetParent(modal);
    ok->OnClick = [&](fw::TObject*) { modal->SetModalResult(fw::mrOk); };
    std::vector<fw::MessageBoxInfo> boxes;
    // The observer refers to the local list of boxes, so it has to be removed before the test
    // ends.
    fw::SetMessageBoxObserver([&](const fw::MessageBoxInfo& info) { boxes.push_back(info); });
    struct Opener {
        const char* name;
        std::function<void()> open;
        // A function rather than an id, because the window may not exist until its case has opened
        // it.
        std::function<desktop::WindowId()> window;
        std::function<void()> close; // by the user's input, which the grab would have taken
    };
    const Opener cases[] = {
        { "error box", [] { throw fw::Exception("Paint failed"); },
            [&] { return boxes.empty() ? 0u : boxes.back().window; }, [&] { desk.key(Key::Return); } },
        { "modal form", [&] { modal->ShowModal(); }, [&] { return modal->HandleIfExists(); },
            [&] { desk.click(at(*ok)); } },
    };
    for (const Opener& c : cases) {
        SCOPED_TRACE(c.name);
        desktop::WindowId menu = 0;
        then([&] {
            menu = desk.input_grab();
            // Posted, not called, so that it runs from within the menu's message loop.
            app.PostMessage(c.open);
        });
        // Played while the modal window waits for input, with TrackMenu still on the call stack
        // beneath it. The input given at the end must close that window, or the next idle moment
        // finds no step and throws.
        then([&] {
            EXPECT_EQ(desk.input_grab(), 0u);
            EXPECT_EQ(desk.window(menu), nullptr);
            ASSERT_NE(c.window(), 0u);
            EXPECT_EQ(desk.active_window(), c.window());
            c.close();
        });
        EXPECT_EQ(fw::TrackMenu(kEntries, kAt), -1);
        EXPECT_TRUE(script.empty());
        script.clear();
        const desktop::HeadlessWindow* w = desk.window(c.window());
        // The window may be destroyed or merely hidden after closing; either counts.
        EXPECT_FALSE(w && w->visible) << "the input closed it";
        EXPECT_EQ(desk.active_window(), form->Handle());
    }
    EXPECT_EQ(boxes.size(), 1u);
    fw::SetMessageBoxObserver(nullptr);
}

TEST(MenuPlacement, StaysOnTheMonitor)
{
    const Rect screen { 0, 0, 1280, 1024 };
    const Rect second { 1280, 0, 1024, 768 };
    struct Case {
        const char* name;
        Point at;
        desktop::Size size;
        Rect monitor;
        Point expected;
    };
    // A menu that would cross an edge is moved back by its own size: 1250 + 100 passes 1280, so x
    // becomes 1250 - 100 = 1150. Ending exactly on the edge, as 1180 + 100 does, is no crossing. A
    // height of 1100 fits neither below nor above y 10, so the menu starts at 0. The second
    // monitor ends at 1280 + 1024 = 2304, which 2290 + 100 passes, giving 2190.
    const Case cases[] = {
        { "room enough: at the point", { 10, 10 }, { 100, 80 }, screen, { 10, 10 } },
        { "right edge: flipped to the left", { 1250, 10 }, { 100, 80 }, screen, { 1150, 10 } },
        { "bottom edge: flipped above", { 10, 1000 }, { 100, 80 }, screen, { 10, 920 } },
        { "exactly fitting stays", { 1180, 944 }, { 100, 80 }, screen, { 1180, 944 } },
        { "corner: both", { 1279, 1023 }, { 100, 80 }, screen, { 1179, 943 } },
        { "no room to flip: against the edge", { 50, 10 }, { 100, 1100 }, screen, { 50, 0 } },
        { "second monitor", { 2290, 700 }, { 100, 80 }, second, { 2190, 620 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rect r = fw::PlaceMenu(c.at, c.size, c.monitor);
        EXPECT_EQ(r.origin(), c.expected);
        EXPECT_EQ(r.size(), c.size);
    }
}

TEST_F(MenuWindow, NearTheScreensCornerItOpensInside)
{
    then([this] {
        const desktop::HeadlessWindow* w = desk.window(desk.input_grab());
        ASSERT_NE(w, nullptr);
        // Flipped in both directions, the window ends exactly at the requested point.
        EXPECT_EQ(w->bounds.right(), 1270);
        EXPECT_EQ(w->bounds.bottom(), 1020);
        desk.key(Key::Escape);
    });
    fw::MenuStyle style;
    style.shadow_width = 4;
    fw::TrackMenu(kEntries, { 1270, 1020 }, style);
}

TEST_F(MenuWindow, TheShadowDarkensTheToolsWindowsAndLeavesTheRestUntouched)
{
    // The form spans x 100..499; the menu's right shadow strip is cut by the form's right edge.
    const int width = layout.body.width;
    const int height = layout.body.height;
    // Puts the menu's right edge at 498, so a shadow 4 wide covers columns 498 to 501. Only the
    // first two lie over the form.
    const Point origin { 498 - width, 200 };
    auto darker = [](std::uint32_t shadowed, std::uint32_t plain) {
        for (int shift : { 16, 8, 0 }) {
            // Every channel has to drop, except one that is already zero and cannot get darker.
            if ((shadowed >> shift & 0xFF) >= (plain >> shift & 0xFF) && (plain >> shift & 0xFF) != 0)
                return false;
        }
        return shadowed != plain;
    };
    then([&] {
        auto form_pixel = [&](Point screen) {
            // Reads the form's own picture, which is the unshadowed value to compare with the
            // composed screen from desk.pixel.
            return desk.window_pixel(form->Handle(), screen - form->BoundsRect().origin());
        };
        Point right_strip = origin + Point { width, 10 };
        Point bottom_strip = origin + Point { 20, height + 1 };
        // Column 500, the first one past the form: the shadow would reach it, but the desktop
        // there keeps its colour.
        Point beyond_form = origin + Point { width + 2, 10 };
        EXPECT_TRUE(darker(desk.pixel(right_strip), form_pixel(right_strip)));
        EXPECT_TRUE(darker(desk.pixel(bottom_strip), form_pixel(bottom_strip)));
        EXPECT_EQ(desk.pixel(beyond_form), desktop::kDesktopColour);
        // The strips are offset by the shadow's width: the corner next to the menu is not shadowed.
        Point top_right = origin + Point { width, 1 };
        // Row 1 lies above the strip, which starts 4 rows below the menu's top.
        EXPECT_EQ(desk.pixel(top_right), form_pixel(top_right));
        // The menu itself is opaque, in the plain look's ground colour.
        EXPECT_EQ(desk.pixel(origin + Point { width - 4, 2 }), fw::ColorToRGB(fw::clBtnFace).rgb);
        desk.key(Key::Escape);
    });
    fw::MenuStyle style;
    style.shadow_width = 4;
    fw::TrackMenu(kEntries, origin, style);
}

} // namespace
