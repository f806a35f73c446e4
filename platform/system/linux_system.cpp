/*
 * Implements the system services on Linux and holds the choice of which System the program uses.
 * current() returns the one given to set_current(), or else the single LinuxSystem. Priority
 * requests report no failure to the caller, whereas a missing counter is reported by
 * RequireCounter() as an exception, which is why it should be called before ReadCounter().
 */
#include "platform/system/exception.h"
#include "platform/system/system.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cpuid.h>
#include <x86intrin.h>

namespace sys {
namespace {

constexpr unsigned kCpuidTsc = 1u << 4; // CPUID leaf 1, EDX: the time-stamp counter

class LinuxSystem final : public System {
public:
    void RequireCounter() override
    {
        if (const char* reason = counter_unavailable())
            throw Exception(reason);
    }

    PriorityClass GetPriorityClass() override
    {
        // -1 is a valid nice value as well as getpriority's error result, so only errno, cleared
        // beforehand, tells them apart.
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, 0);
        return { errno == 0 ? nice : 0 };
    }

    ThreadPriority GetThreadPriority() override
    {
        int policy = 0;
        sched_param param {};
        if (pthread_getschedparam(pthread_self(), &policy, &param) != 0)
            return {};
        return { policy, param.sched_priority };
    }

    // Asks for the nice value; when that is refused, settles for the lowest that RLIMIT_NICE grants.
    void SetPriorityClass(PriorityClass wanted) override
    {
        if (setpriority(PRIO_PROCESS, 0, wanted.nice) == 0)
            return;
        rlimit limit {};
        if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return;
        int floor = 20 - static_cast<int>(limit.rlim_cur);
        if (floor > wanted.nice)
            setpriority(PRIO_PROCESS, 0, floor);
    }

    // Asks for the policy and priority; a real-time request that is refused settles for the
    // highest real-time priority that RLIMIT_RTPRIO grants, else nothing changes.
    void SetThreadPriority(ThreadPriority wanted) override
    {
        int max = sched_get_priority_max(wanted.policy);
        // Lowers a priority above the policy's maximum to that maximum. For an unknown policy max
        // is -1 and the request stays as it is.
        sched_param param { wanted.rt_priority > max && max >= 0 ? max : wanted.rt_priority };
        if (pthread_setschedparam(pthread_self(), wanted.policy, &param) == 0 || wanted.policy != SCHED_FIFO)
            return;
        rlimit limit {};
        if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur == 0)
            return;
        // With a limit of 50 and a maximum of 99 this asks for 50; without a limit it asks for the
        // maximum.
        param.sched_priority = static_cast<int>(
            limit.rlim_cur == RLIM_INFINITY ? max : std::min<rlim_t>(limit.rlim_cur, static_cast<rlim_t>(max)));
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    }

    void Sleep(unsigned ms) override
    {
        // The sleep runs to a fixed point in time, so interruptions do not lengthen it. From 10.7
        // s, 1500 ms gives 11 s and 1,200,000,000 ns, which the carry below turns into 12.2 s.
        timespec deadline = monotonic_now();
        deadline.tv_sec += ms / 1000;
        deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        // clock_nanosleep returns its error number directly and leaves errno alone.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) { }
    }

    // Checks nothing: where the counter is disabled for the process, this instruction raises
    // SIGSEGV.
    std::uint64_t ReadCounter() override { return __rdtsc(); }
};

// Not owned: a system put here must stay alive until it is replaced. Null selects the real one.
System* g_current = nullptr;

} // namespace

const char* counter_unavailable()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(d & kCpuidTsc))
        return "This processor has no time-stamp counter, so its clock rate cannot be measured";
    int mode = 0;
    // If prctl itself fails, the counter counts as available.
    if (prctl(PR_GET_TSC, &mode, 0, 0, 0) == 0 && mode == PR_TSC_SIGSEGV)
        return "The processor's time-stamp counter is disabled for this process, so its clock rate cannot be "
               "measured";
    return nullptr;
}

timespec monotonic_now()
{
    timespec now {};
    syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
    return now;
}

std::int64_t monotonic_ms()
{
    timespec now = monotonic_now();
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

System& linux_system()
{
    // Created on the first call and shared by all later ones.
    static LinuxSystem system;
    return system;
}

System& current() { return g_current ? *g_current : linux_system(); }

void set_current(System* system) { g_current = system; }

} // namespace sys
