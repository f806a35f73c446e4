/*
 * Paints on a cairo surface in whole pixels. The shape methods gather rectangles into a path, set
 * the colour and fill; cairo_fill empties the path again, and drawing starts from cairo_new_path
 * so that nothing left over is painted with it. Clip and translation stay in the cairo context and
 * affect later calls until restore(). Text takes its glyph positions from Font::Impl::layout,
 * which also does the measuring.
 */
#include "platform/graphics/font_impl.h"

#include <cairo.h>

#include <cstdlib>

namespace gfx {

namespace {

void set_color(cairo_t* cr, Color c)
{
    cairo_set_source_rgba(cr, c.r() / 255.0, c.g() / 255.0, c.b() / 255.0, c.alpha / 255.0);
}

void add_rect(cairo_t* cr, Rect r)
{
    // frame_rect and bevel ask for sides of height r.height - 2, which is 0 for a rectangle two
    // pixels high, so an empty one must add nothing.
    if (!r.empty())
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
}

} // namespace

Canvas::Canvas(cairo_surface_t* target)
    : m_cr(cairo_create(target))
{
    // cairo_create reports failure through the context's status, not a null pointer. The
    // destructor does not run when a constructor throws, so the context is destroyed here.
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_status(m_cr));
        cairo_destroy(m_cr);
        throw GraphicsError("cairo_create failed: " + why);
    }
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
}

Canvas::~Canvas()
{
    // Drawing may still be pending in cairo; the flush completes it before anyone reads the
    // surface's pixels directly.
    if (cairo_surface_t* target = cairo_get_target(m_cr))
        cairo_surface_flush(target);
    cairo_destroy(m_cr);
}

void Canvas::save()
{
    cairo_save(m_cr);
}
void Canvas::restore()
{
    cairo_restore(m_cr);
}

void Canvas::clip(Rect r)
{
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    // cairo_clip intersects with the clip in force, so it can only shrink the area; a save()
    // before and a restore() after bring the old one back.
    cairo_clip(m_cr);
}

void Canvas::translate(Point d)
{
    cairo_translate(m_cr, d.x, d.y);
}

void Canvas::fill_rect(Rect r, Color c)
{
    if (r.empty())
        return;
    cairo_new_path(m_cr);
    add_rect(m_cr, r);
    set_color(m_cr, c);
    cairo_fill(m_cr);
}

void Canvas::frame_rect(Rect r, Color c)
{
    if (r.empty())
        return;
    cairo_new_path(m_cr);
    add_rect(m_cr, { r.x, r.y, r.width, 1 });
    if (r.height > 1)
        add_rect(m_cr, { r.x, r.bottom() - 1, r.width, 1 });
    // The sides leave out the corner rows. A frame 5 wide and 4 high at (0, 0) has its rows at y 0
    // and 3 and its sides at y 1 to 2.
    add_rect(m_cr, { r.x, r.y + 1, 1, r.height - 2 });
    if (r.width > 1)
        add_rect(m_cr, { r.right() - 1, r.y + 1, 1, r.height - 2 });
    set_color(m_cr, c);
    cairo_fill(m_cr);
}

void Canvas::line(Point from, Point to, Color c)
{
    cairo_new_path(m_cr);
    if (from.x == to.x || from.y == to.y) {
        int x = std::min(from.x, to.x), y = std::min(from.y, to.y);
        // Both end points are painted, hence the + 1: (2, 5) to (6, 5) gives a 5 x 1 rectangle,
        // and two equal points give one pixel.
        add_rect(m_cr, { x, y, std::abs(to.x - from.x) + 1, std::abs(to.y - from.y) + 1 });
    } else {
        // Bresenham: one pixel per step along the longer axis.
        int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
        int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
        int error = dx + dy;
        for (Point p = from;;) {
            add_rect(m_cr, { p.x, p.y, 1, 1 });
            if (p == to)
                break;
            // Both tests use this one value, so a step can move diagonally. From (0, 0) to (3, 1)
            // the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
            int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                p.x += sx;
            }
            if (twice <= dx) {
                error += dx;
                p.y += sy;
            }
        }
    }
    set_color(m_cr, c);
    cairo_fill(m_cr);
}

