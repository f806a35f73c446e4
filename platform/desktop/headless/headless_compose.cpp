// The headless desktop's pixels: each window's presented image, the notification area's tiles and
// the screen composed from them, bottom up, as a user would see it.

#include "platform/desktop/headless/headless_state.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace desktop {

namespace headless {

// Cairo objects keep their first error and turn later calls into no-ops, so one check after a run
// of drawing calls catches a failure in any of them.
void check_cairo(cairo_status_t status, const char* call)
{
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(
            std::string("headless desktop: ") + call + ": " + cairo_status_to_string(status));
}

Surface new_image(cairo_format_t format, Size size)
{
    Surface s(cairo_image_surface_create(format, size.width, size.height));
    // The surface is already owned here, so a throw releases it. Cairo hands back an error object
    // instead of null, which is why the status is what counts.
    check_cairo(cairo_surface_status(s.get()), "cairo_image_surface_create");
    return s;
}

void check_image(cairo_surface_t* s, const char* what)
{
    if (!s)
        throw std::invalid_argument(std::string("headless desktop: ") + what + ": no image");
    check_cairo(cairo_surface_status(s), what);
    if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
        throw std::invalid_argument(std::string("headless desktop: ") + what + ": not an image surface");
    // Both accepted formats store a pixel in four bytes; read_pixel relies on that for its
    // offsets.
    cairo_format_t f = cairo_image_surface_get_format(s);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24)
        throw std::invalid_argument(
            std::string("headless desktop: ") + what + ": not ARGB32 or RGB24 pixels");
}

