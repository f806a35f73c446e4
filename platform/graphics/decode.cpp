// BMP and ICO decoding. Every read goes through Bytes, which checks it against the input, and
// every size is computed in 64 bits before it is compared, so no field can make a read or an
// allocation run past the data.

#include "platform/graphics/graphics.h"

#include <bit>
#include <optional>
#include <string>

namespace gfx {

namespace {

// Keeps the products small: at 32 bits per pixel the largest image has rows of 65536 bytes and 1
// GiB of pixel data, far inside 64 bits, and both sides fit an int.
constexpr std::int64_t kMaxSide = 16384;

// A view of the input that neither owns nor copies it, so the data must outlive it. Offsets count
// from the start of the view, numbers are little-endian, and the kind ("BMP", "ICO") opens each
// error message.
class Bytes {
public:
    Bytes(std::span<const std::uint8_t> data, const char* kind)
        : m_data(data)
        , m_kind(kind)
    {
    }

    std::size_t size() const { return m_data.size(); }
    [[noreturn]] void fail(const std::string& why) const
    {
        throw DecodeError(std::string(m_kind) + ": " + why);
    }

    // Checks that [at, at + length) lies inside the data.
    void need(std::uint64_t at, std::uint64_t length, const char* what) const
    {
        // Written as a subtraction because at + length could wrap round. The first test keeps the
        // subtraction from wrapping: of 10 bytes, 4 at offset 8 fail, since 4 > 2.
        if (at > m_data.size() || length > m_data.size() - at)
            fail(std::string(what) + " lies past the end of the data (" + std::to_string(at) + " + "
                + std::to_string(length) + " bytes of " + std::to_string(m_data.size()) + ")");
    }
    std::uint8_t u8(std::uint64_t at, const char* what) const
    {
        need(at, 1, what);
        return m_data[at];
    }
    std::uint16_t u16(std::uint64_t at, const char* what) const
    {
        need(at, 2, what);
        return static_cast<std::uint16_t>(m_data[at] | m_data[at + 1] << 8);
    }
    std::uint32_t u32(std::uint64_t at, const char* what) const
    {
        need(at, 4, what);
        // Each byte is widened before the shift; as a promoted int, a top byte of 0x80 or more
        // would be shifted into the sign bit.
        return static_cast<std::uint32_t>(m_data[at]) | static_cast<std::uint32_t>(m_data[at + 1]) << 8
            | static_cast<std::uint32_t>(m_data[at + 2]) << 16
            | static_cast<std::uint32_t>(m_data[at + 3]) << 24;
    }
    std::int32_t i32(std::uint64_t at, const char* what) const
    {
        // Reinterprets the bits as two's complement, so 0xFFFFFFF0 reads as -16; a negative height
        // marks a top-down bitmap.
        return static_cast<std::int32_t>(u32(at, what));
    }
    std::span<const std::uint8_t> sub(std::uint64_t at, std::uint64_t length, const char* what) const
    {
        // This one check covers the whole block, which lets the pixel loops index the returned
        // span directly.
        need(at, length, what);
        return m_data.subspan(at, length);
    }

private:
    std::span<const std::uint8_t> m_data;
    const char* m_kind;
};

// One colour channel of a bit-field pixel, scaled to eight bits by bit replication.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    static Channel of(std::uint32_t mask, const Bytes& in)
    {
        Channel c { mask, 0, 0 };
        // A missing channel keeps zero bits and get() returns 0 for it. It must leave here,
        // because countr_zero(0) is 32 and a shift by that much is undefined.
        if (mask == 0)
            return c;
        c.shift = std::countr_zero(mask);
        std::uint32_t field = mask >> c.shift;
        // Adding one to an unbroken run of ones clears it: 0x1F & 0x20 is 0, while 0x1B & 0x1C
        // leaves 0x18 and is refused.
        if ((field & (field + 1)) != 0)
            in.fail("the colour masks are not contiguous bit fields");
        c.bits = std::popcount(field);
        return c;
    }
    std::uint32_t get(std::uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8)
            return v >> (bits - 8);
        std::uint32_t out = 0;
        // Repeats the value from the top bit down until eight bits are filled. Five bits of 16
        // give 128 from the first copy and 16 >> 2 = 4 from the second, 132 in all; 31 gives 255.
        for (int filled = 0; filled < 8; filled += bits)
            out |= filled + bits <= 8 ? v << (8 - filled - bits) : v >> (filled + bits - 8);
        return out;
    }
};

// What read_dib hands back. decode_ico also uses any_alpha to decide whether the AND mask counts,
// and end to find it.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // unpremultiplied, rows top-down
    bool any_alpha = false; // some pixel has a nonzero fourth byte (32 bits only)
    std::uint64_t end = 0; // one past the pixel data
};

