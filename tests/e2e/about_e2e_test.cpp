// The about box on a real X server with a window manager: About in the popup menu maps it centred
// on the screen, its client area 298 x 213 inside its frame; Enter closes it and the tool goes on.

// GoogleTest before any X header: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "tests/e2e/x_session.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

constexpr int kWaitMs = 15000;

class AboutE2E : public ::testing::Test {
protected:
    xtest::XSession session;
    std::unique_ptr<xtest::Process> tool;
    Window main_window = 0;

    void SetUp() override
    {
        tool = session.start({ TM_TOOL });
        ASSERT_TRUE(session.wait_until(
            [&] {
                main_window = session.find_window("Tickmeter ");
                return main_window != 0;
            },
            kWaitMs))
            << tool->error_output();
    }

    void xdotool(const std::vector<std::string>& args) { EXPECT_EQ(session.xdotool(args).status, 0); }

    // Right-click in the main window, then the third item of the menu: About.
    void choose_about()
    {
        xtest::XSession::Geometry g = session.geometry(main_window);
        xdotool({ "mousemove", std::to_string(g.x + g.width / 2), std::to_string(g.y + g.height / 2), "click",
            "3" });
        // Keys sent before the menu holds its grab would go to the main window.
        EXPECT_TRUE(session.wait_until([&] { return menu_open() && session.input_grabbed_elsewhere(); }, kWaitMs))
            << tool->error_output();
        xdotool({ "key", "Down", "Down", "Down", "Return" });
    }

    // Whether a mapped override-redirect window (the popup menu) lies on the root.
    bool menu_open() const { return !session.popups().empty(); }
};

TEST_F(AboutE2E, AboutShowsTheBoxCentredAndEnterClosesIt)
{
    choose_about();
    Window box = 0;
    ASSERT_TRUE(session.wait_until(
        [&] {
            box = session.find_window("About Tickmeter");
            return box != 0 && session.viewable(box);
        },
        kWaitMs))
        << tool->error_output();
    Display* d = session.display();
    const int screen_width = DisplayWidth(d, DefaultScreen(d));
    const int screen_height = DisplayHeight(d, DefaultScreen(d));
    // Centred on its outer size: the frame the tool draws is part of the window.
    xtest::XSession::Geometry g;
    EXPECT_TRUE(session.wait_until(
        [&] {
            g = session.geometry(box);
            return g.x == (screen_width - g.width) / 2 && g.y == (screen_height - g.height) / 2;
        },
        kWaitMs))
        << g.x << "," << g.y << " " << g.width << "x" << g.height;
    // The client area inside the frame is 298 x 213; the frame adds to it on every side.
    EXPECT_GE(g.width, 298);
    EXPECT_GE(g.height, 213);
    EXPECT_LE(g.width, 298 + 2 * 16);
    EXPECT_LE(g.height, 213 + 48);

    std::printf("about box on the screen: %d,%d %dx%d\n", g.x, g.y, g.width, g.height);
    xdotool({ "key", "Return" });
    EXPECT_TRUE(session.wait_until([&] { return !session.viewable(box); }, kWaitMs));
    EXPECT_FALSE(tool->wait_exit(0)) << "the tool goes on";
    EXPECT_TRUE(session.viewable(main_window));
}

} // namespace
