// The tool's popup menu on a real X server with a window manager: opened by a right-click, it maps
// a window of its own that holds the pointer; its keys and a click outside work; Exit ends the tool.

// GoogleTest before any X header: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "tests/e2e/x_session.h"

#include <set>
#include <string>
#include <sys/wait.h>

namespace {

constexpr int kWaitMs = 15000;

class MenuE2E : public ::testing::Test {
protected:
    xtest::XSession session;
    std::unique_ptr<xtest::Process> tool;
    Window window = 0;
    xtest::XSession::Geometry frame;

    void SetUp() override
    {
        tool = session.start({ TM_TOOL });
        ASSERT_TRUE(session.wait_until(
            [&] {
                window = session.first_window_of_pid(tool->pid());
                return window
                    && session.pixel(session.geometry(window).x + 5, session.geometry(window).y + 5);
            },
            kWaitMs))
            << tool->error_output();
        frame = session.geometry(window);
    }

    void xdotool(const std::vector<std::string>& args) { EXPECT_EQ(session.xdotool(args).status, 0); }

    // Mapped override-redirect windows on the root: the menu, once it is open.
    std::set<Window> popups() const
    {
        std::vector<Window> found = session.popups();
        return { found.begin(), found.end() };
    }

    bool pointer_grabbed_elsewhere() const
    {
        Display* d = session.display();
        int result = XGrabPointer(
            d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
        if (result == GrabSuccess)
            XUngrabPointer(d, CurrentTime);
        XSync(d, False);
        return result == AlreadyGrabbed;
    }

    // Opens the menu with a right-click in the middle of the window and waits for it.
    Window open_menu()
    {
        std::set<Window> before = popups();
        xdotool({ "mousemove", std::to_string(frame.x + frame.width / 2),
            std::to_string(frame.y + frame.height / 2), "click", "3" });
        Window menu = 0;
        session.wait_until(
            [&] {
                for (Window w : popups()) {
                    if (!before.count(w))
                        menu = w;
                }
                return menu != 0;
            },
            kWaitMs);
        return menu;
    }

    bool closed(Window menu)
    {
        return session.wait_until(
            [&] { return !popups().count(menu) && !pointer_grabbed_elsewhere(); }, kWaitMs);
    }

    // A coarse fingerprint of the window's pixels.
    std::uint64_t fingerprint() const
    {
        std::uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < frame.height; y += 3) {
            for (int x = 0; x < frame.width; x += 3)
                h = (h ^ session.pixel(frame.x + x, frame.y + y)) * 1099511628211ull;
        }
        return h;
    }
};

TEST_F(MenuE2E, ARightClickMapsTheMenuWhichHoldsThePointerAndAClickOutsideClosesIt)
{
    Window menu = open_menu();
    ASSERT_NE(menu, 0u) << tool->error_output();
    xtest::XSession::Geometry g = session.geometry(menu);
    EXPECT_EQ(g.x, frame.x + frame.width / 2);
    EXPECT_EQ(g.y, frame.y + frame.height / 2);
    EXPECT_TRUE(pointer_grabbed_elsewhere());

    xdotool({ "mousemove", "5", "5", "click", "1" });
    EXPECT_TRUE(closed(menu));
    EXPECT_FALSE(tool->wait_exit(0));
}

TEST_F(MenuE2E, StartFromTheMenuMeasuresAndExitEndsTheTool)
{
    std::uint64_t idle = fingerprint();
    Window menu = open_menu();
    ASSERT_NE(menu, 0u) << tool->error_output();
    // Keys sent before the menu holds its grab would go to the main window.
    ASSERT_TRUE(session.wait_until([&] { return session.input_grabbed_elsewhere(); }, kWaitMs));
    xdotool({ "key", "Down", "Return" });
    EXPECT_TRUE(closed(menu));
    // The rate label takes its first figure (and the buttons change) once the first pass is done.
    EXPECT_TRUE(session.wait_until([&] { return fingerprint() != idle; }, kWaitMs));

    menu = open_menu();
    ASSERT_NE(menu, 0u) << tool->error_output();
    ASSERT_TRUE(session.wait_until([&] { return session.input_grabbed_elsewhere(); }, kWaitMs));
    xdotool({ "key", "Down", "Down", "Down", "Down", "Return" });
    std::optional<int> status = tool->wait_exit(kWaitMs);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << tool->error_output();
}

TEST_F(MenuE2E, WhileAnotherClientHoldsThePointerTheMenuClosesAndTheToolGoesOn)
{
    Display* d = session.display();
    ASSERT_EQ(XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0,
                  0, CurrentTime),
        GrabSuccess);
    XSync(d, False);
    // The keyboard is free, so the context-menu key reaches the tool; its menu gets no pointer.
    std::set<Window> before = popups();
    xdotool({ "key", "shift+F10" });
    // The menu window comes while the tool retries, and goes when it gives up, the grab still held.
    EXPECT_TRUE(session.wait_until([&] { return popups().size() > before.size(); }, kWaitMs));
    EXPECT_TRUE(session.wait_until([&] { return popups() == before; }, kWaitMs));
    XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    EXPECT_FALSE(tool->wait_exit(0));

    Window menu = open_menu();
    EXPECT_NE(menu, 0u);
    xdotool({ "key", "Escape" });
    EXPECT_TRUE(closed(menu));
}

} // namespace
