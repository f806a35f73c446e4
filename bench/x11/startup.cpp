// Start-up of a 387 x 237 window on a private Xvfb with openbox and tint2: the probe program on the
// desktop interface beside a minimal Xlib + cairo program, run in turn. For each: the time from
// exec to the window's colour on the screen (polled from the root's pixels), its peak resident
// memory; then the probe's context switches while its window sits idle for 10 s.

#include "bench/figure.h"
#include "platform/system/system.h"
#include "tests/e2e/x_session.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using bench::now_us;
using bench::median;

constexpr int kRuns = 9;
constexpr std::uint32_t kColour = 0x2050c0;
constexpr int kCentreX = 200 + 387 / 2, kCentreY = 150 + 237 / 2;

struct Run {
    double startup_ms = -1;
    double max_rss_kb = 0;
};

pid_t spawn(const std::string& path, const std::vector<std::string>& args, const std::string& display)
{
    std::vector<std::string> env_strings { "DISPLAY=" + display };
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env_strings.push_back(*e);
    }
    std::vector<char*> argv { const_cast<char*>(path.c_str()) }, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env_strings)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

Run run_once(xtest::XSession& session, const std::string& path, const std::vector<std::string>& args)
{
    Run run;
    double start = now_us();
    pid_t pid = spawn(path, args, session.display_name());
    if (pid < 0)
        return run;
    // Polled without pause: each look is a round trip to the server, bounded to 10 s in all.
    while (now_us() - start < 10e6) {
        if (session.pixel(kCentreX, kCentreY) == kColour && session.pixel(200, 150) == kColour) {
            run.startup_ms = (now_us() - start) / 1e3;
            break;
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.max_rss_kb = static_cast<double>(usage.ru_maxrss);
    // The next run starts on a screen without the window.
    session.wait_until([&] { return session.pixel(kCentreX, kCentreY) != kColour; }, 5000);
    return run;
}

long context_switches(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    long total = 0;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0
            || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

} // namespace

// usage: bench_x11_startup [probe [minimal]] (another build of either, to compare side by side)
int main(int argc, char** argv)
{
    xtest::XSession session;
    const std::string probe = argc > 1 ? argv[1] : TM_PROBE, minimal = argc > 2 ? argv[2] : TM_MINIMAL;
    const std::vector<std::string> probe_args { "--at", "200,150" };
    std::vector<double> probe_ms, minimal_ms, probe_kb, minimal_kb;
    for (int i = 0; i < kRuns; ++i) {
        // In turn, so that both see the same machine.
        Run a = run_once(session, probe, probe_args);
        Run b = run_once(session, minimal, {});
        if (a.startup_ms >= 0)
            probe_ms.push_back(a.startup_ms);
        if (b.startup_ms >= 0)
            minimal_ms.push_back(b.startup_ms);
        probe_kb.push_back(a.max_rss_kb);
        minimal_kb.push_back(b.max_rss_kb);
    }
    double p = median(probe_ms), m = median(minimal_ms);
    std::printf(
        "startup to first frame, median of %d runs: probe %.2f ms, minimal Xlib+cairo %.2f ms, ratio %.2f "
        "(aim: at most 1.30)\n",
        kRuns, p, m, m > 0 ? p / m : 0.0);
    std::printf(
        "peak resident memory, median: probe %.0f KiB, minimal %.0f KiB, difference %.0f KiB (aim: at most "
        "2048)\n",
        median(probe_kb), median(minimal_kb), median(probe_kb) - median(minimal_kb));
    bench::figure("x11_startup_probe", p, "ms", m, "minimal_xlib_cairo", "ratio<=1.3");
    bench::figure("x11_peak_memory_probe", median(probe_kb), "KiB", median(minimal_kb), "minimal_xlib_cairo",
        "diff<=2048");

    // An idle window: after its first frame and a moment for the window manager to settle, nothing
    // should wake the program at all.
    pid_t pid = spawn(probe, probe_args, session.display_name());
    session.wait_until([&] { return session.pixel(kCentreX, kCentreY) == kColour; }, 10000);
    timespec settle { 1, 0 };
    nanosleep(&settle, nullptr);
    long before = context_switches(pid);
    timespec idle { 10, 0 };
    nanosleep(&idle, nullptr);
    long after = context_switches(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf("idle window over 10 s: %ld context switches (aim: 0)\n", after - before);
    bench::figure("x11_idle_probe_switches", static_cast<double>(after - before), "switches", "value<=0");
    return 0;
}
