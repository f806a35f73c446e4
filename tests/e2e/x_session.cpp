/*
 * Runs child processes and gives a test its own X server, with a window manager and a panel if
 * asked for. Process spawns a program, gathers its output through pipes and reaps it; XSession
 * starts Xvfb, openbox and tint2 this way, in that order, each ready before the next. Windows,
 * properties and pixels are read over the session's own connection, while pointer and keys go
 * through xdotool, run as one more child. Timed waits fix a deadline first and give each step only
 * the time that remains. Failures to start throw.
 */
#include "tests/e2e/x_session.h"

#include "platform/system/system.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace xtest {

namespace {

// These have to agree with the screen size passed to Xvfb and with the strip the panel reserves:
// start_panel waits for a work area 1024 - 30 = 994 pixels high.
constexpr int kScreenHeight = 1024;
constexpr int kPanelHeight = 30;
constexpr int kStartTimeoutMs = 15000;

std::int64_t now_ms()
{
    return sys::monotonic_ms();
}

// Never negative, because poll takes a negative timeout as "wait for ever": 200 ms past the
// deadline gives 0, not -200.
int remaining(std::int64_t deadline)
{
    return static_cast<int>(std::max<std::int64_t>(0, deadline - now_ms()));
}

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error("x session: " + what);
}

// The environment of this process with some entries replaced or added.
std::vector<std::string> environment_with(const std::vector<std::string>& extra)
{
    // Keyed by variable name, so an extra entry replaces the inherited one: with DISPLAY=:0
    // inherited and DISPLAY=:99 added, the child gets only the second.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        env[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& entry : extra)
        env[entry.substr(0, entry.find('='))] = entry;
    std::vector<std::string> out;
    for (auto& [name, entry] : env)
        out.push_back(entry);
    return out;
}

// Xlib's default handler ends the process on an error. A window may vanish between being listed
// and being queried; with this handler the query merely reports failure.
int ignore_errors(Display*, XErrorEvent*)
{
    return 0;
}

std::string files_dir()
{
    return TM_E2E_DIR;
}

} // namespace

// Process.

