// The faults that a desktop tool meets, on a private X session: the X server killed while the tool
// measures, SIGTERM whatever is up, the tray host gone, the counter disabled, no real-time
// privilege, a malformed skin. The program and its test builds run as processes; what they leave is
// read from the server, from /proc while they run, and from their exit status.

// GoogleTest before any X header: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "app/tickmeter.h"
#include "forms/UTickmtr.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/skin/controls/skin_paint.h"
#include "platform/system/system.h"
#include "tests/e2e/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 15000;
constexpr int kClientWidth = 377, kClientHeight = 203;

// Where the tray button lies in the main window, from the same skin the tool reads.
desktop::Rect tray_button()
{
    desktop::HeadlessDesktop desk;
    fw::TApplication app(desk);
    InitializeProgram();
    app.CreateForm(FormTickmeter);
    desktop::Rect r;
    if (const skin::FrameSkin* s = skin::frame_skin(FormTickmeter->SeSkinEngine1.get(), "Form"))
        r = s->CaptionButtonRect({ FormTickmeter->Width(), FormTickmeter->Height() }, 4);
    app.Teardown();
    FormTickmeter = nullptr;
    return r;
}

// The scheduling state of a running process as /proc shows it.
struct Scheduling {
    int nice = 0;
    int policy = 0;
    bool operator==(const Scheduling&) const = default;
};

// A small file read whole, as /proc gives it.
std::string read_file(const std::string& path)
{
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

std::optional<Scheduling> scheduling_of(int pid)
{
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    std::size_t close_paren = stat.rfind(')');
    if (close_paren == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close_paren + 1));
    std::vector<std::string> f;
    for (std::string w; fields >> w;)
        f.push_back(w);
    // Fields from the third (state): nice is the 19th, policy the 41st.
    if (f.size() < 39)
        return std::nullopt;
    return Scheduling { std::stoi(f[16]), std::stoi(f[38]) };
}

class FaultsE2E : public ::testing::Test {
protected:
    std::unique_ptr<xtest::XSession> session;
    std::unique_ptr<xtest::Process> tool;
    Window window = 0;
    xtest::XSession::Geometry frame;
    int left = 0, top = 0; // the client area's place in the window

    void open_session(xtest::SessionOptions options = {})
    {
        session = std::make_unique<xtest::XSession>(options);
    }

    // Starts a program (with a prefix of commands that run it, and environment entries) and waits
    // for its main window's first paint.
    void start(std::vector<std::string> argv, const std::vector<std::string>& env = {})
    {
        std::vector<std::string> full_env = env;
        full_env.push_back(session->display_env());
        tool = std::make_unique<xtest::Process>(argv, full_env);
        ASSERT_TRUE(
            session->wait_until([&] { return (window = session->find_window("Tickmeter ")) != 0; }, kWaitMs))
            << tool->error_output();
        frame = session->geometry(window);
        left = (frame.width - kClientWidth) / 2;
        top = frame.height - kClientHeight - left;
        ASSERT_TRUE(session->wait_until([&] { return !label_pixels().empty(); }, kWaitMs));
    }

    std::vector<std::uint32_t> label_pixels() const
    {
        return session->pixels(frame.x + left + 12, frame.y + top + 80, 345, 40);
    }
    bool label_changes(std::vector<std::uint32_t>& before, int timeout_ms)
    {
        std::vector<std::uint32_t> now;
        bool changed = session->wait_until([&] { return (now = label_pixels()) != before; }, timeout_ms);
        if (changed)
            before = now;
        return changed;
    }

    void xdotool(const std::vector<std::string>& args) { EXPECT_EQ(session->xdotool(args).status, 0); }
    void click_screen(int x, int y, const char* button = "1")
    {
        xdotool({ "mousemove", std::to_string(x), std::to_string(y), "click", button });
    }
    void click_client(int x, int y, const char* button = "1")
    {
        click_screen(frame.x + left + x, frame.y + top + y, button);
    }
    void click_start() { click_client(81 + 37, 168 + 12); }

