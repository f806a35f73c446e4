#pragma once

// One measurement of the processor's clock rate in MHz: the time-stamp counter's ticks across a
// nominal 500 ms sleep, taken at the highest scheduling priority, divided by 500000. The priorities
// found on entry are put back however the routine is left.

#include <cstdint>

namespace sys {
class System;
}

// The figure for one interval of the given number of ticks (the second reading minus the first,
// modulo 2^64).
double ClockRateFromTicks(std::uint64_t difference);

double MeasureClockRate(sys::System& system);

// Measures with the process's current system (sys::current()).
double MeasureClockRate();

// Puts back the priorities that a measurement under way saved, if one is under way, and makes its
// own restore a no-op. For a process that has to end in the middle of a measurement (its display
// connection is gone); it only makes the two priority system calls.
void RestoreMeasurementPriorities();
