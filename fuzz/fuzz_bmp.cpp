// Feeds arbitrary bytes to the BMP decoder. A DecodeError (or another of the tool's own errors) is
// the expected answer to bad data; a crash, a sanitizer report, a leak or any other exception is a
// finding. A decode that succeeds must give an image within the decoder's limits.

#include "platform/graphics/graphics.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        gfx::Image image = gfx::decode_bmp(std::span(data, size));
        if (image.empty() || image.width() < 1 || image.height() < 1 || image.width() > 16384
            || image.height() > 16384)
            std::abort();
        (void)image.pixel(image.width() - 1, image.height() - 1);
    } catch (const sys::Exception&) {
    }
    return 0;
}
