#pragma once

// Drawing for every control: colours, images, fonts and a canvas over a cairo image surface.
//
//   colours   Color: 0xRRGGBB with an alpha byte (0xFF opaque)
//   images    Image: an owned ARGB32 surface; decoders for BMP and ICO (bounds-checked)
//   fonts     FontSpec -> Font: family, pixel height, style, resolved through a private fontconfig
//             configuration holding the tool's fonts, with a stated substitute
//   canvas    Canvas: rectangles, lines, bevels, clipping, images, text; one per paint
//
// Handles (cairo_t, surfaces, font faces, fontconfig patterns) live in RAII types; nothing here
// is freed by hand by a caller.

#include "platform/desktop/geometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

using desktop::Point;
using desktop::Rect;
using desktop::Size;

struct Color {
    std::uint32_t rgb = 0; // 0xRRGGBB
    std::uint8_t alpha = 0xFF;
    bool operator==(const Color&) const = default;
    static constexpr Color from_rgb(int r, int g, int b)
    {
        return { static_cast<std::uint32_t>((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF)), 0xFF };
    }
    int r() const { return static_cast<int>(rgb >> 16 & 0xFF); }
    int g() const { return static_cast<int>(rgb >> 8 & 0xFF); }
    int b() const { return static_cast<int>(rgb & 0xFF); }
};

// An owned ARGB32 image (premultiplied, as cairo keeps it).
class Image {
public:
    Image() = default;
    Image(int width, int height); // transparent
    explicit Image(cairo_surface_t* adopted);
    ~Image();
    Image(Image&&) noexcept;
    Image& operator=(Image&&) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool empty() const { return m_surface == nullptr; }
    int width() const;
    int height() const;
    cairo_surface_t* surface() const { return m_surface; }
    std::uint32_t pixel(int x, int y) const; // unpremultiplied 0xAARRGGBB
    void set_pixel(int x, int y, std::uint32_t argb);
    Image copy() const;
    Image sub_image(Rect) const;

private:
    cairo_surface_t* m_surface = nullptr;
};

// Decoders. Each checks every size and offset against its input and throws gfx::DecodeError
// (a sys::Exception) on malformed data; none reads outside its input.
// BMP: a bitmap file ("BM" header) of 4, 8, 16 (5-5-5) or 24 bits per pixel, rows bottom-up.
Image decode_bmp(std::span<const std::uint8_t>);
// ICO: an icon file; the first image (its own BMP form with AND mask), transparency applied.
Image decode_ico(std::span<const std::uint8_t>);

enum FontStyle : unsigned { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

struct FontSpec {
    std::string family = "MS Sans Serif";
    int height = 11; // pixels, the cell height's em size as the form stores it (-11 means 11)
    unsigned style = 0;
    bool operator==(const FontSpec&) const = default;
};

struct TextExtent {
    int width = 0;
    int height = 0; // the line height
};

// A font resolved to a face; cheap to copy (shared).
class Font {
public:
    static Font get(const FontSpec&);
    const FontSpec& spec() const;
    std::string face_file() const;   // the file that the face came from
    std::string face_family() const; // the family that the face resolved to
    double pixel_size() const;       // the size that cairo draws at
    int line_height() const;
    TextExtent measure(std::string_view line) const; // one line, tabs expanded
    // Wraps at word boundaries within width; returns the lines.
    std::vector<std::string> wrap(std::string_view text, int width) const;

    struct Impl;
    std::shared_ptr<const Impl> impl;
};

enum class Align { Left, Center, Right };

class Canvas {
public:
    explicit Canvas(cairo_surface_t* target); // draws into an image surface
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cairo() const { return m_cr; }

    // Clipping and origin, saved and restored in pairs.
    void save();
    void restore();
    void clip(Rect);
    void translate(Point);

    void fill_rect(Rect, Color);
    void frame_rect(Rect, Color); // a one-pixel outline inside the rectangle
    void line(Point from, Point to, Color); // one pixel wide, both ends included
    // A bevel of one pixel: light on top and left, dark on bottom and right.
    void bevel(Rect, Color light, Color dark);
    void draw_image(const Image&, Point);
    void draw_image(const Image&, Rect source, Point);
    void draw_image_scaled(const Image&, Rect target);
    // Leaves pixels of the transparent colour undrawn.
    void draw_image_keyed(const Image&, Rect source, Point, Color transparent);
    void text(const Font&, Point top_left, std::string_view line, Color);
    void text_in(const Font&, Rect, std::string_view line, Color, Align);

private:
    cairo_t* m_cr;
};

} // namespace gfx
