// A small program on the desktop interface for the end-to-end tests and the start-up benchmark.
// It opens one window where it is told, paints it in one colour and prints every event it gets as
// one line on standard output. It ends on a close request for its main window or on SIGTERM/SIGINT.
//
//   x11_probe [--at X,Y] [--size W,H] [--caption TEXT] [--taskbar TITLE] [--shape] [--owned]
//             [--colour RRGGBB]
//
// --shape cuts the window's corners (3, 2 and 1 pixels on the first three rows and the last three);
// --owned also shows an owned window and a second normal window, neither with a taskbar entry.
// Lines: "monitor X,Y WxH work X,Y WxH primary|-" and "dpi N" at the start, "painted" once the
// first frame is on the screen, then one line per event.

#include "platform/desktop/x11/x11_desktop.h"

#include <cairo.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace desktop;

// This type may be written in a signal handler and read by the main loop; volatile makes the loop
// read it afresh on each pass.
volatile std::sig_atomic_t g_stop = 0;
// Null until the desktop is open. run sets it before it installs the handlers.
Desktop* g_desktop = nullptr;

// Sets the flag before waking, so the loop finds it set when its wait returns. Without the
// wake-up, a loop blocked in wait(-1) could sleep on until the next event.
void on_signal(int)
{
    g_stop = 1;
    if (g_desktop)
        g_desktop->wake();
}

// The enum value is the index, so the names must stand in the order of Event::Type. A value added
// to the enum needs its name at the same place here, or the later names shift.
const char* type_name(Event::Type t)
{
    static const char* const names[] = { "MouseMove", "MouseEnter", "MouseLeave", "MouseDown", "MouseUp",
        "MouseDoubleClick", "KeyDown", "KeyUp", "Expose", "Activate", "Deactivate", "Configure", "Iconified",
        "Restored", "CloseRequest", "WorkAreaChanged", "SettingsChanged", "SessionEnd", "TrayMouseDown",
        "TrayMouseUp", "TrayDoubleClick", "TrayHostChanged" };
    return names[static_cast<int>(t)];
}

// Indexed by the enum value as in type_name, so the order must match Key.
const char* key_name(Key k)
{
    static const char* const names[] = { "None", "Tab", "Return", "Escape", "Space", "Left", "Up", "Right",
        "Down", "Menu", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Shift",
        "Control", "Alt", "Other" };
    return names[static_cast<int>(k)];
}

// Joins the names in the fixed order of the add calls, whatever the bits' values: kShift with
// kButtonLeft gives "Shift+ButtonLeft". No known bit gives "-", so the field is never empty in the
// output.
std::string modifier_names(unsigned m)
{
    std::string out;
    auto add = [&](unsigned bit, const char* name) {
        if (m & bit)
            out += out.empty() ? name : std::string("+") + name;
    };
    add(kShift, "Shift");
    add(kControl, "Control");
    add(kAlt, "Alt");
    add(kButtonLeft, "ButtonLeft");
    add(kButtonMiddle, "ButtonMiddle");
    add(kButtonRight, "ButtonRight");
    return out.empty() ? "-" : out;
}

const char* button_name(MouseButton b)
{
    switch (b) {
    case MouseButton::Left:
        return "Left";
    case MouseButton::Middle:
        return "Middle";
    case MouseButton::Right:
        return "Right";
    default:
        return "-";
    }
}

// Succeeds only when both numbers are read: "100,50" sets 100 and 50. For "100" it returns false,
// although a has already been overwritten.
bool parse_pair(const char* text, int& a, int& b)
{
    return std::sscanf(text, "%d,%d", &a, &b) == 2;
}

// Receives the desktop's events, prints them and answers an Expose by painting. It holds a
// reference to the desktop, which must outlive it; run only reads done and leaves its loop once it
// is set.
struct Probe final : EventSink {
    Desktop& desk;
    // Filled in only after the sink is installed, because run creates the window later. paint and
    // handle compare against it to tell the main window from the others.
    WindowId main = 0;
    std::uint32_t colour = 0x2050c0;
    std::vector<WindowId> others;
    bool painted = false;
    bool done = false;

