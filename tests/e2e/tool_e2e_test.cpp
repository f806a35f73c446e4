// The real program on a private X session with a window manager and a panel: what a user sees and
// does. Start and Stop are clicked with the pointer; the rate label is read from the screen.

// GoogleTest before any X header: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "tests/e2e/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>

namespace {

constexpr int kWaitMs = 10000;
constexpr int kClientWidth = 377, kClientHeight = 203;

class ToolE2E : public ::testing::Test {
protected:
    xtest::XSession session;
    std::unique_ptr<xtest::Process> tool;
    Window window = 0;
    xtest::XSession::Geometry frame;
    int left = 0, top = 0; // the client area's place in the window

    void start(const char* program = TM_TOOL)
    {
        tool = session.start({ program });
        ASSERT_TRUE(
            session.wait_until([&] { return (window = session.find_window("Tickmeter ")) != 0; }, kWaitMs))
            << tool->error_output();
        frame = session.geometry(window);
        // The frame's borders: as wide on the left as on the right and at the bottom.
        left = (frame.width - kClientWidth) / 2;
        top = frame.height - kClientHeight - left;
        // The first paint: the rate label's initial text is on the screen.
        ASSERT_TRUE(session.wait_until([&] { return label_pixels() != blank; }, kWaitMs));
    }

    // The rate label's strip of the page, as 0xRRGGBB pixels.
    std::vector<std::uint32_t> label_pixels() const
    {
        return session.pixels(frame.x + left + 12, frame.y + top + 80, 345, 40);
    }

    void click_client(int x, int y)
    {
        EXPECT_EQ(session
                      .xdotool({ "mousemove", std::to_string(frame.x + left + x),
                          std::to_string(frame.y + top + y), "click", "1" })
                      .status,
            0);
    }
    void click_start() { click_client(81 + 37, 168 + 12); }
    void click_stop() { click_client(177 + 37, 168 + 12); }

    // Waits until the label shows something other than before.
    bool label_changes(std::vector<std::uint32_t>& before, int timeout_ms)
    {
        std::vector<std::uint32_t> now;
        bool changed = session.wait_until([&] { return (now = label_pixels()) != before; }, timeout_ms);
        if (changed)
            before = now;
        return changed;
    }

    int exit_code()
    {
        std::optional<int> status = tool->wait_exit(kWaitMs);
        if (!status)
            return -1;
        return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
    }

    const std::vector<std::uint32_t> blank {};
};

TEST_F(ToolE2E, OneCentredWindowWithOneTaskbarEntry)
{
    start();
    EXPECT_EQ(frame.x, (1280 - frame.width) / 2);
    EXPECT_EQ(frame.y, (1024 - frame.height) / 2);
    std::vector<Window> ours = session.windows_of_pid(tool->pid());
    std::vector<Window> listed;
    for (Window w : ours) {
        if (!session.skips_taskbar(w))
            listed.push_back(w);
    }
    EXPECT_EQ(listed, std::vector<Window> { window }) << "the about box is not shown";
    EXPECT_EQ(session.text(window, "_NET_WM_NAME"), "Tickmeter");
    std::vector<long> icon = session.cardinals(window, "_NET_WM_ICON", XA_CARDINAL);
    ASSERT_GE(icon.size(), 2u);
    EXPECT_EQ(icon[0], 32);
    EXPECT_EQ(icon[1], 32);
}

TEST_F(ToolE2E, StartMeasuresUntilStopAndTheTaskbarCloseEndsTheTool)
{
    start();
    std::vector<std::uint32_t> shown = label_pixels();
    click_start();
    // Each pass shows its figure: the label changes once, and again with the next result.
    EXPECT_TRUE(label_changes(shown, kWaitMs)) << "no first figure";
    EXPECT_TRUE(label_changes(shown, kWaitMs)) << "no second figure";
    click_stop();
    // The click waits for the measurement under way, whose figure comes; then the label stays.
    label_changes(shown, 2000);
    EXPECT_FALSE(label_changes(shown, 2000)) << "still measuring after Stop";
    EXPECT_EQ(session.run({ "wmctrl", "-i", "-c", xtest::hex(window) }).status, 0);
    EXPECT_EQ(exit_code(), 0) << tool->error_output();
}

TEST_F(ToolE2E, SigtermWhileMeasuringEndsTheToolWithZero)
{
    start();
    std::vector<std::uint32_t> shown = label_pixels();
    click_start();
    ASSERT_TRUE(label_changes(shown, kWaitMs));
    tool->signal(SIGTERM);
    EXPECT_EQ(exit_code(), 0) << tool->error_output();
}

TEST_F(ToolE2E, ABrokenFormShowsTheStartUpErrorAndEndsWithOne)
{
    tool = session.start({ TM_TOOL_BROKEN_FORM });
    Window box = 0;
    ASSERT_TRUE(
        session.wait_until([&] { return (box = session.find_window("Application Error")) != 0; }, kWaitMs))
        << tool->error_output();
    EXPECT_EQ(session.find_window("Tickmeter "), 0u) << "no main window";
    EXPECT_EQ(session.windows_of_pid(tool->pid()), std::vector<Window> { box });
    EXPECT_EQ(
        session.xdotool({ "windowactivate", "--sync", std::to_string(box), "key", "Return" }).status,
        0);
    EXPECT_EQ(exit_code(), 1) << tool->error_output();
}

} // namespace