namespace {

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Context new_context(cairo_surface_t* target)
{
    Context cr(cairo_create(target));
    check_cairo(cairo_status(cr.get()), "cairo_create");
    return cr;
}

void set_colour(cairo_t* cr, std::uint32_t rgb)
{
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

void fill(cairo_t* cr, const Rect& r, std::uint32_t rgb)
{
    // This replaces the context's source, so callers set an image source after filling, not
    // before.
    set_colour(cr, rgb);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
}

// The pixel of an image surface as 0xRRGGBB; what is not opaque shows as stored (premultiplied), as a
// window without a compositor does.
std::uint32_t read_pixel(cairo_surface_t* s, Point p)
{
    // Drawing still pending in cairo has to reach memory before the bytes are read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t v;
    // The caller guarantees that p is inside. Rows lie stride bytes apart: with a stride of 64,
    // pixel (3, 2) is at 2 * 64 + 3 * 4 = 140.
    std::memcpy(&v, data + static_cast<std::ptrdiff_t>(p.y) * stride + static_cast<std::ptrdiff_t>(p.x) * 4,
        sizeof v);
    // Drops the alpha byte of ARGB32, or the undefined top byte of RGB24.
    return v & 0xffffff;
}

bool inside(cairo_surface_t* s, Point p)
{
    return p.x >= 0 && p.y >= 0 && p.x < cairo_image_surface_get_width(s)
        && p.y < cairo_image_surface_get_height(s);
}

} // namespace

Surface tray_tile(cairo_surface_t* icon)
{
    check_image(icon, "tray icon");
    Surface tile = new_image(CAIRO_FORMAT_RGB24, { kTrayIconSize, kTrayIconSize });
    Context cr = new_context(tile.get());
    // The tile is opaque, so transparent parts of the icon show the taskbar colour.
    fill(cr.get(), { 0, 0, kTrayIconSize, kTrayIconSize }, kTaskbarColour);
    int w = cairo_image_surface_get_width(icon), h = cairo_image_surface_get_height(icon);
    // An icon without pixels leaves a plain tile and never reaches the divisions.
    if (w > 0 && h > 0) {
        // The scale must precede the source, because cairo fixes a source to the coordinates in
        // force when it is set. Each axis has its own factor, so an icon that is not square is
        // stretched to fill the tile.
        cairo_scale(cr.get(), static_cast<double>(kTrayIconSize) / w, static_cast<double>(kTrayIconSize) / h);
        cairo_set_source_surface(cr.get(), icon, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
        cairo_paint(cr.get());
    }
    check_cairo(cairo_status(cr.get()), "drawing the tray icon");
    return tile;
}

} // namespace headless

bool HeadlessDesktop::State::move_window(headless::WindowRecord& w, Rect r)
{
    // A pure move keeps the image; the result tells the caller whether the contents were replaced.
    if (r.size() == w.info.bounds.size()) {
        w.info.bounds = r;
        return false;
    }
    // A new size loses the old contents, as a window without backing store does; the expose that
    // follows asks for all of it. The image comes first, so a failure changes nothing.
    w.image = headless::new_image(CAIRO_FORMAT_ARGB32, r.size());
    w.info.bounds = r;
    return true;
}

void HeadlessDesktop::present(WindowId id, cairo_surface_t* image, Rect r)
{
    headless::WindowRecord& w = m->get(id);
    headless::check_image(image, "present");
    Size size { cairo_image_surface_get_width(image), cairo_image_surface_get_height(image) };
    if (size != w.info.bounds.size())
        throw std::invalid_argument("headless desktop: present: a " + std::to_string(size.width) + "x"
            + std::to_string(size.height) + " image for window " + std::to_string(id) + " of "
            + std::to_string(w.info.bounds.width) + "x" + std::to_string(w.info.bounds.height));
    // Clips to the window: {-5, 0, 20, 10} on a 100 x 50 image becomes {0, 0, 15, 10}.
    r = r.intersected({ 0, 0, size.width, size.height });
    // Counts requests that turn out empty too, but not those refused by the checks above.
    ++m->presents;
    if (r.empty())
        return;
    headless::Context cr = headless::new_context(w.image.get());
    // Replaces the old pixels, alpha included; the default operator would blend translucent ones
    // with what was presented before.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), image, 0, 0);
    cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
    cairo_fill(cr.get());
    headless::check_cairo(cairo_status(cr.get()), "present");
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* HeadlessDesktop::compose() const
{
    const Rect root = m->root();
    headless::Surface screen = headless::new_image(CAIRO_FORMAT_RGB24, root.size());
    headless::Context cr = headless::new_context(screen.get());
    headless::fill(cr.get(), root, kDesktopColour);
    headless::fill(cr.get(), m->taskbar_rect(), kTaskbarColour);
    for (const headless::TrayRecord& t : m->tray) {
        cairo_set_source_surface(cr.get(), t.tile.get(), t.info.bounds.x, t.info.bounds.y);
        cairo_paint(cr.get());
    }
    // Copies stored colours without blending, so the result agrees with what read_pixel returns
    // for a translucent window.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    for (WindowId id : m->stacking) {
        if (!m->viewable(id))
            continue;
        const headless::WindowRecord& w = m->get(id);
        // A clip can only shrink, so without the save and restore each window would also be
        // confined to the shapes of those before it.
        cairo_save(cr.get());
        // The rectangles gather in one path and clip as their union; if there are none, nothing of
        // the window is drawn.
        for (const Rect& r : m->shape_on_screen(w))
            cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
        cairo_clip(cr.get());
        cairo_set_source_surface(cr.get(), w.image.get(), w.info.bounds.x, w.info.bounds.y);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
    }
    headless::check_cairo(cairo_status(cr.get()), "compose");
    cairo_surface_flush(screen.get());
    return screen.release();
}

// Finds the pixel without composing the screen, searching in the reverse of compose()'s drawing
// order: windows, tray tiles, taskbar, desktop.
std::uint32_t HeadlessDesktop::pixel(Point p) const
{
    if (!m->root().contains(p))
        throw std::out_of_range("headless desktop: pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y)
            + ") is off the screen");
    if (WindowId id = m->topmost_at(p))
        return window_pixel(id, p - m->get(id).info.bounds.origin());
    for (const headless::TrayRecord& t : m->tray) {
        if (t.info.bounds.contains(p))
            return headless::read_pixel(t.tile.get(), p - t.info.bounds.origin());
    }
    return m->taskbar_rect().contains(p) ? kTaskbarColour : kDesktopColour;
}

// Takes a position relative to the window and reads its own image, whether or not the window is
// shown, covered or shaped there.
std::uint32_t HeadlessDesktop::window_pixel(WindowId id, Point p) const
{
    cairo_surface_t* image = m->get(id).image.get();
    if (!headless::inside(image, p))
        throw std::out_of_range("headless desktop: pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y)
            + ") is outside window " + std::to_string(id));
    return headless::read_pixel(image, p);
}

void HeadlessDesktop::save_png(const std::string& path) const
{
    // Takes over the surface from compose(), so it is freed even when writing fails.
    headless::Surface screen(compose());
    headless::check_cairo(
        cairo_surface_write_to_png(screen.get(), path.c_str()), ("writing " + path).c_str());
}

} // namespace desktop
