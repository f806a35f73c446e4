#pragma once

// The skin that the build generates, read by an engine as a window's engine reads it, and small
// helpers for reading pixels.

#include "platform/graphics/graphics.h"
#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_paint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace skinlook {

inline std::vector<std::uint8_t> store_bytes()
{
    std::ifstream in(TM_SKIN_STORE_FILE, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline std::unique_ptr<skin::TSeSkinEngine> engine(int delta_hue = 0)
{
    static const std::vector<std::uint8_t> bytes = store_bytes();
    auto e = std::make_unique<skin::TSeSkinEngine>(nullptr);
    e->SetDeltaHue(delta_hue);
    e->SetSkinStream(bytes);
    e->ReadSkin();
    return e;
}

// 0xRRGGBB of a pixel, and whether it is (about) a colour: each channel within tolerance.
inline std::uint32_t rgb(const gfx::Image& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

inline bool near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (std::abs(d) > tolerance)
            return false;
    }
    return true;
}

inline std::uint32_t hex(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

} // namespace skinlook