Process::Process(
    const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, bool capture)
{
    int out[2] = { -1, -1 }, err[2] = { -1, -1 };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture) {
        // Close-on-exec keeps these descriptors out of other children, where a stray write end
        // would hold back the end of file. The copies made by adddup2 lose the flag, so the child
        // keeps its output.
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
            fail(std::string("pipe: ") + std::strerror(errno));
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    } else {
        // Uncaptured output is discarded; a pipe that nobody reads would fill up and block the
        // child.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The pointer arrays below refer into env and argv, so these strings must live until the spawn
    // call returns.
    std::vector<std::string> env = environment_with(extra_env);
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // The program is looked up in PATH. The call returns the error number instead of setting
    // errno, hence strerror(rc) below.
    int rc = posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (capture) {
        // The parent gives up its write ends; while it held them, reading would never reach the
        // end of file after the child's exit.
        close(out[1]);
        close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    if (rc != 0) {
        m_pid = -1;
        fail("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    // The descriptor becomes readable when the child exits, which lets wait_exit sleep in poll. If
    // the kernel refuses it, the value is negative and wait_exit looks at intervals instead.
    m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
}

Process::~Process()
{
    // A child not yet reaped is killed and waited for, so no zombie is left. With m_status set the
    // pid may already belong to another process and must not be signalled.
    if (m_pid > 0 && !m_status) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    for (int fd : { m_pidfd, m_out, m_err }) {
        if (fd >= 0)
            close(fd);
    }
}

// Does one read at most, up to 4096 bytes, and leaves the text as it was on a timeout. At the end
// of standard output it closes the descriptor and sets it to -1, the sign for read_line to stop.
void Process::read_available(int fd, std::string& into, int timeout_ms)
{
    if (fd < 0)
        return;
    pollfd p { fd, POLLIN, 0 };
    if (poll(&p, 1, timeout_ms) <= 0)
        return;
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
        into.append(buffer, static_cast<size_t>(n));
    else if (n == 0 && fd == m_out) {
        close(m_out);
        m_out = -1;
    }
}

std::optional<std::string> Process::read_line(int timeout_ms)
{
    std::int64_t deadline = now_ms() + timeout_ms;
    for (;;) {
        // The buffer is looked at before the deadline, so a line that has already arrived is
        // returned even with a timeout of 0. From "a\nb" the caller gets "a", and "b" stays
        // buffered until its newline comes.
        size_t end = m_out_buffer.find('\n');
        if (end != std::string::npos) {
            std::string line = m_out_buffer.substr(0, end);
            m_out_buffer.erase(0, end + 1);
            m_lines.push_back(line);
            return line;
        }
        if (m_out < 0 || remaining(deadline) == 0)
            return std::nullopt;
        read_available(m_out, m_out_buffer, remaining(deadline));
    }
}

std::optional<std::string> Process::wait_for_line(const std::string& prefix, int timeout_ms)
{
    std::int64_t deadline = now_ms() + timeout_ms;
    // Lines that do not match are consumed, though m_lines keeps them; all of them share the one
    // deadline.
    while (std::optional<std::string> line = read_line(remaining(deadline))) {
        if (line->rfind(prefix, 0) == 0)
            return line;
    }
    return std::nullopt;
}

std::optional<int> Process::wait_exit(int timeout_ms)
{
    // A child can be reaped only once, so the status is kept and later calls return it again.
    if (m_status)
        return m_status;
    std::int64_t deadline = now_ms() + timeout_ms;
    for (;;) {
        int status = 0;
        // Looks before it waits, so a timeout of 0 simply asks whether the child has ended. The
        // result is the raw wait status, to be taken apart with WIFEXITED and its kin.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = status;
            return m_status;
        }
        if (remaining(deadline) == 0)
            return std::nullopt;
        // The poll only wakes the loop; the child is reaped by waitpid on the next turn.
        if (m_pidfd >= 0) {
            pollfd p { m_pidfd, POLLIN, 0 };
            poll(&p, 1, remaining(deadline));
        } else {
            poll(nullptr, 0, std::min(10, remaining(deadline)));
        }
    }
}

void Process::signal(int sig)
{
    if (!m_status)
        kill(m_pid, sig);
}

std::string Process::error_output()
{
    // Takes what is there without waiting and returns everything gathered so far, so repeated
    // calls lose nothing.
    while (m_err >= 0) {
        pollfd p { m_err, POLLIN, 0 };
        if (poll(&p, 1, 0) <= 0)
            break;
        char buffer[4096];
        ssize_t n = read(m_err, buffer, sizeof buffer);
        if (n <= 0)
            break;
        m_err_buffer.append(buffer, static_cast<size_t>(n));
    }
    return m_err_buffer;
}

// XSession.

XSession::XSession(SessionOptions options)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail(std::string("pipe: ") + std::strerror(errno));
    // The write end goes to the server, which writes its display number there once it listens.
    int server_fd = fcntl(fds[1], F_DUPFD, 10);
    // F_DUPFD makes a copy without the close-on-exec flag, numbered 10 or higher and so clear of
    // the standard streams. Xvfb inherits it under the very number given on its command line.
    close(fds[1]);
    // With -displayfd the server picks a free display number itself, so sessions can run side by
    // side; -noreset keeps it from resetting when its last client leaves.
    m_server = std::make_unique<Process>(
        std::vector<std::string> { "Xvfb", "-displayfd", std::to_string(server_fd), "-screen", "0",
            "1280x1024x24", "-nolisten", "tcp", "-noreset" },
        std::vector<std::string> {}, false);
    // With this copy closed, a server that dies early shows as end of file below instead of using
    // up the whole timeout.
    close(server_fd);
    std::string number;
    std::int64_t deadline = now_ms() + kStartTimeoutMs;
    // The number may come in pieces and is complete only at its newline: "9" and then "9\n" give
    // the display ":99".
    while (number.find('\n') == std::string::npos && remaining(deadline) > 0) {
        pollfd p { fds[0], POLLIN, 0 };
        if (poll(&p, 1, remaining(deadline)) <= 0)
            break;
        char buffer[32];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos)
        fail("Xvfb did not report a display number");
    m_name = std::string(":").append(number, 0, number.find('\n'));
    m_display = XOpenDisplay(m_name.c_str());
    if (!m_display)
        fail("cannot connect to Xvfb on " + m_name);
    // The handler holds for the whole process, not just for this connection.
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(m_display);
    // These events make the connection readable and so wake wait_until early when a root property
    // or a top-level window changes.
    XSelectInput(m_display, root, PropertyChangeMask | SubstructureNotifyMask);

    if (options.window_manager) {
        m_wm = std::make_unique<Process>(std::vector<std::string> { "openbox", "--config-file",
                                             files_dir() + "/rc.xml", "--sm-disable", "--startup", "true" },
            std::vector<std::string> { display_env() }, false);
        // The window manager sets this property on the root once it is running; the panel and the
        // tests rely on it from then on.
        if (!wait_until([&] { return !cardinals(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty(); },
                kStartTimeoutMs))
            fail("openbox did not start on " + m_name);
    }
    // Set before start_panel, which reads it to decide whether a work area can be expected.
    m_window_manager = options.window_manager;
    if (options.panel)
        start_panel();
}

void XSession::start_panel()
{
    Window root = DefaultRootWindow(m_display);
    m_panel = std::make_unique<Process>(std::vector<std::string> { "tint2", "-c", files_dir() + "/tint2rc" },
        std::vector<std::string> { display_env() }, false);
    // Ready means that the panel owns the tray selection and that the window manager has taken its
    // strip off the work area, whose values are x, y, width and height. Without a window manager
    // nobody publishes a work area, so the selection alone decides.
    bool ready = wait_until(
        [&] {
            if (!XGetSelectionOwner(m_display, atom("_NET_SYSTEM_TRAY_S0")))
                return false;
            std::vector<long> area = cardinals(root, "_NET_WORKAREA", XA_CARDINAL);
            return !m_window_manager || (area.size() >= 4 && area[3] == kScreenHeight - kPanelHeight);
        },
        kStartTimeoutMs);
    if (!ready)
        fail("tint2 did not start on " + m_name);
}

void XSession::kill_panel()
{
    if (!m_panel)
        return;
    // SIGKILL leaves the panel no chance to release its icons in good order. It is reaped before
    // the return, and start_panel may then be called again.
    m_panel->signal(SIGKILL);
    m_panel->wait_exit(5000);
    m_panel.reset();
}

XSession::~XSession()
{
    // The clients go before the server they are connected to. The server gets SIGTERM so that it
    // can remove its lock file and socket; if it outlasts the 5 seconds, the destructor of Process
    // kills it.
    if (m_display)
        XCloseDisplay(m_display);
    m_panel.reset();
    m_wm.reset();
    if (m_server) {
        m_server->signal(SIGTERM);
        m_server->wait_exit(5000);
    }
}

void XSession::kill_server()
{
    // Xlib ends the process when it finds its connection broken, so ours is closed before the
    // server dies. The null pointer keeps the destructor from closing it twice; no window query
    // may follow.
    if (m_display) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
    m_server->signal(SIGKILL);
    m_server->wait_exit(5000);
}

std::unique_ptr<Process> XSession::start(const std::vector<std::string>& argv) const
{
    return std::make_unique<Process>(argv, std::vector<std::string> { display_env() });
}

XSession::Result XSession::run(const std::vector<std::string>& argv, int timeout_ms) const
{
    Process p(argv, { display_env() });
    Result result;
    std::int64_t deadline = now_ms() + timeout_ms;
    // Output is read up to its end before the exit is awaited, as a child facing a full pipe would
    // never finish.
    while (std::optional<std::string> line = p.read_line(remaining(deadline)))
        result.output += *line + "\n";
    std::optional<int> status = p.wait_exit(remaining(deadline));
    // This is the raw wait status: 0 means a normal exit with code 0. On a timeout it is -1, and
    // the child is killed when p goes out of scope.
    result.status = status ? *status : -1;
    return result;
}

XSession::Result XSession::xdotool(const std::vector<std::string>& args) const
{
    std::vector<std::string> argv { "xdotool" };
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv);
}

bool XSession::wait_until(const std::function<bool()>& predicate, int timeout_ms)
{
    std::int64_t deadline = now_ms() + timeout_ms;
    for (;;) {
        // Checked before the time, so the predicate runs at least once, even with a timeout of 0,
        // and once more after the last wait.
        if (predicate())
            return true;
        if (remaining(deadline) == 0)
            return false;
        // The server's events (property changes, new windows) wake the wait; other changes are
        // seen on the next look, a few milliseconds later.
        pollfd p { ConnectionNumber(m_display), POLLIN, 0 };
        // Sleeps 20 ms at most, because pixels or a child's state can change without any event on
        // this connection.
        poll(&p, 1, std::min(20, remaining(deadline)));
        // The events are thrown away, since predicates query the state themselves. Left unread,
        // they would keep the connection readable and turn the wait into a busy loop.
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
        }
    }
}

