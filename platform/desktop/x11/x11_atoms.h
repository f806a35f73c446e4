#pragma once

// The atoms the backend speaks: ICCCM, EWMH, Motif hints and the tray selection. Interned in one
// round trip when the display opens.

#include <X11/Xlib.h>

#include <array>

namespace desktop::x11 {

enum AtomName {
    WM_PROTOCOLS,
    WM_DELETE_WINDOW,
    WM_STATE,
    WM_CHANGE_STATE,
    WM_CLIENT_LEADER,
    UTF8_STRING,
    MOTIF_WM_HINTS,
    NET_WM_NAME,
    NET_WM_ICON,
    NET_WM_PID,
    NET_WM_STATE,
    NET_WM_STATE_SKIP_TASKBAR,
    NET_WM_STATE_SKIP_PAGER,
    NET_WM_WINDOW_TYPE,
    NET_WM_WINDOW_TYPE_NORMAL,
    NET_WM_WINDOW_TYPE_DIALOG,
    NET_WM_WINDOW_TYPE_POPUP_MENU,
    NET_WM_USER_TIME,
    NET_ACTIVE_WINDOW,
    NET_WORKAREA,
    NET_CURRENT_DESKTOP,
    NET_SUPPORTING_WM_CHECK,
    NET_SYSTEM_TRAY_S,
    MANAGER,
    RESOURCE_MANAGER,
    NET_SYSTEM_TRAY_OPCODE,
    XEMBED,
    XEMBED_INFO,
    kAtomCount
};

using Atoms = std::array<Atom, kAtomCount>;

// The tray selection is per screen: _NET_SYSTEM_TRAY_S<screen>.
Atoms intern_atoms(Display*, int screen);

} // namespace desktop::x11
