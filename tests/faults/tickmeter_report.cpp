// The program as it ships, reporting on its way out after a lost display: once the handler that
// the program registers has run, and just before the process ends, it writes the process's nice
// value and the thread's scheduling policy and priority to the file named by TM_REPORT_FILE, as
//   nice=<n> policy=<p> priority=<r>
// The program's call to desktop::set_connection_lost_handler is wrapped at link time
// (--wrap), so the program registers its own handler unchanged and the report runs after it.

#include "app/tickmeter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void (*g_program_handler)() = nullptr;
char g_path[4096];

void report()
{
    if (g_program_handler)
        g_program_handler();
    if (!g_path[0])
        return;
    int nice = getpriority(PRIO_PROCESS, 0);
    int policy = -1;
    sched_param param {};
    pthread_getschedparam(pthread_self(), &policy, &param);
    char line[96];
    int n = std::snprintf(
        line, sizeof line, "nice=%d policy=%d priority=%d\n", nice, policy, param.sched_priority);
    int fd = open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    ssize_t written = write(fd, line, static_cast<std::size_t>(n));
    (void)written;
    close(fd);
}

} // namespace

// desktop::set_connection_lost_handler(void (*)()), as the linker names it.
extern "C" void __real__ZN7desktop27set_connection_lost_handlerEPFvvE(void (*)());
extern "C" void __wrap__ZN7desktop27set_connection_lost_handlerEPFvvE(void (*handler)())
{
    g_program_handler = handler;
    __real__ZN7desktop27set_connection_lost_handlerEPFvvE(handler ? &report : nullptr);
}

int main()
{
    if (const char* path = std::getenv("TM_REPORT_FILE"))
        std::snprintf(g_path, sizeof g_path, "%s", path);
    return TickmeterMain();
}