Atom XSession::atom(const char* name) const
{
    return XInternAtom(m_display, name, False);
}

std::vector<long> XSession::cardinals(Window w, const char* property, Atom type) const
{
    Atom actual = 0;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    // The length counts 32-bit units, so up to 256 KiB are read. Xlib hands format 32 data over as
    // an array of long, even where long has 64 bits, hence the cast below. A missing property or
    // another type gives an empty result.
    if (XGetWindowProperty(
            m_display, w, atom(property), 0, 1 << 16, False, type, &actual, &format, &n, &rest, &data)
            == Success
        && data && format == 32) {
        const long* v = reinterpret_cast<const long*>(data);
        out.assign(v, v + n);
    }
    // Freed on its own condition, because data can be set even when the format was not the wanted
    // one.
    if (data)
        XFree(data);
    return out;
}

std::string XSession::text(Window w, const char* property) const
{
    Atom actual = 0;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* data = nullptr;
    std::string out;
    // Any type is accepted, so that both STRING and UTF8_STRING properties can be read; the format
    // must be 8 bits.
    if (XGetWindowProperty(m_display, w, atom(property), 0, 1 << 16, False, AnyPropertyType, &actual, &format,
            &n, &rest, &data)
            == Success
        && data && format == 8)
        out.assign(reinterpret_cast<const char*>(data), n);
    if (data)
        XFree(data);
    return out;
}

