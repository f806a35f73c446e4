#pragma once

// The popup menu window and its loop, shared by every menu of the tool (a form's context menu, the
// tray menu, a frame's system menu).
//
// TrackMenu shows a list of entries at a screen point and returns once the menu has closed again:
// the chosen entry's index, or -1 when nothing was chosen. While it is open the caller waits in the
// menu's own loop: the menu window holds the desktop's input grab, so it takes all of the tool's
// mouse and keyboard input, and every other message (paints, posted calls) is handled as usual, so
// the windows behind it repaint. The menu window is a popup: it is never activated, and the window
// that was active stays so.
//
// Keys: Up and Down move the highlight over the enabled entries (wrapping, skipping separators),
// Return chooses the highlighted entry, Escape closes; no other key does anything. Mouse: the entry
// under the pointer is highlighted; releasing the left button over an enabled entry, after a press
// inside the menu, chooses it; any press outside the menu closes it. The quit message and the
// application's terminated flag close it too. When the grab cannot be had, the menu closes at once.
//
// On closing, in this order: the loop ends, the grab is released, the window is destroyed and the
// part of the tool's windows that it covered (its shadow included) is invalidated. A caller that
// runs a command for the choice posts it (PostAfterPaint), so it runs after that repaint. When the
// application cancels the windows' modes (a modal form or an error box comes up, perhaps in a loop
// nested inside the menu's), the menu closes without a choice and releases the grab and destroys
// its window there and then; its loop ends once the nested one has returned.
//
// The drop shadow is drawn without a compositor: the window reaches ShadowWidth pixels beyond the
// menu to the right and below, and those strips show a darkened copy of what the tool's own windows
// show there. Where no window of the tool lies beneath, the strips are cut from the window's shape,
// so other programs' windows and the desktop show through unshadowed.

#include "platform/desktop/geometry.h"
#include "platform/graphics/graphics.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

using desktop::Point;
using desktop::Rect;

struct MenuEntry {
    std::string caption;
    bool enabled = true;
    bool separator = false;
};

// Sizes of the menu's parts, in pixels.
struct MenuMetrics {
    int border = 3; // between the window's edge and the entries
    int item_height = 17;
    int separator_height = 9;
    int text_left = 17; // from an entry's left edge to its text
    int text_right = 17; // after the widest text
    int min_width = 0; // of the menu body
    gfx::FontDesc font { "MS Sans Serif", -11, 0 };
};

// Where the parts lie in the window's image; the body starts at (0, 0).
struct MenuLayout {
    Rect body;
    std::vector<Rect> items; // one per entry, separators included
};

struct MenuPaintInfo {
    const std::vector<MenuEntry>& entries;
    const MenuLayout& layout;
    const MenuMetrics& metrics;
    int highlight; // the highlighted entry, or -1
};

// Draws the menu body: ground, outline, entries, the highlighted entry.
using MenuPainter = std::function<void(gfx::Canvas&, const MenuPaintInfo&)>;

// The plain look, drawn in the system colours.
void PaintPlainMenu(gfx::Canvas&, const MenuPaintInfo&);

struct MenuStyle {
    MenuMetrics metrics;
    int shadow_width = 0; // 0: no shadow
    MenuPainter paint; // empty: PaintPlainMenu
};

MenuLayout LayoutMenu(const std::vector<MenuEntry>&, const MenuMetrics&);

// Where a window of this size opened at the point goes: at the point, or flipped to the left of it
// or above it where it would cross the monitor's right or bottom edge, and kept on that monitor.
Rect PlaceMenu(Point at, desktop::Size window, const Rect& monitor);

// Shows the menu and runs its loop; needs the application object.
int TrackMenu(const std::vector<MenuEntry>&, Point screen, const MenuStyle& = {});

} // namespace fw
