#pragma once

// A private X session for tests and benchmarks: its own Xvfb on a free display number, optionally
// openbox with our configuration and tint2 with a fixed panel, each started from the system's
// packages and waited for until it is ready; child processes driven by their output; windows and
// pixels read straight from the server. Everything it starts is stopped by process id when it
// goes, also when a test fails. Every wait is bounded.

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xtest {

// A child process with its standard output (and error) on pipes. Killed and reaped when it goes.
class Process {
public:
    // argv[0] is looked up in PATH. extra_env: "NAME=value" entries added to the environment.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {},
        bool capture_output = true);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int pid() const { return m_pid; }
    // The next line of standard output, or nothing when none came in time or the output ended.
    std::optional<std::string> read_line(int timeout_ms);
    // Lines until one starts with prefix; nothing when it did not come in time.
    std::optional<std::string> wait_for_line(const std::string& prefix, int timeout_ms);
    // The wait status once it has ended, or nothing when it is still running after the timeout.
    std::optional<int> wait_exit(int timeout_ms);
    void signal(int sig);
    std::string error_output(); // what it wrote to standard error so far
    const std::vector<std::string>& lines() const { return m_lines; } // every line read so far

private:
    void read_available(int fd, std::string& into, int timeout_ms);
    int m_pid = -1;
    int m_pidfd = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_out_buffer;
    std::string m_err_buffer;
    std::vector<std::string> m_lines;
    std::optional<int> m_status;
};

struct SessionOptions {
    bool window_manager = true;
    bool panel = true;
};

class XSession {
public:
    explicit XSession(SessionOptions = {});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& display_name() const { return m_name; } // ":N"
    std::string display_env() const { return "DISPLAY=" + m_name; }
    Display* display() const { return m_display; }
    Process& server() { return *m_server; }
    void kill_server(); // SIGKILL to Xvfb; the session's own connection is dropped first
    void kill_panel(); // SIGKILL to tint2, as a tray host that dies
    void start_panel(); // tint2 (again), waited for until its tray and strut are there

    // Starts a program on this display.
    std::unique_ptr<Process> start(const std::vector<std::string>& argv) const;
    // Runs a command to its end (bounded): its exit status and standard output.
    struct Result {
        int status = -1;
        std::string output;
    };
    Result run(const std::vector<std::string>& argv, int timeout_ms = 10000) const;
    Result xdotool(const std::vector<std::string>& args) const; // run() with "xdotool" in front

    // Waits (bounded) until the predicate holds; the server's events wake the wait.
    bool wait_until(const std::function<bool()>& predicate, int timeout_ms);

    // Reading the server.
    Atom atom(const char* name) const;
    std::vector<long> cardinals(Window, const char* property, Atom type) const;
    std::string text(Window, const char* property) const; // STRING or UTF8_STRING
    std::vector<Window> client_list() const; // _NET_CLIENT_LIST
    std::vector<Window> windows_of_pid(int pid) const; // in _NET_CLIENT_LIST
    Window find_window(const std::string& wm_name) const; // a mapped top-level by its WM_NAME
    Window first_window_of_pid(int pid) const; // the first of windows_of_pid, or 0
    // A viewable window below the root's children (inside a tray host's embedder) by its WM_NAME, or 0.
    Window find_embedded(const std::string& wm_name) const;
    std::vector<Window> popups() const; // mapped override-redirect windows on the root
    // Whether another client holds the pointer and the keyboard (a menu of the program under test,
    // once its grab has been taken): tried with a grab of our own, given back at once.
    bool input_grabbed_elsewhere() const;
    bool viewable(Window) const;
    bool iconic(Window) const; // WM_STATE is IconicState
    bool listed(Window) const; // in _NET_CLIENT_LIST
    bool skips_taskbar(Window) const; // _NET_WM_STATE holds _NET_WM_STATE_SKIP_TASKBAR
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Geometry geometry(Window) const; // on the root
    std::uint32_t pixel(int x, int y) const; // 0xRRGGBB of the screen (the root's contents)
    // A rectangle of the screen, row by row as 0xRRGGBB; empty when the server gives no image.
    std::vector<std::uint32_t> pixels(int x, int y, int width, int height) const;

private:
    std::string m_name;
    std::unique_ptr<Process> m_server;
    std::unique_ptr<Process> m_wm;
    std::unique_ptr<Process> m_panel;
    bool m_window_manager = false;
    Display* m_display = nullptr;
};

// A window's id as wmctrl takes it: "0x" and hexadecimal digits.
std::string hex(Window);

} // namespace xtest
