/*
 * Asks the X server for the backend's atoms in one XInternAtoms call and returns them in an array
 * indexed by AtomName. The tray selection's name is built at run time from the screen number.
 */
#include "platform/desktop/x11/x11_atoms.h"

#include <string>

namespace desktop::x11 {

Atoms intern_atoms(Display* display, int screen)
{
    std::string tray = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    // Must keep the order of AtomName, since a missing name would shift the atoms after it. `tray`
    // has to outlive the XInternAtoms call, which reads its c_str().
    std::array<const char*, kAtomCount> names = {
        "WM_PROTOCOLS",
        "WM_DELETE_WINDOW",
        "WM_STATE",
        "WM_CHANGE_STATE",
        "WM_CLIENT_LEADER",
        "UTF8_STRING",
        "_MOTIF_WM_HINTS",
        "_NET_WM_NAME",
        "_NET_WM_ICON",
        "_NET_WM_PID",
        "_NET_WM_STATE",
        "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_SKIP_PAGER",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_WINDOW_TYPE_POPUP_MENU",
        "_NET_WM_USER_TIME",
        "_NET_ACTIVE_WINDOW",
        "_NET_WORKAREA",
        "_NET_CURRENT_DESKTOP",
        "_NET_SUPPORTING_WM_CHECK",
        tray.c_str(),
        "MANAGER",
        "RESOURCE_MANAGER",
        "_NET_SYSTEM_TRAY_OPCODE",
        "_XEMBED",
        "_XEMBED_INFO",
    };
    Atoms atoms {};
    XInternAtoms(display, const_cast<char**>(names.data()), kAtomCount, False, atoms.data());
    return atoms;
}

} // namespace desktop::x11
