#pragma once

// The skin engine's DeltaHue: a turn of the hue of every pixel by a number of degrees (taken
// modulo 360, negative turning the other way), keeping each pixel's saturation, value and alpha.
// 0 leaves every pixel exactly as it is.

#include "platform/skin/store/store.h"

#include <cstdint>

namespace skin {

uint32_t shift_hue(uint32_t argb, int delta_hue);
Image shift_hue(const Image& image, int delta_hue);
// Every image of the skin; the objects are left as they are.
SkinData shift_hue(SkinData skin, int delta_hue);

} // namespace skin
