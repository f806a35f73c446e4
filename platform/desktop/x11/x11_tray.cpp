// Notification-area icons: the freedesktop system tray protocol with XEmbed.
//
// Each icon is a small window of ours that the tray host (the selection owner of
// _NET_SYSTEM_TRAY_S<screen>) reparents into an embedder of the size it chooses; we draw the art
// scaled into that size over the host's own background (the window's background is ParentRelative).
// The host reports nothing itself: presses, releases and crossings come to our window, and double
// clicks are recognised here by the shared rule. The host shows no tooltip, so we map one of our own
// (override-redirect) above the icon while the pointer is on it. When the host dies its embedders
// go, our windows are reparented to the root (they are in its save-set) and we destroy them: the
// icons are gone, as the interface says. A host that appears later is only announced.

#include "platform/desktop/x11/x11_state.h"

#include <X11/Xatom.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace desktop::x11 {

namespace {

constexpr long kSystemTrayRequestDock = 0;
constexpr long kXembedVersion = 0;
constexpr long kXembedMapped = 1;
constexpr int kDefaultIconSize = 22;
constexpr std::uint32_t kFallbackGround = 0xd4d0c8; // when the host's background cannot be read
constexpr unsigned long kTooltipGround = 0xffffe1;
constexpr int kTooltipPadding = 4;

Event tray_event_of(Event::Type type, TrayIconId id)
{
    Event e;
    e.type = type;
    e.tray = id;
    return e;
}

} // namespace

// The result points into m.trays, so adding or removing an icon makes it invalid; look the icon up
// again after either.
TrayRecord* X11Desktop::find_tray(Window xid)
{
    auto it
        = std::find_if(m.trays.begin(), m.trays.end(), [xid](const TrayRecord& t) { return t.xid == xid; });
    return it == m.trays.end() ? nullptr : &*it;
}

// Returns 0 when there is no tray host. Icon ids start at 1, so 0 never names an icon, and the
// callers can take it as "not added".
TrayIconId X11Desktop::add_tray_icon(cairo_surface_t* icon, const std::string& tooltip)
{
    if (!m.tray_owner)
        return 0;
    TrayRecord t;
    t.id = m.next_tray++;
    t.tooltip = tooltip;
    // Only an ARGB32 image surface can be copied as it is. With another kind, or with none, the
    // art stays empty and draw_tray shows just the ground, but the icon still docks and reports
    // its mouse events.
    if (icon && cairo_surface_get_type(icon) == CAIRO_SURFACE_TYPE_IMAGE
        && cairo_image_surface_get_format(icon) == CAIRO_FORMAT_ARGB32) {
        cairo_surface_flush(icon);
        int width = cairo_image_surface_get_width(icon), height = cairo_image_surface_get_height(icon);
        int stride = cairo_image_surface_get_stride(icon);
        const unsigned char* data = cairo_image_surface_get_data(icon);
        if (data && width > 0 && height > 0) {
            t.art_size = { width, height };
            t.art.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            // The rows are copied one by one because cairo's stride may be larger than width * 4,
            // while t.art is packed. draw_tray relies on that packing when it gives art_size.width
            // * 4 as the stride. The copy also frees the icon from the life of the caller's
            // surface.
            for (int y = 0; y < height; ++y)
                std::memcpy(&t.art[static_cast<size_t>(y) * static_cast<size_t>(width)],
                    data + static_cast<ptrdiff_t>(y) * stride, static_cast<size_t>(width) * 4);
        }
    }

    XSetWindowAttributes a {};
    // With ParentRelative the server paints the parent's background when the window is cleared;
    // draw_tray clears the window and reads that back. X requires a window with this background to
    // have the same depth as its parent.
    a.background_pixmap = ParentRelative;
    a.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask
        | LeaveWindowMask;
    t.xid = XCreateWindow(m.display, m.root, 0, 0, kDefaultIconSize, kDefaultIconSize, 0, CopyFromParent,
        InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &a);
    t.size = { kDefaultIconSize, kDefaultIconSize };
    // Xlib takes format 32 property data as an array of long, even where long has 64 bits, so this
    // must not become an array of 32-bit integers. The second word asks the embedder to map the
    // window, which is why nothing here calls XMapWindow.
    long info[2] = { kXembedVersion, kXembedMapped };
    XChangeProperty(m.display, t.xid, m.atom(XEMBED_INFO), m.atom(XEMBED_INFO), 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(info), 2);
    XStoreName(m.display, t.xid, tooltip.c_str());

    // The dock request goes out after the window and its XEMBED_INFO exist, since the host may
    // read both as soon as it gets the message. The words are the time stamp, the opcode and the
    // window to dock.
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = m.tray_owner;
    e.xclient.message_type = m.atom(NET_SYSTEM_TRAY_OPCODE);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(m.last_time);
    e.xclient.data.l[1] = kSystemTrayRequestDock;
    e.xclient.data.l[2] = static_cast<long>(t.xid);
    XSendEvent(m.display, m.tray_owner, False, NoEventMask, &e);
    XFlush(m.display);
    m.trays.push_back(std::move(t));
    return m.trays.back().id;
}

