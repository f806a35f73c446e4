// X errors and the lost connection. Xlib's handlers are process-wide, so their state is too.
//
// There is no way to check that a window still exists before a request on it: the window manager
// or a tray host may destroy its own windows (and with them our reparented ones) at any moment.
// So errors about vanished windows are absorbed and counted; any other error is recorded and
// raised as an exception at the next pump().

#include "platform/desktop/x11/x11_state.h"

#include <X11/Xproto.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace desktop {

namespace {

std::atomic<void (*)()> g_connection_lost { nullptr };
std::atomic<unsigned> g_absorbed { 0 };

struct RecordedError {
    bool set = false;
    unsigned char error_code = 0;
    unsigned char request_code = 0;
    unsigned char minor_code = 0;
    unsigned long resource = 0;
};
RecordedError g_recorded;
int g_trap_depth = 0;
bool g_trapped = false;

void write_stderr(const char* text)
{
    ssize_t ignored = write(2, text, std::strlen(text));
    (void)ignored;
}

int on_x_error(Display*, XErrorEvent* e)
{
    if (g_trap_depth > 0) {
        g_trapped = true;
        return 0;
    }
    // Requests on a window that has gone: its owner destroyed it (a tray embedder, a frame), or we
    // did while requests for it were still in flight.
    if (e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code == BadMatch) {
        ++g_absorbed;
#ifndef NDEBUG
        std::fprintf(stderr, "x11: absorbed error %d on resource 0x%lx (request %d.%d)\n", e->error_code,
            e->resourceid, e->request_code, e->minor_code);
#endif
        return 0;
    }
    if (!g_recorded.set)
        g_recorded = { true, e->error_code, e->request_code, e->minor_code, e->resourceid };
    return 0;
}

int on_io_error(Display*)
{
    if (auto restore = g_connection_lost.load())
        restore();
    write_stderr("x11: the connection to the X server was lost\n");
    _exit(1);
}

} // namespace

void set_connection_lost_handler(void (*handler)())
{
    g_connection_lost = handler;
}

namespace x11 {

void install_error_handlers()
{
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_io_error);
}

unsigned absorbed_error_count()
{
    return g_absorbed;
}

void raise_recorded_error(Display* display)
{
    if (!g_recorded.set)
        return;
    RecordedError e = g_recorded;
    g_recorded = {};
    char text[128] = {};
    XGetErrorText(display, e.error_code, text, sizeof text);
    throw sys::Exception("X error: " + std::string(text) + " (request " + std::to_string(e.request_code) + "."
        + std::to_string(e.minor_code) + ", resource " + std::to_string(e.resource) + ")");
}

ErrorTrap::ErrorTrap(Display* display)
    : m_display(display)
{
    XSync(m_display, False);
    if (g_trap_depth++ == 0)
        g_trapped = false;
}

ErrorTrap::~ErrorTrap()
{
    if (!m_synced)
        XSync(m_display, False);
    --g_trap_depth;
}

bool ErrorTrap::failed()
{
    XSync(m_display, False);
    m_synced = true;
    return g_trapped;
}

} // namespace x11
} // namespace desktop