    explicit Probe(Desktop& d)
        : desk(d)
    {
    }

    void paint(WindowId w, Rect r)
    {
        // The image has the size of the whole window even when only a small part is exposed,
        // because the rectangle given to present is used both in the image and in the window.
        Rect b = desk.bounds(w);
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.width, b.height);
        cairo_t* cr = cairo_create(image);
        std::uint32_t c = w == main ? colour : 0x40a040;
        // Splits RRGGBB into fractions: 0x2050c0 gives 32/255, 80/255 and 192/255.
        cairo_set_source_rgb(cr, (c >> 16 & 0xff) / 255.0, (c >> 8 & 0xff) / 255.0, (c & 0xff) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        desk.present(w, image, r);
        cairo_surface_destroy(image);
        // Only the main window's first frame is reported, so a reader sees the line once however
        // often the window is exposed.
        if (w == main && !painted) {
            painted = true;
            // A round trip: once the server answers, it has drawn the frame.
            desk.pointer_position();
            std::printf("painted\n");
        }
    }

    void handle(const Event& e) override
    {
        // The line is put together in pieces: the common start here, then the fields for the kind
        // of event, then the line end after the switch.
        std::printf("%s window=%u", type_name(e.type), e.window);
        switch (e.type) {
        case Event::Type::MouseMove:
        case Event::Type::MouseEnter:
        case Event::Type::MouseLeave:
        case Event::Type::MouseDown:
        case Event::Type::MouseUp:
        case Event::Type::MouseDoubleClick:
            std::printf(" pos=%d,%d screen=%d,%d button=%s mods=%s", e.pos.x, e.pos.y, e.screen_pos.x,
                e.screen_pos.y, button_name(e.button), modifier_names(e.modifiers).c_str());
            break;
        case Event::Type::KeyDown:
        case Event::Type::KeyUp:
            std::printf(" key=%s mods=%s text=%s", key_name(e.key), modifier_names(e.modifiers).c_str(),
                e.text.empty() ? "-" : e.text.c_str());
            break;
        case Event::Type::Expose:
        case Event::Type::Configure:
            std::printf(" rect=%d,%d,%dx%d", e.rect.x, e.rect.y, e.rect.width, e.rect.height);
            break;
        default:
            break;
        }
        std::printf("\n");
        // Painting waits until the event's line is complete, since paint may print "painted",
        // which needs a line of its own.
        if (e.type == Event::Type::Expose)
            paint(e.window, e.rect);
        // A close request for another window is printed but does not end the program.
        if (e.type == Event::Type::CloseRequest && e.window == main)
            done = true;
        // Output to a pipe is block-buffered, so without the flush a test reading it would wait
        // for lines already printed.
        std::fflush(stdout);
    }
};

void print_monitors(Desktop& d)
{
    for (const Monitor& m : d.monitors())
        std::printf("monitor %d,%d %dx%d work %d,%d %dx%d %s\n", m.geometry.x, m.geometry.y, m.geometry.width,
            m.geometry.height, m.work_area.x, m.work_area.y, m.work_area.width, m.work_area.height,
            m.primary ? "primary" : "-");
    std::printf("dpi %d\n", d.dpi());
}

cairo_surface_t* make_icon()
{
    // A new ARGB surface is fully transparent, so the icon stays clear around the 24 by 16
    // rectangle filled below.
    cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(icon);
    cairo_set_source_rgb(cr, 0.1, 0.6, 0.2);
    cairo_rectangle(cr, 4, 8, 24, 16);
    cairo_fill(cr);
    cairo_destroy(cr);
    return icon;
}

