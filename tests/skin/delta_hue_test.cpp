// DeltaHue: 0 leaves the skin as it is; other values turn the hue of every pixel, alpha kept.

#include "platform/skin/store/delta_hue.h"
#include "tests/skin/store_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DeltaHue, KnownShifts)
{
    struct Case {
        uint32_t argb;
        int delta;
        uint32_t expected;
    };
    const Case cases[] = {
        { 0xFFFF0000, 120, 0xFF00FF00 }, // red to green
        { 0xFFFF0000, 240, 0xFF0000FF }, // red to blue
        { 0xFFFF0000, -120, 0xFF0000FF },
        { 0xFF00FF00, 120, 0xFF0000FF },
        { 0xFFFF0000, 60, 0xFFFFFF00 }, // red to yellow
        { 0xFFFF0000, 360, 0xFFFF0000 }, // a whole turn
        { 0xFFFF0000, 480, 0xFF00FF00 },
        { 0x80FF0000, 120, 0x8000FF00 }, // alpha kept
        { 0x00FF0000, 120, 0x0000FF00 },
        { 0xFF808080, 90, 0xFF808080 }, // greys have no hue
        { 0xFF3169C5, 180, 0xFFC58D31 }, // the menu highlight's blue to its complement
        { 0xFF0055E5, 0, 0xFF0055E5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(skin::shift_hue(c.argb, c.delta), c.expected)
            << std::hex << c.argb << " by " << std::dec << c.delta;
}

TEST(DeltaHue, ZeroLeavesTheSkinAsItIsAndATurnComesBack)
{
    skintest::Bytes store = skintest::generated_store();
    const skin::SkinData skin = skin::read_store(store);
    const skin::SkinData unchanged = skin::shift_hue(skin, 0);
    ASSERT_EQ(unchanged.images.size(), skin.images.size());
    for (size_t i = 0; i < skin.images.size(); ++i)
        EXPECT_EQ(unchanged.images[i].pixels, skin.images[i].pixels) << skin.images[i].name;

    // Turning by d and back by -d gives each pixel back to within rounding, alpha exactly.
    const skin::SkinData turned = skin::shift_hue(skin, 200);
    for (size_t i = 0; i < skin.images.size(); ++i) {
        const skin::Image back = skin::shift_hue(turned.images[i], -200);
        EXPECT_EQ(back.name, skin.images[i].name);
        for (size_t p = 0; p < back.pixels.size(); ++p) {
            uint32_t a = back.pixels[p], b = skin.images[i].pixels[p];
            ASSERT_EQ(a >> 24, b >> 24);
            for (int shift = 0; shift < 24; shift += 8)
                ASSERT_LE(
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)),
                    1)
                    << skin.images[i].name << " pixel " << p;
        }
    }
}

} // namespace
