#pragma once

// Drawing for every control: colours, images, fonts and a canvas over a cairo image surface.
//
//   colours   Color: 0xRRGGBB with an alpha byte (0xFF opaque)
//   images    Image: an owned ARGB32 surface; decoders for BMP and ICO (bounds-checked)
//   fonts     FontDesc -> Font: family, pixel height, style, resolved among the tool's own fonts
//             (any other family through a private fontconfig configuration), with a stated
//             substitute; each font file is opened once
//   canvas    Canvas: rectangles, lines, bevels, clipping, images, text; one per paint
//
// Handles (cairo_t, surfaces, font faces, fontconfig patterns) live in RAII types; nothing here
// is freed by hand by a caller.
//
// Drawing is pixel-exact: the canvas draws with anti-aliasing off, so a rectangle covers whole
// pixels and text pixels are either the text colour or untouched.

#include "platform/desktop/geometry.h"
#include "platform/system/exception.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// Malformed image data: a header cut short, a size or offset past the data, an absurd dimension,
// an unsupported depth or compression.
class DecodeError : public sys::Exception {
public:
    [[gnu::noinline]] explicit DecodeError(std::string message)
        : Exception(std::move(message), __builtin_extract_return_addr(__builtin_return_address(0)))
    {
    }
};

// A drawing resource that cannot be had: a surface cairo refuses, no usable font, a pixel or
// rectangle outside its image.
class GraphicsError : public sys::Exception {
public:
    [[gnu::noinline]] explicit GraphicsError(std::string message)
        : Exception(std::move(message), __builtin_extract_return_addr(__builtin_return_address(0)))
    {
    }
};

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

// An owned ARGB32 image (premultiplied, as cairo keeps it). pixel() and set_pixel() take and give
// unpremultiplied 0xAARRGGBB and throw GraphicsError outside the image.
class Image {
public:
    Image() = default;
    Image(int width, int height); // transparent
    explicit Image(cairo_surface_t* adopted); // takes the reference; must be an ARGB32 image surface
    // From unpremultiplied 0xAARRGGBB pixels, rows top-down; argb.size() must be width * height.
    static Image from_argb(int width, int height, std::span<const std::uint32_t> argb);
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
    Image sub_image(Rect) const; // the rectangle must lie inside the image

    // How many images hold a surface now, in the whole process (leak checks).
    static long live_surfaces();

private:
    cairo_surface_t* m_surface = nullptr;
};

// Decoders. Each checks every size and offset against its input and throws gfx::DecodeError
// (a sys::Exception) on malformed data; none reads outside its input.
// BMP: a bitmap file ("BM" header, an info header of 40 bytes or a later, longer one) of 1, 4, 8,
// 16 (5-5-5 uncompressed, or any masks as bit fields), 24 or 32 bits per pixel, rows bottom-up or
// top-down; no run-length compression. The result is opaque, except a 32-bit image whose fourth
// bytes are not all zero: those are its alpha.
Image decode_bmp(std::span<const std::uint8_t>);
// ICO: an icon file; its first image (a bitmap of 1, 4, 8, 24 or 32 bits per pixel and its 1-bit
// AND mask), the masked pixels transparent. A 32-bit image with alpha uses that alpha instead.
// Images stored as PNG are refused with a DecodeError.
Image decode_ico(std::span<const std::uint8_t>);

enum FontStyle : unsigned { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

// Heights in pixels at 96 dots per inch, signed as the form format stores them:
//   height < 0   -height is the character height (the em: cell height minus internal leading);
//                "MS Sans Serif" -11 is the 8-point face, whose cell is 13 pixels high
//   height > 0   height is the cell height (ascent plus descent)
//   height == 0  the default, -11
//   beyond 2048 either way: refused with a GraphicsError
// Resolution, among the TrueType files of /usr/share/wine/fonts and DejaVu Sans (never the user's
// fonts; the faces of a family other than these files' own are listed by a private fontconfig
// configuration holding them):
//   - a family with bitmap strikes ("MS Sans Serif": character heights 11, 13, 16, that is cells
//     13, 16, 20) takes the strike whose character height (its ascent) or cell height is exactly
//     the one asked for;
//   - a bitmap family with no such strike is replaced by its stated substitute: "Tahoma" for
//     "MS Sans Serif", "DejaVu Sans" for any other;
//   - a scalable face ("Tahoma", "DejaVu Sans") is drawn at an em of -height pixels, or at the em
//     whose cell (the OS/2 win ascent plus descent, each rounded) is height;
//   - a family that is not there at all falls back to "DejaVu Sans".
// Bold takes the family's bold face; where there is none it is synthesised as the classic
// platform does: each glyph is drawn twice, one pixel apart, and its advance grows by one. Italic
// takes an italic face where the family has one and stays upright otherwise. Underline and
// strike-out are one-pixel lines.
// All text is drawn without anti-aliasing (bitmap strikes as they are, scalable faces hinted to
// whole pixels with their embedded strikes where they have them), as on the classic platform at
// 96 dots per inch with font smoothing off. Advances are whole pixels.
// Strings are UTF-8; a string that is not valid UTF-8 is read as Latin-1, byte by byte.
struct FontDesc {
    std::string family = "MS Sans Serif";
    int height = -11;
    unsigned style = 0;
    bool operator==(const FontDesc&) const = default;
};

struct TextExtent {
    int width = 0;
    int height = 0; // the line height
    bool operator==(const TextExtent&) const = default;
};

// A font resolved to a face; cheap to copy (shared). Fonts are cached by FontDesc for the process. A
// default-constructed Font acts as Font::get(FontDesc {}).
// Throws GraphicsError when not even the fallback face can be found.
class Font {
public:
    static Font get(const FontDesc&);
    const FontDesc& desc() const;
    std::string face_file() const; // the file that the face came from
    std::string face_family() const; // the family that the face resolved to
    double pixel_size() const; // the size that cairo draws at
    int ascent() const; // from the top of the line to the baseline
    int line_height() const; // the cell height: ascent plus descent
    // One line: the sum of the advances, tabs expanded to stops every eight widths of "x".
    TextExtent measure(std::string_view line) const;
    // Wraps at spaces within width; a line break ("\n" or "\r\n") always starts a new line. A
    // word wider than width stands alone on its line, unbroken. Spaces at a wrap are dropped.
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
    // A bevel of one pixel: light on the top row and left column, dark on the bottom row and
    // right column; the dark owns the top-right and bottom-left corners.
    void bevel(Rect, Color light, Color dark);
    // Images are drawn over what is there, with their alpha.
    void draw_image(const Image&, Point);
    void draw_image(const Image&, Rect source, Point);
    void draw_image_scaled(const Image&, Rect target); // nearest pixel
    // Leaves pixels of the transparent colour (opaque pixels of exactly that rgb) undrawn.
    void draw_image_keyed(const Image&, Rect source, Point, Color transparent);
    // top_left is the top of the text's line (the cell), not its baseline.
    void text(const Font&, Point top_left, std::string_view line, Color);
    // One line at the top of the rectangle, aligned across it and clipped to it.
    void text_in(const Font&, Rect, std::string_view line, Color, Align);

private:
    cairo_t* m_cr;
};

} // namespace gfx
