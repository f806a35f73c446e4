#pragma once

// One line of a fixed shape per figure, beside a benchmark's own output, from which scripts/bench.sh
// builds its summary:
//
//   FIGURE <name> <value> <unit> REF <value> <what the reference is> AIM <aim>
//
// The reference is a figure measured in the same run (or the aim's bound where there is nothing to
// measure against); "-" for none. The aim is "-" for none, or one comparison of the value, of the
// ratio value / reference, or of the difference value - reference: "value<1000", "ratio<=1.5",
// "diff<=2048". Names and units have no blanks.

#include "platform/system/system.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// The monotonic clock through the system call (the counter may be read only by the code measured).
inline double now_ns()
{
    timespec t = sys::monotonic_now();
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

inline double now_us() { return now_ns() / 1e3; }

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median time of runs calls of f, in microseconds and in milliseconds.
template <class F> double median_us(int runs, F&& f)
{
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        double start = now_us();
        f();
        times.push_back(now_us() - start);
    }
    return median(std::move(times));
}

template <class F> double median_ms(int runs, F&& f) { return median_us(runs, f) / 1e3; }

// The median over samples of the mean time of per_sample runs of body, each after its setup
// (not timed), in nanoseconds.
template <class Setup, class Body> double median_ns(int samples, int per_sample, Setup setup, Body body)
{
    std::vector<double> times;
    for (int s = 0; s < samples; ++s) {
        double total = 0;
        for (int i = 0; i < per_sample; ++i) {
            setup();
            double start = now_ns();
            body();
            total += now_ns() - start;
        }
        times.push_back(total / per_sample);
    }
    return median(std::move(times));
}

inline void figure(const char* name, double value, const char* unit, double reference,
    const char* reference_is, const char* aim)
{
    std::printf("FIGURE %s %.6g %s REF %.6g %s AIM %s\n", name, value, unit, reference, reference_is, aim);
    std::fflush(stdout);
}

// A figure without a reference.
inline void figure(const char* name, double value, const char* unit, const char* aim)
{
    std::printf("FIGURE %s %.6g %s REF - - AIM %s\n", name, value, unit, aim);
    std::fflush(stdout);
}

} // namespace bench
