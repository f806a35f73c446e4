// The skinned frame of the tool's main window on a real X server with openbox and tint2: dragging
// with snapping, the tray button and the notification-area icon, a tray host that dies, and the
// close button.

// GoogleTest before any X header: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "app/tickmeter.h"
#include "forms/UTickmtr.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/skin/controls/skin_paint.h"
#include "tests/e2e/x_session.h"

#include <X11/Xutil.h>

#include <string>
#include <sys/wait.h>

namespace {

// Only a failing wait takes the full 15 seconds: wait_until returns as soon as its predicate
// holds.
constexpr int kWaitMs = 15000;

// The rectangles count from the window's own top-left corner; click_button adds the window's place
// on the screen.
struct Offsets {
    desktop::Rect close, tray;
};

// Where the caption buttons lie in the main window, from the same skin the tool reads.
Offsets button_offsets()
{
    // The form is built in this process on a headless desktop, so no X server is needed to learn
    // the layout.
    desktop::HeadlessDesktop desk;
    fw::TApplication app(desk);
    InitializeProgram();
    app.CreateForm(FormTickmeter);
    desktop::Size size { FormTickmeter->Width(), FormTickmeter->Height() };
    Offsets o;
    if (const skin::FrameSkin* s = skin::frame_skin(FormTickmeter->SeSkinEngine1.get(), "Form")) {
        o.close = s->CaptionButtonRect(size, 0);
        o.tray = s->CaptionButtonRect(size, 4);
    }
    // The fixture is built anew for each test, so this runs several times in one process; clearing
    // the global keeps one run's form pointer from reaching the next.
    app.Teardown();
    FormTickmeter = nullptr;
    return o;
}

class FrameE2E : public ::testing::Test {
protected:
    Offsets buttons = button_offsets();
    xtest::XSession session;
    // Declared after session and so destroyed before it: the tool is ended while its X server
    // still runs.
    std::unique_ptr<xtest::Process> tool;
    Window window = 0;

    void SetUp() override
    {
        // Without a tray rectangle the clicks would land on some other spot; a failed assertion
        // here skips the test's body.
        ASSERT_GT(buttons.tray.width, 0);
        tool = session.start({ TM_TOOL });
        ASSERT_TRUE(session.wait_until(
            [&] {
                window = session.first_window_of_pid(tool->pid());
                return window && viewable();
            },
            kWaitMs))
            << tool->error_output();
    }

    bool viewable() const { return session.viewable(window); }
    bool iconic() const { return session.iconic(window); }
    bool listed() const { return session.listed(window); }
    void xdotool(const std::vector<std::string>& args) { EXPECT_EQ(session.xdotool(args).status, 0); }
    static std::string s(int v) { return std::to_string(v); }
    void click_at(int x, int y, const char* button = "1")
    {
        xdotool({ "mousemove", s(x), s(y), "click", button });
    }
    void click_button(const desktop::Rect& r)
    {
        xtest::XSession::Geometry g = session.geometry(window);
        // The geometry is read afresh for each click, since a drag may have moved the window.
        click_at(g.x + r.x + r.width / 2, g.y + r.y + r.height / 2);
    }
    // Drags by the caption so that the window's top-left corner is proposed at (x, y).
    void drag_to(int x, int y)
    {
        xtest::XSession::Geometry g = session.geometry(window);
        int px = g.x + 120, py = g.y + 12;
        // The pointer moves by the same distance as the window should, through a halfway point.
        // From a window at (400, 300), drag_to(19, 19) presses at (520, 312), passes (330, 172)
        // and releases at (139, 31), again 120 and 12 from the proposed corner.
        xdotool({ "mousemove", s(px), s(py), "mousedown", "1", "mousemove", s(px + (x - g.x) / 2),
            s(py + (y - g.y) / 2), "mousemove", s(px + x - g.x), s(py + y - g.y), "mouseup", "1" });
    }
    bool at(int x, int y)
    {
        return session.wait_until(
            [&] {
                xtest::XSession::Geometry g = session.geometry(window);
                return g.x == x && g.y == y;
            },
            kWaitMs);
    }
    Window tray_icon() const { return session.find_embedded("Tickmeter"); }
    bool ends_with_zero()
    {
        // False on a timeout, on a death by signal and on a non-zero exit code alike.
        std::optional<int> status = tool->wait_exit(kWaitMs);
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }
};

TEST_F(FrameE2E, DraggingToNineteenPixelsFromTheWorkAreasEdgesSnapsAndTwentyDoesNot)
{
    xtest::XSession::Geometry start = session.geometry(window);
    drag_to(19, 19);
    EXPECT_TRUE(at(0, 0)) << "from " << start.x << "," << start.y << " to " << session.geometry(window).x
                          << "," << session.geometry(window).y << "\n"
                          << tool->error_output();
    drag_to(20, 20);
    EXPECT_TRUE(at(20, 20));
    // Nineteen pixels beyond the left edge snap too, while y, far from both edges, stays at 300.
    drag_to(-19, 300);
    EXPECT_TRUE(at(0, 300));
    click_button(buttons.close);
    EXPECT_TRUE(ends_with_zero());
}

TEST_F(FrameE2E, TheTrayButtonSwapsTheTaskbarEntryForAnIconWhoseMenuAndDoubleClickWork)
{
    click_button(buttons.tray);
    ASSERT_TRUE(session.wait_until([&] { return !viewable() && !listed() && tray_icon() != 0; }, kWaitMs));
    xtest::XSession::Geometry icon = session.geometry(tray_icon());
    EXPECT_EQ(icon.width, 22);
    int cx = icon.x + icon.width / 2, cy = icon.y + icon.height / 2;

    // A right-click opens the popup menu (an override-redirect window holding the pointer).
    click_at(cx, cy, "3");
    Window menu = 0;
    ASSERT_TRUE(session.wait_until(
        [&] {
            // Reset on each look, so that a popup seen earlier but gone by now is not kept; the
            // height test passes over low override-redirect windows.
            menu = 0;
            for (Window w : session.popups()) {
                if (session.geometry(w).height > 60)
                    menu = w;
            }
            return menu != 0;
        },
        kWaitMs));
    // The menu holds the pointer, so it has to close before the double-click can reach the icon.
    xdotool({ "key", "Escape" });

    xdotool({ "mousemove", s(cx), s(cy), "click", "--repeat", "2", "--delay", "80", "1" });
    EXPECT_TRUE(session.wait_until([&] { return viewable() && listed() && tray_icon() == 0; }, kWaitMs));
    click_button(buttons.close);
    EXPECT_TRUE(ends_with_zero());
}

TEST_F(FrameE2E, ATrayHostThatDiesLeavesTheWindowMinimisedWithItsTaskbarEntry)
{
    click_button(buttons.tray);
    // The icon must be docked before the panel is killed, or the tool would not lose a host it was
    // using.
    ASSERT_TRUE(session.wait_until([&] { return !viewable() && tray_icon() != 0; }, kWaitMs));
    session.kill_panel();
    EXPECT_TRUE(session.wait_until([&] { return iconic() && listed(); }, kWaitMs));
    // A minimised window has no close button to click, so a signal ends the tool; exit code zero
    // shows that it handled SIGTERM and did not die of it.
    tool->signal(SIGTERM);
    EXPECT_TRUE(ends_with_zero());
}

} // namespace
