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

#include <cstdio>

namespace bench {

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
