// The X11 desktop on a real server with a window manager and a panel, through the probe program:
// what the user and the other programs of the desktop see of its windows, and what reaches it.

// GoogleTest before any X header: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "tests/e2e/x_session.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>

namespace {

constexpr int kWaitMs = 10000;
// Compared as a whole value with what the server returns for a screen pixel, so a window pixel
// must match it exactly.
constexpr std::uint32_t kProbeColour = 0x2050c0;
// The size expected of the probe's window. Offsets count from zero, so its last column is 386 and
// its last row 236.
constexpr int kWidth = 387;
constexpr int kHeight = 237;

// GoogleTest builds a new fixture for each test, so every test has its own X session. The probe is
// declared after the session and is therefore destroyed before it.
class DesktopE2E : public ::testing::Test {
protected:
    xtest::XSession session;
    std::unique_ptr<xtest::Process> probe;
    Window window = 0;

    // Starts the probe and waits until its first frame is on the screen.
    void start_probe(const std::vector<std::string>& args = {})
    {
        std::vector<std::string> argv { TM_PROBE };
        argv.insert(argv.end(), args.begin(), args.end());
        probe = session.start(argv);
        ASSERT_TRUE(probe->wait_for_line("painted", kWaitMs)) << probe->error_output();
        // The title ends in a blank. The predicate stores the id as it searches, with zero meaning
        // not found yet, so the tests can use the window once this returns.
        ASSERT_TRUE(
            session.wait_until([&] { return (window = session.find_window("Probe ")) != 0; }, kWaitMs));
    }

    // Only the start of the line has to match, so a caller may leave out trailing fields, which
    // then go unchecked.
    void expect_line(const std::string& prefix)
    {
        EXPECT_TRUE(probe->wait_for_line(prefix, kWaitMs)) << "no line starting \"" << prefix << "\"";
    }