    // The popup menu: a mapped override-redirect window on the root.
    bool menu_open() const { return !session->popups().empty(); }
    // Whether the main window takes input: the tool sets the input hint from its enabled state, and
    // a click that arrives while a closing box still disables the window is dropped.
    bool takes_input() const
    {
        XWMHints* hints = XGetWMHints(session->display(), window);
        bool input = hints && (hints->flags & InputHint) && hints->input;
        if (hints)
            XFree(hints);
        return input;
    }
    void open_menu()
    {
        ASSERT_TRUE(session->wait_until([&] { return takes_input(); }, kWaitMs));
        // Keys sent before the menu holds its grab would go to the main window. A right-click right
        // after an error box has closed now and then opens nothing (seen about once in fifteen runs
        // under load, cause not found): it is given again, at most three times.
        for (int attempt = 0; attempt < 3; ++attempt) {
            click_client(kClientWidth / 2, 60, "3");
            if (session->wait_until(
                    [&] { return menu_open() && session->input_grabbed_elsewhere(); }, kWaitMs / 3))
                return;
        }
        FAIL() << "no menu: menu window " << menu_open() << ", grab " << session->input_grabbed_elsewhere()
               << ", tool ended " << tool->wait_exit(0).has_value() << "; " << tool->error_output();
    }

    bool viewable() const { return session->viewable(window); }
    bool iconic() const { return session->iconic(window); }
    bool listed() const { return session->listed(window); }
    bool skips_taskbar() const { return session->skips_taskbar(window); }
    Window tray_icon() const { return session->find_embedded("Tickmeter"); }
    void click_tray_button(const desktop::Rect& r)
    {
        xtest::XSession::Geometry g = session->geometry(window);
        click_screen(g.x + r.x + r.width / 2, g.y + r.y + r.height / 2);
    }

    // The exit code, 128 + the signal for a signal's end, -1 when it is still running.
    int exit_code(int timeout_ms = kWaitMs)
    {
        std::optional<int> status = tool->wait_exit(timeout_ms);
        if (!status)
            return -1;
        return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
    }
};

TEST_F(FaultsE2E, TheXServerKilledWhileMeasuringEndsTheToolWithItsPrioritiesPutBack)
{
    char path[] = "/tmp/tickmeter-report-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    struct Remove {
        const char* path;
        ~Remove() { std::remove(path); }
    } remove_report { path };

    open_session();
    start({ TM_TOOL_REPORT }, { std::string("TM_REPORT_FILE=") + path });
    const Scheduling before { getpriority(PRIO_PROCESS, 0), sched_getscheduler(0) };
    std::vector<std::uint32_t> shown = label_pixels();
    click_start();
    ASSERT_TRUE(label_changes(shown, kWaitMs)) << "no first figure";
    if (geteuid() == 0) {
        // Privileged, a measurement runs at the real-time policy: the server goes in the middle of one.
        ASSERT_TRUE(session->wait_until(
            [&] {
                std::optional<Scheduling> now = scheduling_of(tool->pid());
                return now && now->policy == SCHED_FIFO;
            },
            kWaitMs));
    }
    std::int64_t killed = sys::monotonic_ms();
    session->kill_server();
    EXPECT_EQ(exit_code(), 1);
    std::printf(
        "the tool ended %lld ms after the X server\n", static_cast<long long>(sys::monotonic_ms() - killed));
    EXPECT_NE(tool->error_output().find("the connection to the X server was lost"), std::string::npos)
        << tool->error_output();
    std::string report = read_file(path);
    std::string line = report.substr(0, report.find('\n'));
    EXPECT_EQ(line,
        "nice=" + std::to_string(before.nice) + " policy=" + std::to_string(before.policy) + " priority=0");
}

TEST_F(FaultsE2E, SigtermEndsTheToolWithZeroWhateverIsUpAndTakesItsTrayIcon)
{
    const desktop::Rect tray = tray_button();
    ASSERT_GT(tray.width, 0);
    struct Case {
        const char* name;
        std::function<void()> bring_up;
    } const cases[] = {
        { "idle", [] {} },
        { "the about box",
            [&] {
                open_menu();
                xdotool({ "key", "Down", "Down", "Down", "Return" });
                ASSERT_TRUE(session->wait_until(
                    [&] { return session->find_window("About Tickmeter") != 0; }, kWaitMs));
            } },
        { "the popup menu", [&] { open_menu(); } },
        { "the window in the tray",
            [&] {
                click_tray_button(tray);
                ASSERT_TRUE(session->wait_until([&] { return !viewable() && tray_icon() != 0; }, kWaitMs));
            } },
    };
    open_session();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({ TM_TOOL });
        c.bring_up();
        tool->signal(SIGTERM);
        EXPECT_EQ(exit_code(), 0) << tool->error_output();
        EXPECT_TRUE(session->wait_until([&] { return tray_icon() == 0; }, kWaitMs)) << "the icon stays";
    }
}

