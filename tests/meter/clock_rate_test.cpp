/*
 * Checks how MeasureClockRate turns two readings of a tick counter into megahertz, and how it
 * raises and restores priorities around them. Each test gives it a fresh ScriptedSystem, which
 * supplies the readings, holds the priorities and records the calls made. The rate is the ticks
 * counted over a 500 ms sleep divided by 500,000. The later tests make the raise, the sleep or the
 * counter fail and check what state is left.
 */
#include "meter/clock_rate.h"
#include "platform/system/exception.h"
#include "platform/system/scripted_system.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace {

using sys::ScriptedSystem;
using Call = ScriptedSystem::Call;
using Kind = Call::Kind;

// Two counter readings taken 500 ms apart and the megahertz they must give.
struct CountCase {
    std::uint64_t first;
    std::uint64_t second;
    double expected;
};

TEST(ClockRate, CountsBecomeMegahertz)
{
    constexpr std::uint64_t k32 = std::uint64_t { 1 } << 32;
    // 500,000 ticks in half a second are 1 MHz. A growing count uses the full 64-bit difference,
    // but one that went backwards keeps its low 32 bits: from 1,000,000 to 0 gives 4,293,967,296
    // ticks, or about 8587.93 MHz.
    const CountCase cases[] = {
        { 0, 500'000, 1.0 },
        { 0, 1'000'000'000, 2000.0 },
        { 0, 3'000'000'000, 6000.0 }, // top bit of the 32-bit count set: still positive
        { 0, 4'294'967'295, 4294967295.0 / 500000.0 },
        { 7 * k32 - 1000, 7 * k32 + 499'000, 1.0 }, // across a multiple of 2^32
        { 5, 5 + k32 + 500'000, (4294967296.0 + 500000.0) / 500000.0 }, // 2^32 ticks and more: all 64 bits
        { 1'000'000, 0, static_cast<std::uint32_t>(-1'000'000) / 500000.0 }, // counter went backwards
    };
    for (const auto& c : cases) {
        ScriptedSystem system;
        // The difference is unsigned, so in the backwards case it wraps, and adding it to the
        // first reading wraps back to 0.
        system.script_count(c.second - c.first, c.first);
        EXPECT_DOUBLE_EQ(MeasureClockRate(system), c.expected) << c.first << " -> " << c.second;
    }
    EXPECT_NEAR(ClockRateFromTicks(4'294'967'295), 8589.93459, 0.000005);
    // Exact equality asks for a single division; multiplying by a rounded 0.000002 could differ in
    // the last bit.
    EXPECT_EQ(ClockRateFromTicks(4'294'967'295), 4294967295.0 / 500000.0);
}

TEST(ClockRate, MakesItsCallsInOrderAndPutsPrioritiesBackAsFound)
{
    ScriptedSystem system;
    // Neither starting value is a default, so code that restored fixed normal priorities would
    // fail here.
    system.priority_class = { 7 };                 // below normal
    system.thread_priority = { SCHED_BATCH, 0 };   // not the default policy either
    system.script_count(1'000'000'000);
    double rate = MeasureClockRate(system);

    EXPECT_EQ(rate, 2000.0);
    // Both old priorities are read before either is changed, and they go back in reverse order.
    // The 10 ms sleep ends before the first reading, so it adds nothing to the count.
    const std::vector<Call> expected = {
        { Kind::RequireCounter },
        { Kind::GetPriorityClass },
        { Kind::GetThreadPriority },
        { Kind::SetPriorityClass, sys::kHighestClass.nice },
        { Kind::SetThreadPriority, sys::kTimeCritical.policy, sys::kTimeCritical.rt_priority },
        { Kind::Sleep, 10 },
        { Kind::ReadCounter },
        { Kind::Sleep, 500 },
        { Kind::ReadCounter },
        { Kind::SetThreadPriority, SCHED_BATCH, 0 },
        { Kind::SetPriorityClass, 7 },
    };
    EXPECT_EQ(system.calls, expected);
    EXPECT_EQ(system.priority_class, (sys::PriorityClass { 7 }));
    EXPECT_EQ(system.thread_priority, (sys::ThreadPriority { SCHED_BATCH, 0 }));
}

TEST(ClockRate, RaisesBeforeBothSleepsAndKeepsTheRaiseThroughThem)
{
    ScriptedSystem system;
    std::vector<sys::ThreadPriority> during;
    system.on_sleep = [&](unsigned) { during.push_back(system.thread_priority); };
    MeasureClockRate(system);
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0], sys::kTimeCritical);
    EXPECT_EQ(during[1], sys::kTimeCritical);
}

TEST(ClockRate, RefusedOrLoweredRaiseStillMeasures)
{
    for (bool refuse : { true, false }) {
        ScriptedSystem system;
        system.priority_class = { 0 };
        // The granted values stand in for the requested ones: first no raise at all, then a
        // smaller one.
        system.class_granted = refuse ? sys::PriorityClass { 0 } : sys::PriorityClass { -10 };
        system.thread_granted = refuse ? sys::ThreadPriority { SCHED_OTHER, 0 } : sys::ThreadPriority { SCHED_RR, 5 };
        system.script_count(1'500'000'000);
        EXPECT_EQ(MeasureClockRate(system), 3000.0);
        EXPECT_EQ(system.priority_class, (sys::PriorityClass { 0 }));
        EXPECT_EQ(system.thread_priority, (sys::ThreadPriority { SCHED_OTHER, 0 }));
    }
}

TEST(ClockRate, PrioritiesComeBackWhenTheReadFails)
{
    ScriptedSystem system;
    system.priority_class = { 3 };
    system.on_sleep = [](unsigned ms) {
        // The 10 ms sleep passes, so the exception comes after the raise and the first reading.
        if (ms == 500)
            throw sys::Exception("counter read faulted");
    };
    EXPECT_THROW(MeasureClockRate(system), sys::Exception);
    EXPECT_EQ(system.priority_class, (sys::PriorityClass { 3 }));
    EXPECT_EQ(system.thread_priority, (sys::ThreadPriority {}));
    EXPECT_EQ(system.calls.back(), (Call { Kind::SetPriorityClass, 3 }));
}

TEST(ClockRate, UnreadableCounterRaisesBeforeAnythingChanges)
{
    ScriptedSystem system;
    system.counter_error = "no counter";
    EXPECT_THROW(MeasureClockRate(system), sys::Exception);
    // The counter is checked first, so on failure there is no priority to put back.
    EXPECT_EQ(system.calls, (std::vector<Call> { { Kind::RequireCounter } }));
}

} // namespace