    void expect_clean_exit()
    {
        std::optional<int> status = probe->wait_exit(kWaitMs);
        // The status must be there before it is read below. It is a raw wait status: an end by
        // signal fails the next check, whatever the exit code bits hold.
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << probe->error_output();
    }
};

TEST_F(DesktopE2E, WindowIsWhereAskedWithoutDecoration)
{
    start_probe({ "--at", "200,150" });
    xtest::XSession::Geometry g = session.geometry(window);
    EXPECT_EQ(g.x, 200);
    EXPECT_EQ(g.y, 150);
    EXPECT_EQ(g.width, kWidth);
    EXPECT_EQ(g.height, kHeight);
    EXPECT_EQ(
        session.cardinals(window, "_NET_FRAME_EXTENTS", XA_CARDINAL), (std::vector<long> { 0, 0, 0, 0 }));
    // The window's own pixels begin at its corners; nothing of a frame lies around them.
    EXPECT_EQ(session.pixel(200, 150), kProbeColour);
    // The opposite corner, 586,386, is the last pixel inside; column 587, tested below, is the
    // first one past the right edge.
    EXPECT_EQ(session.pixel(200 + kWidth - 1, 150 + kHeight - 1), kProbeColour);
    EXPECT_NE(session.pixel(199, 150), kProbeColour);
    EXPECT_NE(session.pixel(200, 149), kProbeColour);
    EXPECT_NE(session.pixel(200 + kWidth, 150 + kHeight - 1), kProbeColour);
}

TEST_F(DesktopE2E, ShapeMaskCutsPixels)
{
    start_probe({ "--at", "300,300", "--shape" });
    struct Case {
        int x, y;
        bool shown;
    };
    // Offsets from the window's corner, on both sides of each cut. At the top left, row 0 loses
    // columns 0 to 2, row 1 is cut through column 1, row 2 loses column 0 and row 3 is whole. The
    // other corners are probed along one edge each, where three pixels go: in the bottom row, 384
    // is cut and 383 is shown.
    const Case cases[] = {
        { 0, 0, false },
        { 2, 0, false },
        { 3, 0, true },
        { 1, 1, false },
        { 2, 1, true },
        { 0, 2, false },
        { 1, 2, true },
        { 0, 3, true },
        { kWidth - 1, 0, false },
        { kWidth - 4, 0, true },
        { kWidth - 1, kHeight - 1, false },
        { kWidth - 3, kHeight - 1, false },
        { kWidth - 4, kHeight - 1, true },
        { 0, kHeight - 4, true },
        { 0, kHeight - 3, false },
        { kWidth / 2, kHeight / 2, true },
    };
    // Comparing the match with the flag tests both ways: a cut pixel has to show something other
    // than the probe's colour.
    for (const Case& c : cases)
        EXPECT_EQ(session.pixel(300 + c.x, 300 + c.y) == kProbeColour, c.shown) << "at " << c.x << "," << c.y;
}

TEST_F(DesktopE2E, ExactlyOneTaskbarEntryWithTheTitle)
{
    start_probe({ "--owned" });
    std::vector<Window> ours;
    // The count has to be reached before filtering; with a window still to come, a second taskbar
    // entry could go unnoticed.
    ASSERT_TRUE(session.wait_until(
        [&] { return (ours = session.windows_of_pid(probe->pid())).size() == 3; }, kWaitMs));
    std::vector<Window> listed;
    for (Window w : ours) {
        if (!session.skips_taskbar(w))
            listed.push_back(w);
    }
    // Also guards the index on the next line.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], window);
    // The taskbar shows _NET_WM_VISIBLE_NAME, then _NET_WM_NAME: the title without the caption's blank.
    EXPECT_EQ(session.text(window, "WM_NAME"), "Probe ");
    EXPECT_EQ(session.text(window, "_NET_WM_NAME"), "Probe");
    std::string visible = session.text(window, "_NET_WM_VISIBLE_NAME");
    // The window manager sets this property, not the program, so an empty text is accepted as
    // well.
    EXPECT_TRUE(visible.empty() || visible == "Probe") << visible;
    std::vector<long> icon = session.cardinals(window, "_NET_WM_ICON", XA_CARDINAL);
    // The property starts with width and height, then has one value per pixel: 2 + 32 * 32 = 1026
    // entries.
    ASSERT_GE(icon.size(), 2u);
    EXPECT_EQ(icon[0], 32);
    EXPECT_EQ(icon[1], 32);
    EXPECT_EQ(icon.size(), 2u + 32 * 32);
    // The owned window names its owner, which keeps it above the main window.
    Window owned = session.find_window("Probe owned");
    ASSERT_NE(owned, 0u);
    EXPECT_EQ(session.cardinals(owned, "WM_TRANSIENT_FOR", XA_WINDOW),
        (std::vector<long> { static_cast<long>(window) }));
}

TEST_F(DesktopE2E, CloseRequestsReachTheProgram)
{
    struct Case {
        const char* name;
        std::function<std::vector<std::string>(Window)> command;
    };
    // The first command asks by window id, which -i makes wmctrl expect in place of a title. The
    // second goes through the keyboard, and --sync holds the keys back until the window is active,
    // as they would otherwise go to whichever window has the focus.
    const Case cases[] = {
        { "wmctrl -c",
            [](Window w) {
                return std::vector<std::string> { "wmctrl", "-i", "-c", xtest::hex(w) };
            } },
        { "Alt+F4",
            [](Window w) {
                return std::vector<std::string> { "xdotool", "windowactivate", "--sync", std::to_string(w),
                    "key", "alt+F4" };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_probe();
        EXPECT_EQ(session.run(c.command(window)).status, 0);
        // The probe numbers its windows itself: this 1 is not the X id given to the command.
        expect_line("CloseRequest window=1");
        expect_clean_exit();
        // The next round looks for the same title, so the old window must be gone first or its id
        // could be picked up again.
        ASSERT_TRUE(session.wait_until([&] { return session.find_window("Probe ") == 0; }, kWaitMs));
    }
}

TEST_F(DesktopE2E, ClicksAndKeysArriveWithModifiers)
{
    start_probe({ "--at", "100,100" });
    auto xdotool = [&](const std::vector<std::string>& args) { EXPECT_EQ(session.xdotool(args).status, 0); };
    // With the window at 100,100, the screen point 110,120 is 10,20 inside it. The pointer stays
    // there for all the clicks below.
    xdotool({ "mousemove", "110", "120" });
    expect_line("MouseMove window=1 pos=10,20");
    xdotool({ "keydown", "shift", "click", "1", "keyup", "shift" });
    expect_line("MouseDown window=1 pos=10,20 screen=110,120 button=Left mods=Shift");
    // Modifiers are those held just before the event: the press shows Shift alone, while the
    // release also shows the button that is going up.
    expect_line("MouseUp window=1 pos=10,20 screen=110,120 button=Left mods=Shift+ButtonLeft");
    xdotool({ "keydown", "ctrl", "click", "3", "keyup", "ctrl" });
    expect_line("MouseDown window=1 pos=10,20 screen=110,120 button=Right mods=Control");
    // Two clicks 80 ms apart: the first is expected as a plain press, the second as a double
    // click.
    xdotool({ "click", "--repeat", "2", "--delay", "80", "1" });
    expect_line("MouseDown window=1 pos=10,20 screen=110,120 button=Left mods=-");
    expect_line("MouseDoubleClick window=1 pos=10,20 screen=110,120 button=Left mods=-");

    struct KeyCase {
        const char* keys;
        const char* line;
    };
    // Several keys map to one name: the keypad's Enter is Return, and Tab stays Tab under Shift. A
    // letter arrives as Other, with its character in the text. Lines without text= leave that
    // field unchecked, since only the prefix is compared.
    const KeyCase keys[] = {
        { "Tab", "KeyDown window=1 key=Tab mods=-" },
        { "shift+Tab", "KeyDown window=1 key=Tab mods=Shift" },
        { "Return", "KeyDown window=1 key=Return mods=-" },
        { "KP_Enter", "KeyDown window=1 key=Return mods=-" },
        { "Escape", "KeyDown window=1 key=Escape mods=-" },
        { "space", "KeyDown window=1 key=Space mods=- text= " },
        { "alt+space", "KeyDown window=1 key=Space mods=Alt" },
        { "ctrl+Down", "KeyDown window=1 key=Down mods=Control" },
        { "Menu", "KeyDown window=1 key=Menu mods=-" },
        { "shift+F10", "KeyDown window=1 key=F10 mods=Shift" },
        { "shift+a", "KeyDown window=1 key=Other mods=Shift text=A" },
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.keys);
        xdotool({ "key", k.keys });
        expect_line(k.line);
    }
}

TEST_F(DesktopE2E, WorkAreaLeavesOutThePanel)
{
    probe = session.start({ TM_PROBE });
    // The work area keeps its origin and is 1024 - 994 = 30 pixels shorter than the monitor, so
    // the panel's strip lies at the bottom.
    expect_line("monitor 0,0 1280x1024 work 0,0 1280x994 primary");
    expect_line("dpi 96");
}

TEST_F(DesktopE2E, LosingTheServerEndsTheProgram)
{
    start_probe();
    // The probe has already painted, so this breaks a working connection rather than a failed
    // start. From here on the test asks only the process, as there is no server left to query.
    session.kill_server();
    std::optional<int> status = probe->wait_exit(kWaitMs);
    ASSERT_TRUE(status) << "the program hangs without its server";
    // The program has to end by its own exit with a failure code; being killed by a signal does
    // not pass.
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_NE(WEXITSTATUS(*status), 0);
    EXPECT_NE(probe->error_output().find("connection to the X server was lost"), std::string::npos)
        << probe->error_output();
}

// A plain TEST without the fixture, so no X session is started; the process gets a DISPLAY it is
// expected to be unable to open.
TEST(DesktopWithoutDisplay, ProgramSaysSoAndEndsWithOne)
{
    xtest::Process probe({ TM_PROBE }, { "DISPLAY=:4093" });
    std::optional<int> status = probe.wait_exit(kWaitMs);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
    EXPECT_NE(probe.error_output().find("cannot open display :4093"), std::string::npos)
        << probe.error_output();
}

} // namespace
