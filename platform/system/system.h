#pragma once

// The operating-system services that the measuring routine needs: scheduling priorities, a sleep
// that dispatches nothing, and the processor's time-stamp counter. One interface, a Linux
// implementation and a scripted double for tests; callers see no #if.
//
// The model has a process-wide priority class and a per-thread priority. On Linux the
// "class" is the process's nice value and the thread priority is the calling thread's scheduling
// policy with its real-time priority. kHighestClass and kTimeCritical ask for the highest that the
// system has; the Linux implementation grants as much of it as the process is allowed, silently.

#include <cstdint>
#include <ctime>

namespace sys {

struct PriorityClass {
    int nice = 0;
    bool operator==(const PriorityClass&) const = default;
};

struct ThreadPriority {
    int policy = 0;      // SCHED_OTHER, SCHED_FIFO, ...
    int rt_priority = 0; // sched_priority: 0 for the non-real-time policies
    bool operator==(const ThreadPriority&) const = default;
};

inline constexpr PriorityClass kHighestClass { -20 };
inline constexpr ThreadPriority kTimeCritical { 1 /* SCHED_FIFO */, 99 };

class System {
public:
    virtual ~System() = default;

    // Throws sys::Exception with a clear message when the counter cannot be read here (no
    // time-stamp counter, or the counter disabled for this process), instead of faulting.
    virtual void RequireCounter() = 0;

    virtual PriorityClass GetPriorityClass() = 0;
    virtual ThreadPriority GetThreadPriority() = 0;
    virtual void SetPriorityClass(PriorityClass) = 0;
    virtual void SetThreadPriority(ThreadPriority) = 0;

    // Suspends the thread for at least ms milliseconds; an interrupted sleep resumes toward the
    // same deadline. Nothing is dispatched meanwhile.
    virtual void Sleep(unsigned ms) = 0;

    virtual std::uint64_t ReadCounter() = 0;
};

// Why the counter cannot be read here, or nullptr when it can. Allocates nothing.
const char* counter_unavailable();

// The monotonic clock, read by a system call rather than through the vDSO: with the counter
// disabled for the process, the vDSO's clock reads fault, and the tool must go on running then.
timespec monotonic_now();
std::int64_t monotonic_ms();

// The real system of this process.
System& linux_system();

// The system that the tool measures with: linux_system() unless a test has put another in place.
System& current();
void set_current(System*); // nullptr puts the real one back

} // namespace sys
