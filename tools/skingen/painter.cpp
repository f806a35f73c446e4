/*
 * Draws rectangles, gradients, rounded boxes and character patterns into one buffer of 32-bit
 * pixels held row by row. Each drawing method reaches the buffer through set, directly or by way
 * of rect, so clipping happens in one place. Two helpers do the arithmetic in whole numbers: one
 * tests whether a pixel belongs to a rounded shape, the other mixes the gradient's colours. Later
 * calls overwrite earlier ones, so their order decides the picture.
 */
#include "tools/skingen/painter.h"

namespace skingen {

namespace {

// Whether the centre of pixel (px, py) lies inside the rectangle with rounded corners. Works in
// doubled coordinates so that pixel centres are whole numbers.
bool inside_rounded(int px, int py, int x, int y, int width, int height, int radius)
{
    if (px < x || py < y || px >= x + width || py >= y + height)
        return false;
    // How far the centre lies beyond the straight part of a side, 0 within it. For start 0, length
    // 10 and radius 3 that part runs from 6 to 14: pixel 0 gives 5 and pixel 1 gives 3. Corner
    // pixel (0, 0) then has 25 + 25 > 36 and is outside, while (1, 0) has 9 + 25 and is inside.
    auto distance = [radius](int p, int start, int length) {
        int centre = 2 * p + 1;
        int low = 2 * (start + radius), high = 2 * (start + length - radius);
        return centre < low ? low - centre : centre > high ? centre - high : 0;
    };
    long dx = distance(px, x, width), dy = distance(py, y, height);
    return dx * dx + dy * dy <= 4L * radius * radius;
}

uint32_t mix(uint32_t a, uint32_t b, int step, int steps)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        // Adding steps / 2 rounds to nearest: 0 to 255 over 4 steps gives 0, 64, 128, 191, 255. A
        // gradient of one row has steps 0 and takes the first colour instead of dividing by zero.
        int c = steps == 0 ? ca : (ca * (steps - step) + cb * step + steps / 2) / steps;
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}

} // namespace

Painter::Painter(uint32_t width, uint32_t height)
    : m_width(static_cast<int>(width))
    , m_height(static_cast<int>(height))
    , m_pixels(static_cast<size_t>(width) * height, 0)
{
}

void Painter::set(int x, int y, uint32_t colour)
{
    // The test comes before the casts, which would turn a negative coordinate into a huge index.
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = colour;
}

void Painter::rect(int x, int y, int width, int height, uint32_t colour)
{
    for (int j = y; j < y + height; ++j) {
        for (int i = x; i < x + width; ++i)
            set(i, j, colour);
    }
}

void Painter::frame(int x, int y, int width, int height, uint32_t colour)
{
    rect(x, y, width, 1, colour);
    rect(x, y + height - 1, width, 1, colour);
    rect(x, y, 1, height, colour);
    rect(x + width - 1, y, 1, height, colour);
}

void Painter::vgradient(int x, int y, int width, int height, uint32_t top, uint32_t bottom)
{
    for (int j = 0; j < height; ++j)
        rect(x, y + j, width, 1, mix(top, bottom, j, height - 1));
}

void Painter::round_rect(
    int x, int y, int width, int height, int radius, uint32_t outline, std::optional<uint32_t> fill)
{
    for (int j = y; j < y + height; ++j) {
        for (int i = x; i < x + width; ++i) {
            if (!inside_rounded(i, j, x, y, width, height, radius))
                continue;
            // Neighbours are tested against the shape, not the image, so a box reaching past the
            // image gets no outline along the image's border.
            bool edge = !inside_rounded(i - 1, j, x, y, width, height, radius)
                || !inside_rounded(i + 1, j, x, y, width, height, radius)
                || !inside_rounded(i, j - 1, x, y, width, height, radius)
                || !inside_rounded(i, j + 1, x, y, width, height, radius);
            if (edge)
                set(i, j, outline);
            else if (fill)
                set(i, j, *fill);
        }
    }
}

void Painter::cut_corner(Corner corner, int radius)
{
    bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    int x0 = left ? 0 : m_width - radius, y0 = top ? 0 : m_height - radius;
    // The circle's centre in doubled coordinates; only this corner's square is looked at, so a
    // radius wider than half the image still cuts the one corner.
    long cx = 2L * (left ? radius : m_width - radius), cy = 2L * (top ? radius : m_height - radius);
    for (int j = y0; j < y0 + radius; ++j) {
        for (int i = x0; i < x0 + radius; ++i) {
            // With radius 4 at the top left, (0, 0) gives 49 + 49 > 64 and is cleared, while (2,
            // 0) gives 9 + 49 and stays.
            long dx = 2L * i + 1 - cx, dy = 2L * j + 1 - cy;
            if (dx * dx + dy * dy > 4L * radius * radius)
                set(i, j, 0);
        }
    }
}

void Painter::glyph(int x, int y, uint32_t colour, const std::vector<std::string>& rows)
{
    for (size_t j = 0; j < rows.size(); ++j) {
        for (size_t i = 0; i < rows[j].size(); ++i) {
            if (rows[j][i] == 'X')
                set(x + static_cast<int>(i), y + static_cast<int>(j), colour);
        }
    }
}

} // namespace skingen