void Canvas::bevel(Rect r, Color light, Color dark)
{
    if (r.empty())
        return;
    cairo_new_path(m_cr);
    add_rect(m_cr, { r.x, r.y, r.width - 1, 1 });
    add_rect(m_cr, { r.x, r.y + 1, 1, r.height - 2 });
    set_color(m_cr, light);
    cairo_fill(m_cr);
    // The dark edges own the top right and bottom left corners: the light row stops one pixel
    // short, and the dark bottom row is painted over the light column's side.
    add_rect(m_cr, { r.right() - 1, r.y, 1, r.height });
    add_rect(m_cr, { r.x, r.bottom() - 1, r.width - 1, 1 });
    set_color(m_cr, dark);
    cairo_fill(m_cr);
}

void Canvas::draw_image(const Image& image, Point at)
{
    draw_image(image, { 0, 0, image.width(), image.height() }, at);
}

void Canvas::draw_image(const Image& image, Rect source, Point at)
{
    if (image.empty() || source.empty())
        return;
    cairo_new_path(m_cr);
    // Places the image so that the source corner lands on `at`: with source (16, 0) and `at` (100,
    // 20) the image's origin goes to (84, 20).
    cairo_set_source_surface(m_cr, image.surface(), at.x - source.x, at.y - source.y);
    cairo_rectangle(m_cr, at.x, at.y, source.width, source.height);
    cairo_fill(m_cr);
}

void Canvas::draw_image_scaled(const Image& image, Rect target)
{
    if (image.empty() || target.empty())
        return;
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, target.x, target.y, target.width, target.height);
    cairo_clip(m_cr);
    cairo_translate(m_cr, target.x, target.y);
    cairo_scale(m_cr, static_cast<double>(target.width) / image.width(),
        static_cast<double>(target.height) / image.height());
    cairo_set_source_surface(m_cr, image.surface(), 0, 0);
    // The filter belongs to the pattern that cairo_set_source_surface has just made, so it must be
    // set after that call. Nearest keeps the source colours unblended.
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

void Canvas::draw_image_keyed(const Image& image, Rect source, Point at, Color transparent)
{
    Rect part = source.intersected({ 0, 0, image.width(), image.height() });
    if (part.empty())
        return;
    Image keyed = image.sub_image(part);
    // An opaque pixel is stored as it is, so the key compares with the raw premultiplied word.
    std::uint32_t key = 0xFF000000 | transparent.rgb;
    cairo_surface_t* s = keyed.surface();
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < part.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < part.width; ++x)
            if (row[x] == key)
                row[x] = 0;
    }
    // The pixels were changed behind cairo's back; it has to be told before it draws from the
    // surface.
    cairo_surface_mark_dirty(s);
    // Makes up for what was cut off at the left or top: a source starting at x -2 is drawn two
    // pixels further right.
    draw_image(keyed, at + Point { part.x - source.x, part.y - source.y });
}

void Canvas::text(const Font& font, Point top_left, std::string_view line, Color c)
{
    const Font::Impl& f = Font::Impl::of(font);
    // Laid out before cairo_save, so an exception from layout leaves the saved states balanced.
    Font::Impl::Run run = f.layout(line);
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    // Glyphs sit on the baseline, so y 0 moves down from the line's top by the ascent.
    cairo_translate(m_cr, top_left.x, top_left.y + f.ascent);
    set_color(m_cr, c);
    cairo_set_scaled_font(m_cr, f.scaled.get());
    int count = static_cast<int>(run.glyphs.size());
    cairo_show_glyphs(m_cr, run.glyphs.data(), count);
    if (f.synthetic_bold) {
        cairo_translate(m_cr, 1, 0);
        cairo_show_glyphs(m_cr, run.glyphs.data(), count);
        // Undoes the shift of the second, thickening pass, so that the underline and strike-out
        // start at the text's left edge.
        cairo_translate(m_cr, -1, 0);
    }
    if (f.desc.style & kUnderline)
        add_rect(m_cr, { 0, 1, run.width, 1 });
    if (f.desc.style & kStrikeOut)
        add_rect(m_cr, { 0, -f.ascent / 3, run.width, 1 });
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void Canvas::text_in(const Font& font, Rect r, std::string_view line, Color c, Align align)
{
    if (r.empty())
        return;
    int width = font.measure(line).width;
    int x = align == Align::Left ? r.x
        : align == Align::Right  ? r.right() - width
                                 : r.x + (r.width - width) / 2;
    cairo_save(m_cr);
    clip(r);
    text(font, { x, r.y }, line, c);
    cairo_restore(m_cr);
}

} // namespace gfx