std::vector<Window> XSession::client_list() const
{
    std::vector<Window> out;
    for (long w : cardinals(DefaultRootWindow(m_display), "_NET_CLIENT_LIST", XA_WINDOW))
        out.push_back(static_cast<Window>(w));
    return out;
}

std::vector<Window> XSession::windows_of_pid(int pid) const
{
    std::vector<Window> out;
    // Only windows managed by the window manager are looked at, so override-redirect popups never
    // appear here.
    for (Window w : client_list()) {
        std::vector<long> p = cardinals(w, "_NET_WM_PID", XA_CARDINAL);
        if (!p.empty() && p[0] == pid)
            out.push_back(w);
    }
    return out;
}

Window XSession::find_window(const std::string& wm_name) const
{
    // Both sources are needed: a window manager puts its clients inside frames, so they are not
    // children of the root, and without one there is no client list. The name must match exactly,
    // down to a trailing space.
    std::vector<Window> candidates = client_list();
    Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(m_display, root, &root, &parent, &children, &count)) {
        candidates.insert(candidates.end(), children, children + count);
        XFree(children);
    }
    for (Window w : candidates) {
        XWindowAttributes a {};
        if (text(w, "WM_NAME") == wm_name && XGetWindowAttributes(m_display, w, &a)
            && a.map_state == IsViewable)
            return w;
    }
    return 0;
}

Window XSession::first_window_of_pid(int pid) const
{
    std::vector<Window> own = windows_of_pid(pid);
    return own.empty() ? 0 : own.front();
}

