#pragma once

// A scripted stand-in for the real system, for tests: it records every call in order, returns
// scripted counter readings and priorities, can refuse a raise or grant a lower one, and runs a
// test's hook during a sleep (so a test can queue input "while" a measurement runs). It never
// sleeps.

#include "platform/system/system.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sys {

class ScriptedSystem final : public System {
public:
    struct Call {
        enum class Kind { RequireCounter, GetPriorityClass, GetThreadPriority, SetPriorityClass,
            SetThreadPriority, Sleep, ReadCounter };
        Kind kind;
        int a = 0; // the nice value, the policy, or the milliseconds
        int b = 0; // the real-time priority
        bool operator==(const Call&) const = default;
    };

    // State as the system holds it.
    PriorityClass priority_class {};
    ThreadPriority thread_priority {};

    // What a raise is granted instead of what was asked (a refusal: the value stays).
    std::optional<PriorityClass> class_granted;
    std::optional<ThreadPriority> thread_granted;

    // Counter readings handed out in order; when they run out, each reading adds counter_step.
    std::deque<std::uint64_t> readings;
    std::uint64_t counter = 0;
    std::uint64_t counter_step = 1'000'000'000;

    // Message of the exception that RequireCounter throws, when set.
    std::optional<std::string> counter_error;

    // Called during each sleep with its length in milliseconds.
    std::function<void(unsigned)> on_sleep;

    std::vector<Call> calls;

    // Sets readings so that the next measurement counts the given number of ticks.
    void script_count(std::uint64_t ticks, std::uint64_t first = 0);

    void RequireCounter() override;
    PriorityClass GetPriorityClass() override;
    ThreadPriority GetThreadPriority() override;
    void SetPriorityClass(PriorityClass) override;
    void SetThreadPriority(ThreadPriority) override;
    void Sleep(unsigned ms) override;
    std::uint64_t ReadCounter() override;
};

// Puts a system in place for the lifetime of a scope and the previous one back after it.
class ScopedSystem {
public:
    explicit ScopedSystem(System& system) { set_current(&system); }
    ~ScopedSystem() { set_current(nullptr); }
    ScopedSystem(const ScopedSystem&) = delete;
    ScopedSystem& operator=(const ScopedSystem&) = delete;
};

} // namespace sys
