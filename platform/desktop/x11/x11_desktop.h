#pragma once

// The X11 desktop: the real window system behind the desktop interface, on Xlib with XShape, XRandR
// and MIT-SHM. Xlib stays inside this folder; callers see only the interface.

#include "platform/desktop/desktop.h"
#include "platform/system/exception.h"

#include <memory>

namespace desktop {

// The display could not be opened; the message reads "cannot open display <name>".
class DisplayError : public sys::Exception {
public:
    explicit DisplayError(std::string message);
};

// Opens the display (nullptr or empty: $DISPLAY). Throws DisplayError when there is none.
std::unique_ptr<Desktop> open_x11_desktop(const char* display_name);

// Runs when the connection to the X server is lost, just before the process ends with a message on
// standard error and exit code 1. It runs inside Xlib's I/O error handler: it must not touch the
// display and should do no more than put process state back (scheduling priorities, for instance).
void set_connection_lost_handler(void (*)());

} // namespace desktop