namespace {

// Searches the tree depth first. Direct children of the root, at depth 0, are searched but never
// matched themselves, so only a window inside another one is found, such as an icon in the panel.
Window find_below(Display* d, Window parent, const std::string& name, int depth)
{
    Window root = 0, up = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &n))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        char* wm_name = nullptr;
        if (depth > 0 && XFetchName(d, children[i], &wm_name) && wm_name && name == wm_name) {
            XWindowAttributes a {};
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
        }
        // XFetchName allocates the name, which is freed whether it matched or not.
        if (wm_name)
            XFree(wm_name);
        if (!found)
            found = find_below(d, children[i], name, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

Window XSession::find_embedded(const std::string& wm_name) const
{
    return find_below(m_display, DefaultRootWindow(m_display), wm_name, 0);
}

bool XSession::input_grabbed_elsewhere() const
{
    Window root = DefaultRootWindow(m_display);
    // There is no request that asks who holds a grab, so one is tried: AlreadyGrabbed means
    // another client has it. A grab that succeeds is released at once, or it would shut the tool
    // out.
    int pointer = XGrabPointer(m_display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
        CurrentTime);
    if (pointer == GrabSuccess)
        XUngrabPointer(m_display, CurrentTime);
    int keyboard = XGrabKeyboard(m_display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (keyboard == GrabSuccess)
        XUngrabKeyboard(m_display, CurrentTime);
    XSync(m_display, False);
    // Both are required, since a menu that holds only the pointer would still miss keys sent to
    // it.
    return pointer == AlreadyGrabbed && keyboard == AlreadyGrabbed;
}

std::vector<Window> XSession::popups() const
{
    std::vector<Window> found;
    Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, root, &root, &parent, &children, &count))
        return found;
    // Direct children of the root suffice, as a window manager leaves override-redirect windows
    // unframed.
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a {};
        if (XGetWindowAttributes(m_display, children[i], &a) && a.override_redirect
            && a.map_state == IsViewable)
            found.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return found;
}

bool XSession::viewable(Window w) const
{
    XWindowAttributes a {};
    // IsViewable needs every ancestor mapped too, so a window whose frame is hidden does not
    // count. A window that no longer exists gives false.
    return XGetWindowAttributes(m_display, w, &a) && a.map_state == IsViewable;
}

bool XSession::iconic(Window w) const
{
    // The property's type bears the same name as the property, and its first value is the state. A
    // withdrawn window may have none, which gives false.
    std::vector<long> state = cardinals(w, "WM_STATE", atom("WM_STATE"));
    return !state.empty() && state[0] == IconicState;
}

bool XSession::listed(Window w) const
{
    std::vector<Window> list = client_list();
    return std::find(list.begin(), list.end(), w) != list.end();
}

bool XSession::skips_taskbar(Window w) const
{
    std::vector<long> state = cardinals(w, "_NET_WM_STATE", XA_ATOM);
    return std::find(state.begin(), state.end(), static_cast<long>(atom("_NET_WM_STATE_SKIP_TASKBAR")))
        != state.end();
}

XSession::Geometry XSession::geometry(Window w) const
{
    XWindowAttributes a {};
    Geometry g;
    if (!XGetWindowAttributes(m_display, w, &a))
        return g;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be the window manager's
    // frame; translating the corner (0, 0) gives its place on the screen.
    XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &g.x, &g.y, &child);
    g.width = a.width;
    g.height = a.height;
    return g;
}

std::uint32_t XSession::pixel(int x, int y) const
{
    // Reading from the root gives what is on the screen, including any window that lies on top. A
    // point outside the screen fails and throws.
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        fail("XGetImage failed at " + std::to_string(x) + "," + std::to_string(y));
    std::uint32_t p = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xffffff;
    XDestroyImage(image);
    return p;
}

std::vector<std::uint32_t> XSession::pixels(int x, int y, int width, int height) const
{
    std::vector<std::uint32_t> out;
    XImage* image
        = XGetImage(m_display, DefaultRootWindow(m_display), x, y, width, height, AllPlanes, ZPixmap);
    // Unlike pixel, this returns an empty vector on failure, so a caller that is polling can try
    // again.
    if (!image)
        return out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Row by row, so pixel (i, j) lands at index j * width + i: with a width of 345, (2, 1) is at
    // 347.
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out.push_back(static_cast<std::uint32_t>(XGetPixel(image, i, j) & 0xFFFFFF));
    XDestroyImage(image);
    return out;
}

std::string hex(Window w)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", w);
    return text;
}

} // namespace xtest