int run(int argc, char** argv)
{
    // The default caption ends in a space and the taskbar title does not, so the two texts can be
    // told apart.
    Rect bounds { 100, 100, 387, 237 };
    std::string caption = "Probe ", taskbar = "Probe";
    bool shape = false, owned = false;
    std::uint32_t colour = 0x2050c0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Null for the last argument. An option that lacks its value, or whose pair cannot be
        // parsed, then matches no branch and ends in the error below with status 2.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--shape")
            shape = true;
        else if (a == "--owned")
            owned = true;
        else if (value && a == "--at" && parse_pair(value, bounds.x, bounds.y))
            ++i;
        else if (value && a == "--size" && parse_pair(value, bounds.width, bounds.height))
            ++i;
        else if (value && a == "--caption")
            caption = argv[++i];
        else if (value && a == "--taskbar")
            taskbar = argv[++i];
        else if (value && a == "--colour")
            colour = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 16));
        else {
            std::fprintf(stderr, "x11_probe: unknown argument %s\n", a.c_str());
            return 2;
        }
    }

    std::unique_ptr<Desktop> desk = open_x11_desktop(nullptr);
    // Must precede the signal calls, so that a handler running right after them has a desktop to
    // wake.
    g_desktop = desk.get();
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);

    Probe probe(*desk);
    probe.colour = colour;
    // Installed before any window is created, so that events from the first window on reach the
    // probe.
    desk->set_sink(&probe);
    print_monitors(*desk);
    std::fflush(stdout);

    probe.main = desk->create_window({ WindowKind::Normal, 0, bounds, caption });
    cairo_surface_t* icon = make_icon();
    desk->set_icon(probe.main, icon);
    cairo_surface_destroy(icon);
    desk->set_taskbar_entry(probe.main, taskbar);
    if (shape) {
        int w = bounds.width, h = bounds.height;
        std::vector<Rect> rects;
        // Pixels cut from each side of a row. With the default 387 by 237, rows 0 to 2 start at x
        // 3, 2 and 1 and are 381, 383 and 385 wide; the block below them is 231 high and ends at
        // row 233.
        const int cut[3] = { 3, 2, 1 };
        for (int y = 0; y < 3; ++y)
            rects.push_back({ cut[y], y, w - 2 * cut[y], 1 });
        rects.push_back({ 0, 3, w, h - 6 });
        // Reads the cuts backwards to mirror the top: row 234 loses 1 pixel on each side, row 236
        // loses 3.
        for (int y = 0; y < 3; ++y)
            rects.push_back({ cut[2 - y], h - 3 + y, w - 2 * cut[2 - y], 1 });
        desk->set_shape(probe.main, rects);
    }
    if (owned) {
        // Both extra windows are placed clear of the main one. With the defaults the second starts
        // at 507,100, 20 pixels to its right, and the owned one at 140,357, 20 pixels below.
        Rect second { bounds.x + bounds.width + 20, bounds.y, 200, 120 };
        probe.others.push_back(desk->create_window({ WindowKind::Normal, 0, second, "Probe second" }));
        Rect dialog { bounds.x + 40, bounds.y + bounds.height + 20, 200, 120 };
        probe.others.push_back(desk->create_window({ WindowKind::Owned, probe.main, dialog, "Probe owned" }));
    }
    desk->show_window(probe.main, true);
    for (WindowId w : probe.others)
        desk->show_window(w, false);

    while (!probe.done && !g_stop) {
        desk->pump();
        // The pump may just have delivered the close request. Without this second check the loop
        // would go into an unlimited wait with perhaps no further event to end it.
        if (probe.done || g_stop)
            break;
        desk->wait(-1);
    }
    // Printed only when the loop ends normally, so a reader can tell an orderly end from a
    // failure.
    std::printf("exit\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Exceptions become a message on standard error and status 1, which keeps them apart from the
    // event lines on standard output and from status 2 for bad arguments.
    try {
        return run(argc, argv);
    } catch (const sys::Exception& e) {
        std::fprintf(stderr, "x11_probe: %s\n", e.Message().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "x11_probe: %s\n", e.what());
        return 1;
    }
}