TEST_F(FaultsE2E, WithoutATrayHostTheWindowIsMinimisedOnTheTaskbarAndComesBack)
{
    const desktop::Rect tray = tray_button();
    ASSERT_GT(tray.width, 0);
    for (bool host_dies : { false, true }) {
        SCOPED_TRACE(host_dies ? "the host killed while the window is in the tray" : "no host at all");
        open_session();
        // No host from the start: the panel goes before the tool comes. (A session started without
        // one gives the tool no settled window manager to wait for.)
        if (!host_dies)
            session->kill_panel();
        start({ TM_TOOL });
        click_tray_button(tray);
        if (host_dies) {
            ASSERT_TRUE(session->wait_until([&] { return !viewable() && tray_icon() != 0; }, kWaitMs));
            session->kill_panel();
        }
        // Minimised with its taskbar entry: the host was the taskbar too, so it is iconic and listed.
        EXPECT_TRUE(session->wait_until([&] { return iconic() && listed() && !skips_taskbar(); }, kWaitMs))
            << "iconic " << iconic() << ", listed " << listed() << ", skips the taskbar " << skips_taskbar();
        EXPECT_EQ(session->run({ "wmctrl", "-i", "-a", xtest::hex(window) }).status, 0);
        EXPECT_TRUE(session->wait_until([&] { return viewable() && !iconic(); }, kWaitMs));
        tool->signal(SIGTERM);
        EXPECT_EQ(exit_code(), 0) << tool->error_output();
        tool.reset();
        session.reset();
    }
}

TEST_F(FaultsE2E, WithTheCounterDisabledStartShowsTheErrorAndTheToolGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator reads the clock through the vDSO, which faults then";
#endif
    open_session();
    start({ TM_TOOL_NO_COUNTER });
    const std::optional<Scheduling> before = scheduling_of(tool->pid());
    ASSERT_TRUE(before);
    // The Start button, then the menu's Start: the failed run leaves the buttons as it found them
    // (Start disabled), and only the menu can begin another.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "the Start button" : "the menu's Start");
        if (attempt == 0) {
            click_start();
        } else {
            open_menu();
            xdotool({ "key", "Down", "Return" });
        }
        Window box = 0;
        ASSERT_TRUE(
            session->wait_until([&] { return (box = session->find_window("Tickmeter")) != 0; }, kWaitMs))
            << tool->error_output();
        EXPECT_EQ(scheduling_of(tool->pid()), before) << "the priorities are unchanged";
        if (attempt == 1) {
            // SIGTERM while the error box is up.
            tool->signal(SIGTERM);
            break;
        }
        xdotool({ "windowactivate", "--sync", std::to_string(box), "key", "Return" });
        ASSERT_TRUE(session->wait_until([&] { return session->find_window("Tickmeter") == 0; }, kWaitMs));
    }
    EXPECT_EQ(exit_code(), 0) << tool->error_output();
}

TEST_F(FaultsE2E, WithoutRealTimePrivilegeItMeasuresAllTheSame)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "runs the tool as another user and without a capability: needs root";
    struct Case {
        const char* name;
        std::vector<std::string> prefix;
    } const cases[] = {
        { "as nobody", { "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups" } },
        { "as root without CAP_SYS_NICE and no real-time or nice allowance",
            { "setpriv", "--inh-caps=-sys_nice", "--bounding-set=-sys_nice", "prlimit", "--rtprio=0",
                "--nice=0" } },
    };
    open_session();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv = c.prefix;
        argv.push_back(TM_TOOL);
        start(argv);
        std::vector<std::uint32_t> shown = label_pixels();
        click_start();
        EXPECT_TRUE(label_changes(shown, kWaitMs)) << "no first figure";
        EXPECT_TRUE(label_changes(shown, kWaitMs)) << "no second figure";
        EXPECT_EQ(session->find_window("Tickmeter"), 0u) << "an error box";
        std::optional<Scheduling> now = scheduling_of(tool->pid());
        ASSERT_TRUE(now);
        EXPECT_NE(now->policy, SCHED_FIFO) << "the raise was refused";
        tool->signal(SIGTERM);
        EXPECT_EQ(exit_code(), 0) << tool->error_output();
    }
}

TEST_F(FaultsE2E, ABrokenSkinShowsTheStartUpErrorAndEndsWithOne)
{
    open_session();
    tool = session->start({ TM_TOOL_BROKEN_SKIN });
    Window box = 0;
    ASSERT_TRUE(
        session->wait_until([&] { return (box = session->find_window("Application Error")) != 0; }, kWaitMs))
        << tool->error_output();
    EXPECT_EQ(session->find_window("Tickmeter "), 0u) << "no main window";
    EXPECT_EQ(session->windows_of_pid(tool->pid()), std::vector<Window> { box });
    xdotool({ "windowactivate", "--sync", std::to_string(box), "key", "Return" });
    EXPECT_EQ(exit_code(), 1) << tool->error_output();
}

} // namespace