// An unknown id is normal here: drop_tray_icons may have emptied the list while the caller still
// held its id.
void X11Desktop::remove_tray_icon(TrayIconId id)
{
    auto it = std::find_if(m.trays.begin(), m.trays.end(), [id](const TrayRecord& t) { return t.id == id; });
    if (it == m.trays.end())
        return; // the host took it away
    // This has to come before the erase: a tooltip left up would name an icon that is no longer in
    // the list, and no LeaveNotify for it would be handled any more.
    if (m.tooltip_for == id)
        hide_tooltip();
    XDestroyWindow(m.display, it->xid);
    m.trays.erase(it);
    XFlush(m.display);
}

// Empties the list without telling the sink. An id held by the program is stale afterwards, and
// remove_tray_icon ignores it.
void X11Desktop::drop_tray_icons()
{
    hide_tooltip();
    for (TrayRecord& t : m.trays)
        XDestroyWindow(m.display, t.xid);
    m.trays.clear();
    XFlush(m.display);
}

// Returns true for every event on one of our tray windows or the tooltip, even when nothing was
// done with it, so that the caller does not look for an ordinary window with that id.
bool X11Desktop::tray_event(const XEvent& e)
{
    if (m.tooltip && e.xany.window == m.tooltip) {
        // A count above zero means more Expose events of the same series follow. As the drawing
        // covers the whole window, once at the last one is enough.
        if (e.type == Expose && e.xexpose.count == 0)
            draw_tooltip();
        return true;
    }
    TrayRecord* t = find_tray(e.xany.window);
    if (!t)
        return false;
    switch (e.type) {
    case ConfigureNotify:
        // Hosts also send this for mere moves; the picture depends on the size alone, so only a
        // new size is worth the round trip in draw_tray.
        if (e.xconfigure.width != t->size.width || e.xconfigure.height != t->size.height) {
            t->size = { e.xconfigure.width, e.xconfigure.height };
            draw_tray(*t);
        }
        break;
    case Expose:
        if (e.xexpose.count == 0)
            draw_tray(*t);
        break;
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent& b = e.xbutton;
        // Stored before the button is examined, so ignored buttons also keep the time stamp fresh;
        // add_tray_icon sends it with its dock request.
        m.last_time = b.time;
        MouseButton button = b.button == Button1 ? MouseButton::Left
            : b.button == Button2                ? MouseButton::Middle
            : b.button == Button3                ? MouseButton::Right
                                                 : kNoButton;
        // Wheel steps arrive as buttons 4 and up. They end here: no event is emitted, and
        // last_left is left as it was.
        if (button == kNoButton)
            break;
        bool press = e.type == ButtonPress;
        Event out = tray_event_of(press ? Event::Type::TrayMouseDown : Event::Type::TrayMouseUp, t->id);
        out.button = button;
        out.screen_pos = { b.x_root, b.y_root };
        out.time_ms = static_cast<std::uint32_t>(b.time);
        if (press) {
            hide_tooltip();
            PressRecord& last = t->last_left;
            if (button == MouseButton::Left) {
                // Both presses must fall within the time limit and within the distance on each
                // axis. Root coordinates are compared, so a window moved by the host between the
                // presses does not distort the distance.
                bool twice = last.valid && b.time - last.time < kDoubleClickMs
                    && std::abs(b.x_root - last.pos.x) <= kDoubleClickDistance
                    && std::abs(b.y_root - last.pos.y) <= kDoubleClickDistance;
                if (twice) {
                    // The double click replaces the second TrayMouseDown; its release still comes
                    // as TrayMouseUp. Clearing the record makes a third quick press a plain one:
                    // three presses give down, double click, down.
                    out.type = Event::Type::TrayDoubleClick;
                    last = {};
                } else {
                    last = { 0, button, out.screen_pos, b.time, true };
                }
            } else {
                // Another button breaks the pair, so left, right, left gives no double click.
                last = {};
            }
        }
        m.emit(out);
        break;
    }
    case EnterNotify:
        // Grabs and ungrabs cause crossings too, with other modes, although the pointer has not
        // moved; those must not make the tooltip flicker.
        if (e.xcrossing.mode == NotifyNormal)
            show_tooltip(*t);
        break;
    case LeaveNotify:
        // The tooltip is shared by all icons. When the pointer goes from one to the next, a leave
        // for the first must not hide what already belongs to the second.
        if (e.xcrossing.mode == NotifyNormal && m.tooltip_for == t->id)
            hide_tooltip();
        break;
    default:
        break; // _XEMBED notices, map and reparent notices: nothing to do
    }
    return true;
}

