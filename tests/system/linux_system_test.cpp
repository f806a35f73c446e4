// The real scheduler and counter of this machine.

#include "meter/clock_rate.h"
#include "platform/system/system.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <sys/time.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <x86intrin.h>

namespace {

// Reads CLOCK_MONOTONIC_RAW, which NTP does not slew, so intervals taken with it do not stretch or
// shrink while the system time is being corrected.
double now_raw()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Counter ticks per microsecond over about a second of wall time.
double reference_rate()
{
    // The clock is read outside the pair of counter reads, so the wall interval is longer by two
    // short calls, which is negligible over a second.
    double t0 = now_raw();
    std::uint64_t c0 = __rdtsc();
    sys::linux_system().Sleep(1000);
    std::uint64_t c1 = __rdtsc();
    double t1 = now_raw();
    // Dividing by the time that really passed keeps an overlong sleep from distorting the rate:
    // 3,000,000,000 ticks in 1.0 s give 3000 per microsecond.
    return static_cast<double>(c1 - c0) / ((t1 - t0) * 1e6);
}

TEST(LinuxSystem, MeasuresWithinTwoPercentAndPutsPrioritiesBack)
{
    sys::System& system = sys::linux_system();
    sys::PriorityClass before_class = system.GetPriorityClass();
    sys::ThreadPriority before_priority = system.GetThreadPriority();

    double rate = MeasureClockRate(system);

    EXPECT_EQ(system.GetPriorityClass(), before_class);
    EXPECT_EQ(system.GetThreadPriority(), before_priority);
    double reference = reference_rate();
    EXPECT_NEAR(rate, reference, reference * 0.02);
}

TEST(LinuxSystem, RaiseAndRestoreAreExactFromAnUnusualStart)
{
    sys::System& system = sys::linux_system();
    sys::PriorityClass original_class = system.GetPriorityClass();
    sys::ThreadPriority original_priority = system.GetThreadPriority();
    system.SetPriorityClass({ 5 });
    system.SetThreadPriority({ SCHED_BATCH, 0 });
    ASSERT_EQ(system.GetPriorityClass(), (sys::PriorityClass { 5 }));

    system.SetPriorityClass(sys::kHighestClass);
    system.SetThreadPriority(sys::kTimeCritical);
    // Raising a priority needs privilege on Linux, so an ordinary user checks only the way back.
    if (geteuid() == 0) {
        EXPECT_EQ(system.GetPriorityClass(), sys::kHighestClass);
        EXPECT_EQ(system.GetThreadPriority(), sys::kTimeCritical);
    }
    system.SetThreadPriority({ SCHED_BATCH, 0 });
    system.SetPriorityClass({ 5 });
    EXPECT_EQ(system.GetPriorityClass(), (sys::PriorityClass { 5 }));
    EXPECT_EQ(system.GetThreadPriority(), (sys::ThreadPriority { SCHED_BATCH, 0 }));

    system.SetThreadPriority(original_priority);
    system.SetPriorityClass(original_class);
}

TEST(LinuxSystem, DisabledCounterIsReportedNotFaulted)
{
    // The counter is disabled in a child process, which leaves the test process with a working
    // one.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Nothing here may allocate or read the clock through the vDSO: both fault now.
        prctl(PR_SET_TSC, PR_TSC_SIGSEGV, 0, 0, 0);
        sys::monotonic_ms();
        // _exit skips the exit handlers and stream flushing inherited from the parent.
        _exit(sys::counter_unavailable() ? 42 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by SIGSEGV has not exited normally and fails here, before its exit code is
    // looked at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

TEST(LinuxSystem, SleepNeverReturnsEarlyEvenWhenInterrupted)
{
    // A signal handler installed without SA_RESTART interrupts the sleep several times.
    struct sigaction action {};
    // An empty handler is needed, because an ignored signal would not interrupt a sleep.
    action.sa_handler = [](int) { };
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    sigaction(SIGALRM, &action, &previous);
    // The values are microseconds: a 25 ms sleep meets about eight signals, while the 1 ms sleep
    // may end before the first.
    itimerval every_3ms { { 0, 3000 }, { 0, 3000 } };
    setitimer(ITIMER_REAL, &every_3ms, nullptr);

    for (unsigned ms : { 1u, 10u, 25u }) {
        double t0 = now_raw();
        sys::linux_system().Sleep(ms);
        EXPECT_GE(now_raw() - t0, ms * 1e-3 - 1e-6) << ms;
    }

    // The timer stops before the old handler returns, as the default action of SIGALRM ends the
    // process.
    itimerval off {};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
}

} // namespace
