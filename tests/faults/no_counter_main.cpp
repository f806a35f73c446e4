// The program with the processor's time-stamp counter disabled for its process: a read of the
// counter raises SIGSEGV instead of returning. The counter is disabled once the process runs, not by
// a launcher before exec: the dynamic loader reads it while it starts a program.

#include "app/tickmeter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>

int main()
{
    if (prctl(PR_SET_TSC, PR_TSC_SIGSEGV, 0, 0, 0) != 0) {
        std::fprintf(stderr, "prctl(PR_SET_TSC): %s\n", std::strerror(errno));
        return 2;
    }
    return TickmeterMain();
}