// Decodes a device-independent bitmap whose info header starts at `at`. For a bitmap file, the
// pixel data start where the file header says; for an icon they follow the palette, the stored
// height covers the AND mask as well, and rows must run bottom-up.
Decoded read_dib(const Bytes& in, std::uint64_t at, std::optional<std::uint64_t> bits_at, bool icon)
{
    std::uint32_t header_size = in.u32(at, "the info header");
    if (header_size < 40)
        in.fail("an info header of " + std::to_string(header_size)
            + " bytes is not supported (40 or more expected)");
    in.need(at, header_size, "the info header");

    std::int64_t width = in.i32(at + 4, "the width");
    std::int64_t stored_height = in.i32(at + 8, "the height");
    std::uint16_t planes = in.u16(at + 12, "the plane count");
    std::uint16_t bpp = in.u16(at + 14, "the bit depth");
    std::uint32_t compression = in.u32(at + 16, "the compression");
    std::uint32_t colors_used = in.u32(at + 32, "the colour count");

    bool top_down = stored_height < 0;
    // Negated in 64 bits, where even the lowest 32-bit height has a positive counterpart.
    std::int64_t height = top_down ? -stored_height : stored_height;
    if (icon) {
        if (top_down)
            in.fail("an icon image must be stored bottom-up");
        // A 32 x 32 icon stores a height of 64. Halved before the range check, so a stored height
        // of 1 becomes 0 and is refused.
        height /= 2;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        in.fail("dimensions of " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels are out of range (1 to " + std::to_string(kMaxSide) + ")");
    if (planes != 1)
        in.fail(std::to_string(planes) + " planes are not supported (1 expected)");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        in.fail("a bit depth of " + std::to_string(bpp) + " is not supported");

    constexpr std::uint32_t kRgb = 0, kBitFields = 3;
    if (!(compression == kRgb || (compression == kBitFields && (bpp == 16 || bpp == 32))))
        in.fail("compression " + std::to_string(compression) + " at " + std::to_string(bpp)
            + " bits per pixel is not supported");

    std::uint64_t table_at = at + header_size;
    Channel red, green, blue, alpha;
    if (compression == kBitFields) {
        // Headers of 52 bytes or more hold the masks themselves at offset 40; with shorter ones
        // the masks follow the header and push whatever comes next 12 bytes on.
        std::uint64_t masks_at = header_size >= 52 ? at + 40 : table_at;
        red = Channel::of(in.u32(masks_at, "the colour masks"), in);
        green = Channel::of(in.u32(masks_at + 4, "the colour masks"), in);
        blue = Channel::of(in.u32(masks_at + 8, "the colour masks"), in);
        if (header_size >= 56)
            alpha = Channel::of(in.u32(at + 52, "the alpha mask"), in);
        if (header_size < 52)
            table_at += 12;
    } else if (bpp == 16) {
        red = Channel::of(0x7C00, in);
        green = Channel::of(0x03E0, in);
        blue = Channel::of(0x001F, in);
    } else if (bpp == 32) {
        // Without bit fields the colours are taken straight from the low 24 bits of the pixel, so
        // only the alpha channel is needed.
        alpha = Channel::of(0xFF000000, in);
    }

    std::vector<std::uint32_t> palette;
    std::uint64_t palette_bytes = 0;
    if (bpp <= 8) {
        std::uint64_t full = std::uint64_t { 1 } << bpp;
        // Zero stands for a full palette, 16 colours at 4 bits. A shorter palette is accepted, and
        // a longer one is refused before anything is reserved for it.
        std::uint64_t count = colors_used == 0 ? full : colors_used;
        if (count > full)
            in.fail("a palette of " + std::to_string(count) + " colours is too long for "
                + std::to_string(bpp) + " bits per pixel");
        palette_bytes = count * 4;
        in.need(table_at, palette_bytes, "the palette");
        palette.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i)
            palette.push_back(0xFF000000 | (in.u32(table_at + i * 4, "the palette") & 0xFFFFFF));
    }

    // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits need 30 bytes and take
    // (240 + 31) / 32 * 4 = 32.
    std::uint64_t stride = (static_cast<std::uint64_t>(width) * bpp + 31) / 32 * 4;
    std::uint64_t data_at = bits_at.value_or(table_at + palette_bytes);
    // Proves that every row is present before the output is allocated, so a short input cannot ask
    // for a large buffer.
    auto bits = in.sub(data_at, stride * static_cast<std::uint64_t>(height), "the pixel data");

    Decoded out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.end = data_at + bits.size();
    out.argb.resize(static_cast<std::size_t>(width * height));
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* src = bits.data() + static_cast<std::size_t>(y) * stride;
        // Bottom-up data begin with the lowest row: of three rows, the first stored goes to row 2.
        std::int64_t row = top_down ? y : height - 1 - y;
        std::uint32_t* dst = out.argb.data() + row * width;
        for (std::int64_t x = 0; x < width; ++x) {
            std::uint32_t px = 0;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                std::uint64_t bit = static_cast<std::uint64_t>(x) * bpp;
                // The leftmost pixel is in the highest bits. At 4 bits, x = 0 shifts its byte by 4
                // and x = 1 shifts the same byte by 0.
                unsigned index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // Needed because the palette may hold fewer colours than the bit depth can
                // address.
                if (index >= palette.size())
                    in.fail("pixel (" + std::to_string(x) + ", " + std::to_string(row) + ") uses colour "
                        + std::to_string(index) + " of a palette of " + std::to_string(palette.size()));
                px = palette[index];
                break;
            }
            case 16: {
                std::uint32_t v = static_cast<std::uint32_t>(src[x * 2] | src[x * 2 + 1] << 8);
                px = 0xFF000000 | red.get(v) << 16 | green.get(v) << 8 | blue.get(v);
                break;
            }
            case 24:
                // The bytes are stored blue, green, red.
                px = 0xFF000000 | static_cast<std::uint32_t>(src[x * 3 + 2]) << 16
                    | static_cast<std::uint32_t>(src[x * 3 + 1]) << 8 | src[x * 3];
                break;
            case 32: {
                const std::uint8_t* p = src + x * 4;
                std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
                    | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
                std::uint32_t a = alpha.get(v);
                out.any_alpha |= a != 0;
                px = a << 24
                    | (compression == kBitFields ? red.get(v) << 16 | green.get(v) << 8 | blue.get(v)
                                                 : v & 0xFFFFFF);
                break;
            }
            }
            dst[x] = px;
        }
    }
    // A 32-bit image whose fourth bytes are all zero carries no alpha: it is opaque.
    if (bpp == 32 && !out.any_alpha)
        for (auto& px : out.argb)
            px |= 0xFF000000;
    // any_alpha stays false for an image just made opaque, so decode_ico still applies the AND
    // mask to it.
    return out;
}

} // namespace

