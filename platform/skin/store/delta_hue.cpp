/*
 * Turns the hue of one pixel, one image or all images of a skin. Each shift_hue overload first
 * reduces the angle to 0..359 and skips the conversion when it is 0, so rounding cannot touch the
 * pixels; otherwise turn() converts every pixel on its own.
 */
#include "platform/skin/store/delta_hue.h"

#include <algorithm>
#include <cmath>

namespace skin {

namespace {

int normalised(int delta_hue)
{
    // The remainder of a negative number is negative or zero, hence the second step: -30 gives
    // 330, and -360 gives 0.
    return (delta_hue % 360 + 360) % 360;
}

uint32_t turn(uint32_t argb, int degrees)
{
    int r = static_cast<int>((argb >> 16) & 0xFF), g = static_cast<int>((argb >> 8) & 0xFF),
        b = static_cast<int>(argb & 0xFF);
    int high = std::max({ r, g, b }), low = std::min({ r, g, b });
    if (high == low)
        return argb; // a grey has no hue to turn
    double chroma = high - low;
    double hue;
    // Hue counts sixths of the circle. Adding 6 keeps a red-led pixel with more blue than green
    // from going negative.
    if (high == r)
        hue = std::fmod((g - b) / chroma + 6.0, 6.0);
    else if (high == g)
        hue = (b - r) / chroma + 2.0;
    else
        hue = (r - g) / chroma + 4.0;
    hue = std::fmod(hue + degrees / 60.0, 6.0);

    // Back from hue, chroma and value: the sector gives which channel is high, low and between.
    double between = chroma * (1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0));
    double channels[3] = {};
    int sector = static_cast<int>(hue);
    static constexpr int kHigh[6] = { 0, 1, 1, 2, 2, 0 };
    static constexpr int kBetween[6] = { 1, 0, 2, 1, 0, 2 };
    // Example: 0xFFFF0000 turned by 120 has hue 2, chroma 255 and between 0, so sector 2 makes
    // green high: 0xFF00FF00.
    channels[kHigh[sector]] = chroma;
    channels[kBetween[sector]] = between;
    auto channel = [&](int i) { return static_cast<uint32_t>(std::lround(channels[i] + low)); };
    return (argb & 0xFF000000u) | channel(0) << 16 | channel(1) << 8 | channel(2);
}

} // namespace

uint32_t shift_hue(uint32_t argb, int delta_hue)
{
    int degrees = normalised(delta_hue);
    return degrees == 0 ? argb : turn(argb, degrees);
}

Image shift_hue(const Image& image, int delta_hue)
{
    Image out = image;
    int degrees = normalised(delta_hue);
    if (degrees != 0)
        std::transform(out.pixels.begin(), out.pixels.end(), out.pixels.begin(),
            [degrees](uint32_t p) { return turn(p, degrees); });
    return out;
}

SkinData shift_hue(SkinData skin, int delta_hue)
{
    int degrees = normalised(delta_hue);
    if (degrees != 0) {
        for (auto& image : skin.images)
            std::transform(image.pixels.begin(), image.pixels.end(), image.pixels.begin(),
                [degrees](uint32_t p) { return turn(p, degrees); });
    }
    return skin;
}

} // namespace skin
