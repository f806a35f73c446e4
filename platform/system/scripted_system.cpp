/*
 * Simulates the system from its public fields: each override appends to calls before it does
 * anything else, then answers from the scripted values, so even a call that throws is recorded.
 */
#include "platform/system/scripted_system.h"

#include "platform/system/exception.h"

namespace sys {

using Kind = ScriptedSystem::Call::Kind;

void ScriptedSystem::script_count(std::uint64_t ticks, std::uint64_t first)
{
    // Added behind readings already queued. script_count(500, 100) queues 100 and 600, a
    // difference of 500.
    readings.push_back(first);
    readings.push_back(first + ticks);
}

void ScriptedSystem::RequireCounter()
{
    calls.push_back({ Kind::RequireCounter });
    if (counter_error)
        throw Exception(*counter_error);
}

PriorityClass ScriptedSystem::GetPriorityClass()
{
    calls.push_back({ Kind::GetPriorityClass });
    return priority_class;
}

ThreadPriority ScriptedSystem::GetThreadPriority()
{
    calls.push_back({ Kind::GetThreadPriority });
    return thread_priority;
}

void ScriptedSystem::SetPriorityClass(PriorityClass wanted)
{
    calls.push_back({ Kind::SetPriorityClass, wanted.nice });
    // A lower nice value is a higher priority, so only a decrease counts as a raise.
    bool raise = wanted.nice < priority_class.nice;
    priority_class = raise && class_granted ? *class_granted : wanted;
}

void ScriptedSystem::SetThreadPriority(ThreadPriority wanted)
{
    calls.push_back({ Kind::SetThreadPriority, wanted.policy, wanted.rt_priority });
    // Only a request for exactly kTimeCritical counts as a raise.
    bool raise = wanted == kTimeCritical;
    thread_priority = raise && thread_granted ? *thread_granted : wanted;
}

void ScriptedSystem::Sleep(unsigned ms)
{
    calls.push_back({ Kind::Sleep, static_cast<int>(ms) });
    if (on_sleep)
        on_sleep(ms);
}

std::uint64_t ScriptedSystem::ReadCounter()
{
    calls.push_back({ Kind::ReadCounter });
    if (!readings.empty()) {
        // Remembered, so that stepping continues from the last scripted reading.
        counter = readings.front();
        readings.pop_front();
    } else {
        counter += counter_step;
    }
    return counter;
}

} // namespace sys