// The art scaled into the size the host gives, over what the host shows behind the icon.
void X11Desktop::draw_tray(TrayRecord& t)
{
    int width = t.size.width, height = t.size.height;
    if (width <= 0 || height <= 0)
        return;
    // Every pixel starts as the fallback colour, so the art has a ground to blend over even when
    // XGetImage fails below.
    std::vector<std::uint32_t> pixels(
        static_cast<size_t>(width) * static_cast<size_t>(height), kFallbackGround);
    // Clearing removes the art drawn last time. Without it the read would return the old icon, and
    // translucent edges would grow darker with each redraw.
    XClearWindow(m.display, t.xid);
    {
        ErrorTrap trap(m.display); // not viewable yet: there is no background to read
        XImage* under = XGetImage(m.display, t.xid, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!trap.failed() && under) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    pixels[static_cast<size_t>(y * width + x)] = XGetPixel(under, x, y) & 0xffffff;
            }
        }
        if (under)
            XDestroyImage(under);
    }
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, width, height, width * 4);
    if (!t.art.empty()) {
        cairo_surface_t* art
            = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(t.art.data()),
                CAIRO_FORMAT_ARGB32, t.art_size.width, t.art_size.height, t.art_size.width * 4);
        cairo_t* cr = cairo_create(target);
        // The smaller ratio keeps the proportions and fits both sides. Art of 32x32 in a 22x24
        // window: min(0.6875, 0.75) = 0.6875 gives 22x22, placed at x 0 and y (24 - 22) / 2 = 1.
        // The floor keeps the origin on a whole pixel.
        double scale = std::min(
            static_cast<double>(width) / t.art_size.width, static_cast<double>(height) / t.art_size.height);
        cairo_translate(cr, std::floor((width - t.art_size.width * scale) / 2),
            std::floor((height - t.art_size.height * scale) / 2));
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, art, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(art);
    }
    // Cairo must finish its drawing before Xlib reads the same memory through the XImage.
    cairo_surface_flush(target);
    XImage* image = XCreateImage(m.display, m.visual, static_cast<unsigned>(m.depth), ZPixmap, 0,
        reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width), static_cast<unsigned>(height),
        32, width * 4);
    if (image) {
        XPutImage(m.display, t.xid, m.gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
        image->data = nullptr; // the vector owns the pixels
        XDestroyImage(image);
    }
    cairo_surface_destroy(target);
    XFlush(m.display);
}