Image decode_bmp(std::span<const std::uint8_t> data)
{
    Bytes in(data, "BMP");
    // Also covers the direct reads of data[0] and data[1] below.
    in.need(0, 14, "the file header");
    if (data[0] != 'B' || data[1] != 'M')
        in.fail("the data does not start with \"BM\"");
    // The info header follows the 14-byte file header, and the offset at byte 10 counts from the
    // start of the file, as read_dib expects.
    Decoded d = read_dib(in, 14, in.u32(10, "the pixel data offset"), false);
    return Image::from_argb(d.width, d.height, d.argb);
}

Image decode_ico(std::span<const std::uint8_t> data)
{
    Bytes in(data, "ICO");
    in.need(0, 6, "the icon directory");
    if (in.u16(0, "the icon directory") != 0 || in.u16(2, "the icon directory") != 1)
        in.fail("the data is not an icon file");
    if (in.u16(4, "the image count") == 0)
        in.fail("the icon holds no image");
    // The first entry starts at byte 6, after the directory header. Only this entry is read;
    // further images in the file are ignored.
    std::uint32_t bytes = in.u32(6 + 8, "the first directory entry");
    std::uint32_t offset = in.u32(6 + 12, "the first directory entry");
    // A view of its own makes offsets count from the image's start and stops reads at its stated
    // end, even if the file goes on.
    Bytes image(in.sub(offset, bytes, "the first image"), "ICO");
    // Tested before read_dib, which would take these four bytes for a header size and report a
    // misleading error.
    if (image.size() >= 4 && image.u32(0, "the image") == 0x474E5089)
        image.fail("images stored as PNG are not supported");

    Decoded d = read_dib(image, 0, std::nullopt, true);
    // An image with alpha of its own ignores the mask, which then need not be present either.
    if (!d.any_alpha) {
        // The mask has one bit per pixel, with rows padded like the image's: a width of 48 takes
        // (48 + 31) / 32 * 4 = 8 bytes.
        std::uint64_t stride = (static_cast<std::uint64_t>(d.width) + 31) / 32 * 4;
        auto mask = image.sub(d.end, stride * static_cast<std::uint64_t>(d.height), "the AND mask");
        for (int y = 0; y < d.height; ++y) {
            // The mask is stored bottom-up while argb runs top-down, so the rows are read in
            // reverse.
            const std::uint8_t* src = mask.data() + static_cast<std::size_t>(d.height - 1 - y) * stride;
            // A set bit makes the pixel fully transparent and drops its colour. For x = 10 the bit
            // tested is src[1] >> 5.
            for (int x = 0; x < d.width; ++x)
                if (src[x / 8] >> (7 - x % 8) & 1)
                    d.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width)
                        + static_cast<std::size_t>(x)]
                        = 0;
        }
    }
    return Image::from_argb(d.width, d.height, d.argb);
}

} // namespace gfx
