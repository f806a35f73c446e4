// Start-up of a 387 x 237 window on a private Xvfb with openbox and tint2: the probe program on the
// desktop interface beside a minimal Xlib + cairo program, run in turn. For each: the time from
// exec to the window's colour on the screen (polled from the root's pixels), its peak resident
// memory; then the probe's context switches while its window sits idle for 10 s.

#include "bench/startup_run.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::median;
using bench::spawn;
using bench::StartupRun;

constexpr int kRuns = 9;
constexpr std::uint32_t kColour = 0x2050c0;
constexpr int kCentreX = 200 + 387 / 2, kCentreY = 150 + 237 / 2;

StartupRun run_once(xtest::XSession& session, const std::string& path, const std::vector<std::string>& args)
{
    auto painted
        = [&] { return session.pixel(kCentreX, kCentreY) == kColour && session.pixel(200, 150) == kColour; };
    auto gone = [&] { return session.pixel(kCentreX, kCentreY) != kColour; };
    return bench::time_first_frame(session, path, args, painted, gone);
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
        StartupRun a = run_once(session, probe, probe_args);
        StartupRun b = run_once(session, minimal, {});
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
