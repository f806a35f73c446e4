// Until the window exists, the tool prints one measurement.

#include "meter/clock_rate.h"
#include "platform/system/exception.h"

#include <cstdio>

int main()
{
    try {
        std::printf("Tickmeter: %.2f MHz\n", MeasureClockRate());
        return 0;
    } catch (const sys::Exception& e) {
        std::fprintf(stderr, "tickmeter: %s.\n", e.Message().c_str());
        return 1;
    }
}
