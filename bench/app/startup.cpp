// Start-up of the real tool on a private Xvfb with openbox and tint2, beside the minimal Xlib +
// cairo program, run in turn: the time from exec to the window's first frame on the screen (polled
// from the root's pixels), and the peak resident memory of each.

#include "bench/startup_run.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::median;
using bench::StartupRun;

constexpr int kRuns = 9;

struct Point {
    int x, y;
};

// The window counts as painted when every probe point has left the colour it had before the start.
StartupRun run_once(xtest::XSession& session, const std::string& path, const std::vector<Point>& probes)
{
    std::vector<std::uint32_t> before;
    for (Point p : probes)
        before.push_back(session.pixel(p.x, p.y));
    auto painted = [&] {
        for (std::size_t i = 0; i < probes.size(); ++i) {
            if (session.pixel(probes[i].x, probes[i].y) == before[i])
                return false;
        }
        return true;
    };
    auto gone = [&] { return session.pixel(probes[0].x, probes[0].y) == before[0]; };
    return bench::time_first_frame(session, path, {}, painted, gone);
}

} // namespace

// usage: bench_startup [tool [minimal]] (another build of either, to compare side by side)
int main(int argc, char** argv)
{
    const std::string tool = argc > 1 ? argv[1] : TM_TOOL, minimal = argc > 2 ? argv[2] : TM_MINIMAL;
    xtest::XSession session;
    // The tool's window is centred on the 1280 x 1024 screen; the minimal one is at (200, 150), 387 x 237.
    const std::vector<Point> tool_probes { { 640, 512 }, { 640 - 120, 512 - 60 } };
    const std::vector<Point> minimal_probes { { 200 + 387 / 2, 150 + 237 / 2 }, { 200, 150 } };
    std::vector<double> tool_ms, minimal_ms, tool_kb, minimal_kb;
    for (int i = 0; i < kRuns; ++i) {
        StartupRun a = run_once(session, tool, tool_probes);
        StartupRun b = run_once(session, minimal, minimal_probes);
        if (a.startup_ms >= 0)
            tool_ms.push_back(a.startup_ms);
        if (b.startup_ms >= 0)
            minimal_ms.push_back(b.startup_ms);
        tool_kb.push_back(a.max_rss_kb);
        minimal_kb.push_back(b.max_rss_kb);
    }
    double t = median(tool_ms), m = median(minimal_ms);
    std::printf(
        "startup to first painted window, median of %d runs: tickmeter %.2f ms, minimal Xlib+cairo %.2f "
        "ms, ratio %.2f (aim: at most 1.50)\n",
        kRuns, t, m, m > 0 ? t / m : 0.0);
    std::printf("peak resident memory, median: tickmeter %.0f KiB (aim: under 10240), minimal %.0f KiB\n",
        median(tool_kb), median(minimal_kb));
    bench::figure("startup_tool", t, "ms", m, "minimal_xlib_cairo", "ratio<=1.5");
    bench::figure(
        "peak_memory_tool", median(tool_kb), "KiB", median(minimal_kb), "minimal_xlib_cairo", "value<10240");
    return 0;
}
