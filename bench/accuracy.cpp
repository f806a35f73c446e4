// Accuracy of the clock-rate figure: the error of N real measurements in parts per million against
// the counter's rate computed in the same run over several seconds, beside the error that the best
// sleep of this system alone would give (the overshoot of an absolute-deadline sleep without timer
// slack at the raised priority, 2 ppm per microsecond at 500 ms).
//
// usage: bench_accuracy [measurements=9]

#include "bench/figure.h"
#include "meter/clock_rate.h"
#include "platform/system/system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/prctl.h>
#include <vector>

#include <x86intrin.h>

namespace {

double now_raw()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

// Ticks per microsecond of the counter against CLOCK_MONOTONIC_RAW over `seconds`.
double reference_rate(double seconds)
{
    double t0 = now_raw();
    std::uint64_t c0 = __rdtsc();
    sys::linux_system().Sleep(static_cast<unsigned>(seconds * 1000));
    std::uint64_t c1 = __rdtsc();
    double t1 = now_raw();
    return static_cast<double>(c1 - c0) / ((t1 - t0) * 1e6);
}

// Overshoot in microseconds of one 500 ms absolute-deadline sleep, measured by the counter.
double best_sleep_overshoot_us(double rate)
{
    timespec deadline {};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    std::uint64_t c0 = __rdtsc();
    deadline.tv_nsec += 500'000'000L;
    if (deadline.tv_nsec >= 1'000'000'000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000L;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    std::uint64_t c1 = __rdtsc();
    return static_cast<double>(c1 - c0) / rate - 500'000.0;
}

} // namespace

int main(int argc, char** argv)
{
    int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    sys::System& system = sys::linux_system();
    double rate = reference_rate(3.0);

    std::vector<double> errors, sleeps;
    for (int i = 0; i < n; ++i) {
        double figure = MeasureClockRate(system);
        double error = (figure - rate) / rate * 1e6;
        errors.push_back(std::fabs(error));
        sleeps.push_back(500.0 * (1.0 + error * 1e-6)); // the 500 ms sleep's real length
    }

    // The best sleep, at the same raised priority that the routine uses, without timer slack.
    sys::PriorityClass saved_class = system.GetPriorityClass();
    sys::ThreadPriority saved_priority = system.GetThreadPriority();
    system.SetPriorityClass(sys::kHighestClass);
    system.SetThreadPriority(sys::kTimeCritical);
    int saved_slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
    std::vector<double> overshoots;
    for (int i = 0; i < n; ++i)
        overshoots.push_back(best_sleep_overshoot_us(rate));
    prctl(PR_SET_TIMERSLACK, saved_slack, 0, 0, 0);
    system.SetThreadPriority(saved_priority);
    system.SetPriorityClass(saved_class);

    double median_error = quantile(errors, 0.5);
    double best_error = 2.0 * quantile(overshoots, 0.5);
    std::printf("reference counter rate          %12.3f MHz (3 s against CLOCK_MONOTONIC_RAW)\n", rate);
    std::printf("measurements                    %12d\n", n);
    std::printf("figure error, median            %12.1f ppm\n", median_error);
    std::printf("figure error, 90th percentile   %12.1f ppm\n", quantile(errors, 0.9));
    std::printf("500 ms sleep, median length     %12.4f ms\n", quantile(sleeps, 0.5));
    std::printf("best sleep overshoot, median    %12.1f us\n", quantile(overshoots, 0.5));
    std::printf("error of the best sleep alone   %12.1f ppm\n", best_error);
    std::printf("ratio figure / best sleep       %12.2f (aim: at most 1.10)\n",
        best_error > 0 ? median_error / best_error : 0.0);
    bench::figure("accuracy_error", median_error, "ppm", best_error, "best_sleep_error", "ratio<=1.1");
    return 0;
}
