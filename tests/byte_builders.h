#pragma once

// Byte builders shared by the tests and the fuzz seeds: the pixel rows of a device-independent
// bitmap, and a zlib stream inflated whole.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace testbytes {

using Bytes = std::vector<std::uint8_t>;

// The rows as a bitmap stores them, each padded to four bytes, the bottom row first unless
// top_down. Pixels are given top row first: values of up to 8 bits are packed from the high bit,
// wider ones are stored little-endian.
inline Bytes dib_rows(const std::vector<std::uint32_t>& pixels, int width, int height, int bpp, bool top_down)
{
    Bytes out;
    int stride = (width * bpp + 31) / 32 * 4;
    for (int r = 0; r < height; ++r) {
        int y = top_down ? r : height - 1 - r;
        Bytes row(static_cast<std::size_t>(stride));
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = pixels[static_cast<std::size_t>(y * width + x)];
            if (bpp <= 8) {
                int bit = x * bpp;
                row[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(v << (8 - bpp - bit % 8));
            } else {
                for (int k = 0; k < bpp / 8; ++k)
                    row[static_cast<std::size_t>(x * bpp / 8 + k)] = static_cast<std::uint8_t>(v >> (8 * k));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The whole of a zlib stream inflated; std::runtime_error(failure) when it does not end properly.
inline Bytes inflate_all(const Bytes& stream, const char* failure)
{
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        throw std::runtime_error("inflateInit failed");
    Bytes out;
    std::uint8_t chunk[65536];
    zs.next_in = const_cast<Bytef*>(stream.data());
    zs.avail_in = static_cast<uInt>(stream.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw std::runtime_error(failure);
    return out;
}

} // namespace testbytes
