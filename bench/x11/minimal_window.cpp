// The yardstick for the start-up benchmark: the least an Xlib + cairo program does to show a
// 387 x 237 undecorated window at a given place painted in one colour. Nothing else.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdio>

// Creates the window and sets its hints before mapping, builds the picture once in client memory,
// then copies it to the window on exposure. The loop has no exit of its own, so the benchmark ends
// the process with SIGTERM.
int main()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "minimal_window: cannot open display\n");
        return 1;
    }
    // Position and colour must agree with startup.cpp, which polls the root's pixels at (200, 150)
    // and (200 + 193, 150 + 118) = (393, 268).
    const int x = 200, y = 150, width = 387, height = 237;
    int screen = DefaultScreen(d);
    XSetWindowAttributes a {};
    // Selected at creation, so the first Expose after mapping cannot be missed.
    a.event_mask = ExposureMask | StructureNotifyMask;
    Window w = XCreateWindow(d, RootWindow(d, screen), x, y, width, height, 0, DefaultDepth(d, screen),
        InputOutput, DefaultVisual(d, screen), CWEventMask, &a);
    // Xlib takes format 32 property data as longs, even where a long is 64 bits; the 5 passed
    // below counts these fields, not bytes. Flag 2 marks the decorations field as valid, and its 0
    // asks for none.
    struct {
        unsigned long flags, functions, decorations;
        long input;
        unsigned long status;
    } motif = { 2, 0, 0, 0, 0 };
    Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    XChangeProperty(d, w, hints, hints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&motif), 5);
    XSizeHints size {};
    size.flags = USPosition | USSize;
    size.x = x;
    size.y = y;
    size.width = width;
    size.height = height;
    XSetWMNormalHints(d, w, &size);
    XStoreName(d, w, "minimal");
    XMapWindow(d, w);

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0x20 / 255.0, 0x50 / 255.0, 0xc0 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Drawing must be finished before the pixels are read directly.
    cairo_surface_flush(image);
    // The XImage borrows the surface's pixels, so the surface has to stay alive as long as the
    // loop draws.
    XImage* x_image
        = XCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
            0, reinterpret_cast<char*>(cairo_image_surface_get_data(image)), width, height, 32,
            cairo_image_surface_get_stride(image));
    GC gc = XCreateGC(d, w, 0, nullptr);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        // A count above 0 means more Expose events follow; waiting for the last paints the whole
        // window once.
        if (e.type == Expose && e.xexpose.count == 0) {
            XPutImage(d, w, gc, x_image, 0, 0, 0, 0, width, height);
            XSync(d, False);
        }
    }
}
