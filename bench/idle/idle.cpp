// The idle tool: the real program on a private Xvfb with openbox and tint2, its window up and
// painted, left alone for 10 s. Its wake-ups (voluntary context switches of all its threads) and
// its processor time (user plus system, from the scheduler's account) over those 10 s; the median of several
// runs. The aim is no wake-up at all.
//
// usage: bench_idle [runs=3]

#include "bench/figure.h"
#include "platform/system/system.h"
#include "tests/e2e/x_session.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::median;

constexpr int kIdleSeconds = 10;

struct Usage {
    long voluntary = 0;
    long involuntary = 0;
    double cpu_ms = 0;
};

long field(const std::string& path, const std::string& name)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name, 0) == 0)
            return std::atol(line.c_str() + name.size());
    }
    return 0;
}

// Context switches and processor time, summed over the process's threads.
Usage usage_of(int pid)
{
    Usage u;
    const std::string dir = "/proc/" + std::to_string(pid);
    if (DIR* tasks = opendir((dir + "/task").c_str())) {
        while (dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.')
                continue;
            const std::string status = dir + "/task/" + entry->d_name + "/status";
            u.voluntary += field(status, "voluntary_ctxt_switches:");
            u.involuntary += field(status, "nonvoluntary_ctxt_switches:");
            // The first figure of schedstat: nanoseconds on a processor.
            std::ifstream schedstat(dir + "/task/" + entry->d_name + "/schedstat");
            double ns = 0;
            if (schedstat >> ns)
                u.cpu_ms += ns / 1e6;
        }
        closedir(tasks);
    }
    return u;
}

void sleep_s(int seconds)
{
    timespec t { seconds, 0 };
    while (nanosleep(&t, &t) != 0) { }
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    xtest::XSession session;
    std::vector<double> voluntary, involuntary, cpu;
    for (int run = 0; run < runs; ++run) {
        // The window is centred on the 1280 x 1024 screen; it is up when its middle has changed.
        const std::uint32_t before = session.pixel(640, 512);
        auto tool = session.start({ TM_TOOL });
        if (!session.wait_until([&] { return session.pixel(640, 512) != before; }, 10000)) {
            std::fprintf(
                stderr, "bench_idle: the window did not come up: %s\n", tool->error_output().c_str());
            return 1;
        }
        sleep_s(1); // for the window manager and the panel to settle
        Usage a = usage_of(tool->pid());
        sleep_s(kIdleSeconds);
        Usage b = usage_of(tool->pid());
        voluntary.push_back(static_cast<double>(b.voluntary - a.voluntary));
        involuntary.push_back(static_cast<double>(b.involuntary - a.involuntary));
        cpu.push_back(b.cpu_ms - a.cpu_ms);
        tool->signal(SIGTERM);
        tool->wait_exit(5000);
        session.wait_until([&] { return session.pixel(640, 512) == before; }, 5000);
    }
    std::printf("idle tool over %d s, median of %d runs: %.0f wake-ups (voluntary context switches; aim: 0), "
                "%.0f involuntary switches, %.0f ms processor time\n",
        kIdleSeconds, runs, median(voluntary), median(involuntary), median(cpu));
    bench::figure("idle_wakeups", median(voluntary), "wakeups", "value<=0");
    bench::figure("idle_cpu_time", median(cpu), "ms", "-");
    return 0;
}
