// The main window's keys on a real X server with a window manager, sent with xdotool: Enter clicks
// Start, Escape clicks Stop, and Tab moves the focus so that Enter clicks Stop. Whether the tool
// measures is read from the buttons' glyphs: an enabled Start shows its dark green check mark, an
// enabled Stop its dark red cross; a disabled one shows pale greys.

// GoogleTest before any X header: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "tests/e2e/x_session.h"

#include <string>

namespace {

constexpr int kWaitMs = 15000;
constexpr std::uint32_t kCheckGreen = 0x008000;
constexpr std::uint32_t kCrossRed = 0x800000;

class LayoutE2E : public ::testing::Test {
protected:
    xtest::XSession session;
    std::unique_ptr<xtest::Process> tool;
    Window window = 0;

    void SetUp() override
    {
        tool = session.start({ TM_TOOL });
        ASSERT_TRUE(session.wait_until(
            [&] {
                window = session.first_window_of_pid(tool->pid());
                return window && showing(kCheckGreen);
            },
            kWaitMs))
            << tool->error_output();
        xdotool({ "windowactivate", "--sync", std::to_string(window) });
    }

    void xdotool(const std::vector<std::string>& args) { EXPECT_EQ(session.xdotool(args).status, 0); }

    // Whether a colour shows in the row of the buttons' glyphs, the lowest 45 pixels of the window.
    bool showing(std::uint32_t colour) const
    {
        xtest::XSession::Geometry g = session.geometry(window);
        for (int y = g.height - 45; y < g.height - 5; y += 2) {
            for (int x = 0; x < g.width; ++x) {
                if (session.pixel(g.x + x, g.y + y) == colour)
                    return true;
            }
        }
        return false;
    }

    bool measuring() const { return showing(kCrossRed) && !showing(kCheckGreen); }
    bool idle() const { return showing(kCheckGreen) && !showing(kCrossRed); }

    bool wait_measuring()
    {
        return session.wait_until([&] { return measuring(); }, kWaitMs);
    }
    bool wait_idle()
    {
        return session.wait_until([&] { return idle(); }, kWaitMs);
    }
};

TEST_F(LayoutE2E, EnterStartsMeasuringAndEscapeStopsIt)
{
    EXPECT_TRUE(idle());
    xdotool({ "key", "Return" });
    ASSERT_TRUE(wait_measuring()) << tool->error_output();
    xdotool({ "key", "Escape" });
    EXPECT_TRUE(wait_idle()) << tool->error_output();
    EXPECT_FALSE(tool->wait_exit(0));
}

TEST_F(LayoutE2E, TabThenEnterStartsAndTabTwiceThenEnterStops)
{
    // Tab: the focus goes to Start; Enter clicks it.
    xdotool({ "key", "Tab", "Return" });
    ASSERT_TRUE(wait_measuring()) << tool->error_output();
    // Start, disabled now, has lost the keyboard focus: Tab goes to the page control, then to Stop.
    xdotool({ "key", "Tab", "Tab", "Return" });
    EXPECT_TRUE(wait_idle()) << tool->error_output();
    EXPECT_FALSE(tool->wait_exit(0));
}

} // namespace
