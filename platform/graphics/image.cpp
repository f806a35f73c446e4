/*
 * Owns cairo ARGB32 surfaces and reads and writes their pixel memory directly. Colours enter and
 * leave unpremultiplied and are converted on the way, while copies between images move the stored
 * premultiplied words as they are. Since cairo does not see these direct accesses, a surface that
 * may have been drawn on is flushed before its memory is touched, and written pixels are marked
 * dirty afterwards. Constructors, destructor and move assignment together keep one process-wide
 * count of held surfaces.
 */
#include "platform/graphics/graphics.h"

#include <cairo.h>

#include <algorithm>
#include <string>
#include <utility>

namespace gfx {

namespace {

// Cairo's stride is in bytes and may exceed width * 4, so the row offset is applied to the byte
// pointer before the cast. Nothing is checked here: callers make sure that y is in range and the
// surface is not null.
std::uint32_t* row(cairo_surface_t* surface, int y)
{
    auto* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<std::uint32_t*>(
        data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

std::uint32_t premultiply(std::uint32_t argb)
{
    std::uint32_t a = argb >> 24;
    if (a == 0xFF)
        return argb;
    if (a == 0)
        return 0;
    // Adding 127 rounds to nearest: 0x80FF0000 gives (255 * 128 + 127) / 255 = 128, stored as
    // 0x80800000. Low alphas lose colour: 100 at alpha 1 is stored as 0.
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(argb >> 16 & 0xFF) << 16 | mul(argb >> 8 & 0xFF) << 8 | mul(argb & 0xFF);
}

std::uint32_t unpremultiply(std::uint32_t p)
{
    std::uint32_t a = p >> 24;
    if (a == 0xFF)
        return p;
    if (a == 0)
        return 0;
    // The clamp keeps a channel larger than its alpha, which a surface from elsewhere may hold,
    // from spilling into the neighbouring byte.
    auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | div(p >> 16 & 0xFF) << 16 | div(p >> 8 & 0xFF) << 8 | div(p & 0xFF);
}

// Goes up when a constructor takes a non-null surface and down when one is destroyed; a move only
// changes the holder and leaves it alone.
long g_live_surfaces = 0;

} // namespace

long Image::live_surfaces() { return g_live_surfaces; }

Image::Image(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        throw GraphicsError("An image of " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels cannot be made");
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_surface_status(m_surface));
        // Cairo reports failure through an error surface, not null. The destructor does not run
        // for a constructor that throws, so the surface is released here, after its status text
        // has been read.
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        throw GraphicsError("cairo_image_surface_create failed: " + why);
    }
    ++g_live_surfaces;
}

Image Image::from_argb(int width, int height, std::span<const std::uint32_t> argb)
{
    // Made first because it refuses sizes below 1, so the casts to size_t below never see a
    // negative number.
    Image out(width, height);
    if (argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw GraphicsError("from_argb: " + std::to_string(argb.size()) + " pixels for an image of "
            + std::to_string(width) + " x " + std::to_string(height));
    for (int y = 0; y < height; ++y) {
        auto source = argb.subspan(
            static_cast<std::size_t>(y) * static_cast<std::size_t>(width), static_cast<std::size_t>(width));
        std::transform(source.begin(), source.end(), row(out.m_surface, y), premultiply);
    }
    cairo_surface_mark_dirty(out.m_surface);
    return out;
}

Image::Image(cairo_surface_t* adopted)
    : m_surface(adopted)
{
    if (m_surface)
        ++g_live_surfaces;
}

Image::~Image()
{
    if (m_surface) {
        cairo_surface_destroy(m_surface);
        --g_live_surfaces;
    }
}

Image::Image(Image&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr))
{
}

Image& Image::operator=(Image&& other) noexcept
{
    // Without this test a self-move would destroy the surface and then keep the dangling pointer.
    if (this != &other) {
        if (m_surface) {
            cairo_surface_destroy(m_surface);
            --g_live_surfaces;
        }
        m_surface = std::exchange(other.m_surface, nullptr);
    }
    return *this;
}

int Image::width() const
{
    return m_surface ? cairo_image_surface_get_width(m_surface) : 0;
}

int Image::height() const
{
    return m_surface ? cairo_image_surface_get_height(m_surface) : 0;
}

std::uint32_t Image::pixel(int x, int y) const
{
    if (!Rect { 0, 0, width(), height() }.contains({ x, y }))
        throw GraphicsError(
            "Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the image");
    cairo_surface_flush(m_surface);
    return unpremultiply(row(m_surface, y)[x]);
}

void Image::set_pixel(int x, int y, std::uint32_t argb)
{
    if (!Rect { 0, 0, width(), height() }.contains({ x, y }))
        throw GraphicsError(
            "Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the image");
    cairo_surface_flush(m_surface);
    row(m_surface, y)[x] = premultiply(argb);
    cairo_surface_mark_dirty_rectangle(m_surface, x, y, 1, 1);
}

Image Image::copy() const
{
    if (empty())
        return {};
    return sub_image({ 0, 0, width(), height() });
}

Image Image::sub_image(Rect r) const
{
    Rect bounds { 0, 0, width(), height() };
    // A rectangle that sticks out is changed by the intersection, so the comparison catches it on
    // any side.
    if (r.empty() || r.intersected(bounds) != r)
        throw GraphicsError("Rectangle (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", "
            + std::to_string(r.width) + " x " + std::to_string(r.height) + ") lies outside the image");
    Image out(r.width, r.height);
    cairo_surface_flush(m_surface);
    for (int y = 0; y < r.height; ++y) {
        const std::uint32_t* from = row(m_surface, r.y + y) + r.x;
        std::copy(from, from + r.width, row(out.m_surface, y));
    }
    cairo_surface_mark_dirty(out.m_surface);
    return out;
}

} // namespace gfx
