#include "meter/clock_rate.h"

#include "platform/system/system.h"

#include <atomic>

namespace {

class PriorityRestorer;

// The restorer of the measurement under way, for RestoreMeasurementPriorities.
std::atomic<PriorityRestorer*> g_under_way { nullptr };

// Puts the saved priorities back, thread first, on the normal path and on an exception alike.
class PriorityRestorer {
public:
    PriorityRestorer(sys::System& system, sys::PriorityClass saved_class, sys::ThreadPriority saved_priority)
        : m_system(system)
        , m_class(saved_class)
        , m_priority(saved_priority)
    {
        g_under_way = this;
    }
    ~PriorityRestorer()
    {
        restore();
        g_under_way = nullptr;
    }
    PriorityRestorer(const PriorityRestorer&) = delete;
    PriorityRestorer& operator=(const PriorityRestorer&) = delete;

    void restore()
    {
        if (m_done.exchange(true))
            return;
        m_system.SetThreadPriority(m_priority);
        m_system.SetPriorityClass(m_class);
    }

private:
    sys::System& m_system;
    sys::PriorityClass m_class;
    sys::ThreadPriority m_priority;
    std::atomic<bool> m_done { false };
};

constexpr float kIntervalMicroseconds = 500000.0f;

} // namespace

double ClockRateFromTicks(std::uint64_t difference)
{
    // Within 2^32 ticks the low 32 bits hold the count whole. Up to 2^63 the full difference is
    // used, so a counter of 8.6 GHz and more still reads right; a larger one can only mean that the
    // counter went backwards between processors, and the low 32 bits keep the figure bounded.
    constexpr std::uint64_t kBackwards = std::uint64_t { 1 } << 63;
    std::uint64_t count = difference >= kBackwards ? static_cast<std::uint32_t>(difference) : difference;
    return static_cast<double>(count) / kIntervalMicroseconds;
}

double MeasureClockRate(sys::System& system)
{
    system.RequireCounter();
    sys::PriorityClass saved_class = system.GetPriorityClass();
    sys::ThreadPriority saved_priority = system.GetThreadPriority();
    PriorityRestorer restorer(system, saved_class, saved_priority);
    system.SetPriorityClass(sys::kHighestClass);
    system.SetThreadPriority(sys::kTimeCritical);
    system.Sleep(10);
    std::uint64_t first = system.ReadCounter();
    system.Sleep(500);
    std::uint64_t difference = system.ReadCounter() - first;
    restorer.restore();
    return ClockRateFromTicks(difference);
}

double MeasureClockRate() { return MeasureClockRate(sys::current()); }

void RestoreMeasurementPriorities()
{
    if (PriorityRestorer* restorer = g_under_way.load())
        restorer->restore();
}
