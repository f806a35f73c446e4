#pragma once

// Start-up runs for the benchmarks that compare a program with the minimal Xlib + cairo one on a
// private X session: spawning a program on the session's display, and timing it from exec to its
// first frame on the screen, with its peak resident memory.

#include "bench/figure.h"
#include "tests/e2e/x_session.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace bench {

struct StartupRun {
    double startup_ms = -1; // -1: no frame within 10 s
    double max_rss_kb = 0;
};

// Starts path with args on display, its standard output discarded; -1 when it cannot be started.
inline pid_t spawn(const std::string& path, const std::vector<std::string>& args, const std::string& display)
{
    std::vector<std::string> env_strings { "DISPLAY=" + display };
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env_strings.push_back(*e);
    }
    std::vector<char*> argv { const_cast<char*>(path.c_str()) }, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env_strings)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Starts the program, polls painted() without pause (each look is a round trip to the server,
// bounded to 10 s in all), ends the program with SIGTERM and reaps it, then waits until gone() so
// that the next run starts on a screen without its window.
template <class Painted, class Gone>
StartupRun time_first_frame(xtest::XSession& session, const std::string& path,
    const std::vector<std::string>& args, Painted painted, Gone gone)
{
    StartupRun run;
    double start = now_us();
    pid_t pid = spawn(path, args, session.display_name());
    if (pid < 0)
        return run;
    while (now_us() - start < 10e6) {
        if (painted()) {
            run.startup_ms = (now_us() - start) / 1e3;
            break;
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.max_rss_kb = static_cast<double>(usage.ru_maxrss);
    session.wait_until(gone, 5000);
    return run;
}

} // namespace bench