void X11Desktop::show_tooltip(TrayRecord& t)
{
    if (t.tooltip.empty())
        return;
    // The window is made once and reused for every icon; hide_tooltip merely unmaps it.
    // Override-redirect keeps the window manager from placing or framing it.
    if (!m.tooltip) {
        XSetWindowAttributes a {};
        a.override_redirect = True;
        a.save_under = True;
        a.event_mask = ExposureMask;
        a.background_pixel = kTooltipGround;
        m.tooltip = XCreateWindow(m.display, m.root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
            CopyFromParent, CWOverrideRedirect | CWSaveUnder | CWEventMask | CWBackPixel, &a);
    }
    // The server's own fixed font: always there, and no font machinery in this layer.
    XFontStruct* font = XQueryFont(m.display, XGContextFromGC(m.gc));
    int text_width = font ? XTextWidth(font, t.tooltip.c_str(), static_cast<int>(t.tooltip.size()))
                          : static_cast<int>(t.tooltip.size()) * 6;
    int line = font ? font->ascent + font->descent : 13;
    m.tooltip_ascent = font ? font->ascent : 10;
    // Frees only the client's copy of the metrics. The font itself belongs to the GC and stays in
    // use for draw_tooltip, so XFreeFont would be wrong here.
    if (font)
        XFreeFontInfo(nullptr, font, 1);
    // Text 60 wide in a font of ascent 10 and descent 3 gives a window of 68x17.
    int width = text_width + 2 * kTooltipPadding;
    int height = line + kTooltipPadding;

    int x = 0, y = 0;
    Window child = 0;
    // The icon sits inside the host's embedder, so its place on the screen is not known here and
    // has to be asked for.
    XTranslateCoordinates(m.display, t.xid, m.root, 0, 0, &x, &y, &child);
    int screen_width = DisplayWidth(m.display, m.screen);
    // Centred on the icon, then kept on the screen: on a screen 1920 wide, an icon 22 wide at 1900
    // and a tooltip of 68 give 1877, clamped to 1852. The inner max keeps the upper limit from
    // falling below 0, which std::clamp does not allow.
    x = std::clamp(x + t.size.width / 2 - width / 2, 0, std::max(0, screen_width - width));
    // Above the icon with a gap of 2, or below it when there is no room: with height 17, y = 1060
    // gives 1041, while y = 0 gives 24 for an icon 22 high.
    y = y - height - 2 >= 0 ? y - height - 2 : y + t.size.height + 2;
    // Set before the window is mapped, because draw_tooltip finds its text and frame size through
    // these fields when the Expose arrives.
    m.tooltip_for = t.id;
    m.tooltip_size = { width, height };
    XStoreName(m.display, m.tooltip, t.tooltip.c_str());
    XMoveResizeWindow(
        m.display, m.tooltip, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XMapRaised(m.display, m.tooltip);
    XFlush(m.display);
}

void X11Desktop::hide_tooltip()
{
    if (!m.tooltip || !m.tooltip_for)
        return;
    m.tooltip_for = 0;
    XUnmapWindow(m.display, m.tooltip);
    XFlush(m.display);
}

void X11Desktop::draw_tooltip()
{
    // An Expose may still be queued after the tooltip was hidden. tooltip_for is then 0, which
    // matches no icon, and nothing is drawn.
    auto it = std::find_if(
        m.trays.begin(), m.trays.end(), [this](const TrayRecord& t) { return t.id == m.tooltip_for; });
    if (it == m.trays.end())
        return;
    XClearWindow(m.display, m.tooltip);
    XSetForeground(m.display, m.gc, 0x000000);
    // XDrawRectangle covers one pixel more than the given width and height, hence the - 1 to keep
    // the right and bottom edges inside the window.
    XDrawRectangle(m.display, m.tooltip, m.gc, 0, 0, static_cast<unsigned>(m.tooltip_size.width - 1),
        static_cast<unsigned>(m.tooltip_size.height - 1));
    XDrawString(m.display, m.tooltip, m.gc, kTooltipPadding, kTooltipPadding / 2 + m.tooltip_ascent,
        it->tooltip.c_str(), static_cast<int>(it->tooltip.size()));
    XFlush(m.display);
}

} // namespace desktop::x11
