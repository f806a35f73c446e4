#pragma once

// Paints one image from its recipe's commands. The image starts fully transparent; every command
// is clipped to the image. Colours are ARGB with straight alpha; a command replaces the pixels it
// covers (no blending), so the result depends only on the commands, never on the machine.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skingen {

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

class Painter {
public:
    Painter(uint32_t width, uint32_t height);

    void rect(int x, int y, int width, int height, uint32_t colour);
    // A one-pixel outline along the rectangle's inside edge.
    void frame(int x, int y, int width, int height, uint32_t colour);
    // Each row interpolates from top to bottom, all four channels, rounded to nearest.
    void vgradient(int x, int y, int width, int height, uint32_t top, uint32_t bottom);
    // A rectangle with corners rounded to radius: a one-pixel outline, filled inside unless fill is
    // empty. Pixels outside the rounded shape keep what they had.
    void round_rect(
        int x, int y, int width, int height, int radius, uint32_t outline, std::optional<uint32_t> fill);
    // Makes the pixels of the image's corner that lie outside a circle of the radius transparent.
    void cut_corner(Corner corner, int radius);
    // Rows of characters: 'X' sets the pixel to colour, anything else leaves it.
    void glyph(int x, int y, uint32_t colour, const std::vector<std::string>& rows);

    std::vector<uint32_t> pixels() && { return std::move(m_pixels); }

private:
    void set(int x, int y, uint32_t colour);

    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
};

} // namespace skingen
