/*
 * Builds bitmap and icon files in memory and checks what the decoders make of them. Dib describes
 * a bitmap in plain values; file() wraps it as a BMP and icon() as an icon with one image, both on
 * top of header() and rows(). Well-formed files are decoded and compared with expected ARGB
 * values. Malformed input comes from cutting such a file short or overwriting fields at fixed byte
 * offsets, so a change to the layout Dib writes also moves the offsets those tests rely on.
 */
#include "platform/graphics/graphics.h"
#include "tests/byte_builders.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as these formats store numbers. It overwrites in place and does not
// grow the buffer, so at + 1 must already be inside it.
void put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Grows the buffer first, since put32 only writes to bytes that exist.
void append32(Bytes& b, std::uint32_t v)
{
    b.resize(b.size() + 4);
    put32(b, b.size() - 4, v);
}

// A device-independent bitmap: an info header of 40 bytes, masks, palette and the rows. Pixel
// values are palette indices (up to 8 bits), 16-bit words, 0xRRGGBB (24) or 0xAARRGGBB (32), given
// top row first.
struct Dib {
    // The tests fill these fields by position, so their order is part of how Dib is used. A width
    // of 3 leaves rows below 32 bits short of a 4-byte boundary, which brings row padding into
    // play.
    int width = 3;
    int height = 2;
    int bpp = 8;
    // 0 means plain rows; 3 means that the colour masks follow the header.
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> pixels;
    bool top_down = false;

    Bytes rows() const { return testbytes::dib_rows(pixels, width, height, bpp, top_down); }
    // The height is passed in because the two containers store it differently: file() negates it
    // for top-down rows, and icon() doubles it to count the mask rows.
    Bytes header(int stored_height) const
    {
        Bytes h(40);
        put32(h, 0, 40);
        put32(h, 4, static_cast<std::uint32_t>(width));
        // A negative height wraps to its two's complement form, so -2 is stored as 0xFFFFFFFE.
        put32(h, 8, static_cast<std::uint32_t>(stored_height));
        put16(h, 12, 1);
        put16(h, 14, static_cast<std::uint32_t>(bpp));
        put32(h, 16, compression);
        put32(h, 32, static_cast<std::uint32_t>(palette.size()));
        for (auto m : masks)
            append32(h, m);
        // With the low byte first, 0xFF0000 is stored as 00 00 FF 00, the blue, green, red, zero
        // order of a palette entry.
        for (auto c : palette)
            append32(h, c);
        return h;
    }
    Bytes file() const
    {
        Bytes f(14);
        f[0] = 'B';
        f[1] = 'M';
        Bytes h = header(top_down ? -height : height);
        // The pixel data starts after masks and palette, whose size varies: with four palette
        // entries it is 14 + 40 + 16 = 70.
        put32(f, 10, static_cast<std::uint32_t>(14 + h.size()));
        f.insert(f.end(), h.begin(), h.end());
        Bytes r = rows();
        f.insert(f.end(), r.begin(), r.end());
        // Written last, when the full length is known.
        put32(f, 2, static_cast<std::uint32_t>(f.size()));
        return f;
    }
    // An icon file with this bitmap and an AND mask (1 marks a transparent pixel, top row first).
    Bytes icon(const std::vector<int>& mask) const
    {
        // The doubled height covers the colour rows and the mask rows. It is positive whatever
        // top_down says, so icons are to be built from bottom-up bitmaps.
        Bytes image = header(2 * height);
        Bytes r = rows();
        image.insert(image.end(), r.begin(), r.end());
        // Mask rows take one bit per pixel and are padded to 4 bytes: widths 3 and 32 both give 4,
        // and 33 gives 8.
        int stride = (width + 31) / 32 * 4;
        // The mask is given top row first but stored bottom row first, like the colour rows.
        for (int row = height - 1; row >= 0; --row) {
            Bytes bits(static_cast<std::size_t>(stride));
            // The leftmost pixel is the highest bit of its byte, so x = 1 sets 0x40.
            for (int x = 0; x < width; ++x)
                if (mask[static_cast<std::size_t>(row * width + x)])
                    bits[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            image.insert(image.end(), bits.begin(), bits.end());
        }
        // A 6-byte directory and one 16-byte entry, so the image starts at byte 22, the offset
        // stored in the entry.
        Bytes f(6 + 16);
        put16(f, 2, 1);
        put16(f, 4, 1);
        // The entry has one byte for each dimension, so a size has to stay below 256 to be stored
        // as it is.
        f[6] = static_cast<std::uint8_t>(width);
        f[7] = static_cast<std::uint8_t>(height);
        put16(f, 6 + 4, 1);
        put16(f, 6 + 6, static_cast<std::uint32_t>(bpp));
        put32(f, 6 + 8, static_cast<std::uint32_t>(image.size()));
        put32(f, 6 + 12, 22);
        // Copied rather than inserted: GCC 12 at -O3 sees a false out-of-bounds write in insert().
        f.resize(f.size() + image.size());
        std::copy(image.begin(), image.end(), f.begin() + 22);
        return f;
    }
};

// Goes row by row from the top, the same order as Dib::pixels, so an index means the same pixel in
// both.
std::vector<std::uint32_t> pixels_of(const gfx::Image& image)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.push_back(image.pixel(x, y));
    return out;
}

const std::vector<std::uint32_t> kPalette = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF };

TEST(DecodeBmp, EveryDepthAndRowOrderDecodesToItsColours)
{
    struct Case {
        const char* name;
        Dib dib;
        std::vector<std::uint32_t> expected;
    };
    // The indices 0, 1, 2, 3, 0, 1 looked up in kPalette, with full alpha added.
    const std::vector<std::uint32_t> opaque
        = { 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFF0000 };
    // Channels of 5 or 6 bits are stretched to 8: in 5-5-5, 0x0210 has green and blue at 16 of 31,
    // which gives 0x84; in 5-6-5, 0x0410 has green at 32 of 63, which gives 0x82. At 32 bits the
    // alpha counts only if some pixel has one. When the top bytes are all zero the picture is
    // opaque; otherwise they are used, and a colour with alpha 0 comes back as plain 0.
    const Case cases[] = {
        { "1-bit", { 3, 2, 1, 0, {}, { 0x000000, 0xFFFFFF }, { 0, 1, 1, 1, 0, 0 } },
            { 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000 } },
        { "4-bit", { 3, 2, 4, 0, {}, kPalette, { 0, 1, 2, 3, 0, 1 } }, opaque },
        { "8-bit", { 3, 2, 8, 0, {}, kPalette, { 0, 1, 2, 3, 0, 1 } }, opaque },
        { "8-bit top-down", { 3, 2, 8, 0, {}, kPalette, { 0, 1, 2, 3, 0, 1 }, true }, opaque },
        { "16-bit 5-5-5", { 3, 2, 16, 0, {}, {}, { 0x0000, 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0210 } },
            { 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF008484 } },
        { "16-bit 5-5-5 bit fields",
            { 3, 2, 16, 3, { 0x7C00, 0x03E0, 0x001F }, {},
                { 0x0000, 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0210 } },
            { 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF008484 } },
        { "16-bit 5-6-5 bit fields",
            { 3, 2, 16, 3, { 0xF800, 0x07E0, 0x001F }, {},
                { 0x0000, 0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0410 } },
            { 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF008284 } },
        { "24-bit", { 3, 2, 24, 0, {}, {}, { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFF0000 } },
            { 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFF0000 } },
        { "32-bit without alpha",
            { 3, 2, 32, 0, {}, {}, { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFF0000 } },
            { 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFF0000 } },
        { "32-bit with alpha",
            { 3, 2, 32, 0, {}, {},
                { 0x00000000, 0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0xFF123456, 0x00FF0000 } },
            { 0x00000000, 0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0xFF123456, 0x00000000 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::Image image = gfx::decode_bmp(c.dib.file());
        ASSERT_EQ(image.width(), 3);
        ASSERT_EQ(image.height(), 2);
        auto got = pixels_of(image);
        // Stops here on a mismatch, as the loop indexes both lists with one counter.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (c.expected[i] >> 24 == 0x80) { // premultiplied storage rounds the colour of a half alpha
                // Compares alpha and green only, the channels that are not zero in the
                // half-transparent case.
                EXPECT_EQ(got[i] & 0xFF00FF00, c.expected[i] & 0xFF00FF00) << i;
            } else {
                EXPECT_EQ(got[i], c.expected[i]) << i;
            }
        }
    }
}

TEST(DecodeBmp, ButtonGlyphFormIsA1090ByteFile)
{
    // 32 x 16, 16 bits per pixel with 5-5-5 masks, bottom-up: teal ground, one white pixel.
    Dib dib { 32, 16, 16, 3, { 0x7C00, 0x03E0, 0x001F }, {}, std::vector<std::uint32_t>(32 * 16, 0x0210) };
    // Row 5, column 7. It is off centre, so a decoder that mixed up the row order would put it in
    // row 10 instead.
    dib.pixels[5 * 32 + 7] = 0x7FFF;
    Bytes file = dib.file();
    // 14 + 40 bytes of headers, 12 of masks and 32 x 16 x 2 = 1024 of pixels.
    ASSERT_EQ(file.size(), 1090u);
    gfx::Image image = gfx::decode_bmp(file);
    EXPECT_EQ(image.pixel(7, 5), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(0, 15), image.pixel(31, 0));
}

TEST(DecodeIco, MaskedPixelsAreTransparent)
{
    // Both widths have 4-byte mask rows, but 3 leaves most of the bits as padding and 32 uses them
    // all.
    for (int size : { 3, 32 }) {
        SCOPED_TRACE(size);
        Dib dib { size, size, 8, 0, {}, kPalette,
            std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), 2) };
        // The full 256 entries give the usual size of such an icon: 40 + 1024 + 1024 + 128 = 2216
        // bytes at 32 x 32. The added entries are black and no pixel uses them.
        dib.palette.resize(256);
        dib.pixels[1] = 1;
        std::vector<int> mask(static_cast<std::size_t>(size * size), 0);
        // Only the top left and bottom right corners are masked. If the mask were read upside
        // down, the bottom left pixel would turn transparent, and the last check below would fail.
        mask[0] = 1;
        mask.back() = 1;
        Bytes file = dib.icon(mask);
        if (size == 32) {
            EXPECT_EQ(file.size() - 22, 2216u); // header, palette, colour pixels and mask
        }
        gfx::Image image = gfx::decode_ico(file);
        ASSERT_EQ(image.width(), size);
        ASSERT_EQ(image.height(), size);
        EXPECT_EQ(image.pixel(0, 0), 0u);
        EXPECT_EQ(image.pixel(1, 0), 0xFFFF0000u);
        EXPECT_EQ(image.pixel(2, 0), 0xFF00FF00u);
        EXPECT_EQ(image.pixel(size - 1, size - 1), 0u);
        EXPECT_EQ(image.pixel(0, size - 1), 0xFF00FF00u);
    }
}

TEST(DecodeIco, ThirtyTwoBitAlphaWinsOverTheMask)
{
    // The mask marks the second pixel transparent, yet its alpha of 0xFF keeps it opaque blue. For
    // the first, only the alpha is compared.
    Dib dib { 2, 1, 32, 0, {}, {}, { 0x80FF0000, 0xFF0000FF } };
    gfx::Image image = gfx::decode_ico(dib.icon({ 0, 1 }));
    EXPECT_EQ(image.pixel(0, 0) >> 24, 0x80u);
    EXPECT_EQ(image.pixel(1, 0), 0xFF0000FFu);
}

// Every cut of a good file, and every field set to nonsense, gives a DecodeError; the sanitizer
// build shows that none reads past the data.
TEST(DecodeMalformed, EveryTruncationIsRefused)
{
    // The three bitmaps cover a palette, colour masks and neither, so the cuts fall inside each
    // kind of block that can follow the header.
    Dib paletted { 3, 2, 4, 0, {}, kPalette, { 0, 1, 2, 3, 0, 1 } };
    Dib fields { 3, 2, 16, 3, { 0x7C00, 0x03E0, 0x001F }, {}, { 1, 2, 3, 4, 5, 6 } };
    for (const Bytes& file :
        { paletted.file(), fields.file(), Dib { 3, 2, 24, 0, {}, {}, { 1, 2, 3, 4, 5, 6 } }.file() })
        for (std::size_t n = 0; n < file.size(); ++n) {
            // Copied into a vector of its own, so that the end of the cut is also the end of the
            // data the decoder gets.
            Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(gfx::decode_bmp(cut), gfx::DecodeError) << n;
        }
    // The directory entry still states the full image size after a cut, so the decoder has to
    // compare it with the bytes present.
    Bytes icon = paletted.icon({ 0, 0, 0, 0, 0, 1 });
    for (std::size_t n = 0; n < icon.size(); ++n) {
        Bytes cut(icon.begin(), icon.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(gfx::decode_ico(cut), gfx::DecodeError) << n;
    }
}

TEST(DecodeMalformed, NonsenseFieldsAreRefused)
{
    Dib dib { 3, 2, 8, 0, {}, kPalette, { 0, 1, 2, 3, 0, 1 } };
    const Bytes good = dib.file();
    // Proves the starting file is good, so that a refusal below comes from the one spoiled field.
    ASSERT_NO_THROW(gfx::decode_bmp(good));
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // Offsets count from the start of the file, with the info header at 14: width is at 18, height
    // at 22, planes at 26, depth at 28, compression at 30 and palette length at 46. Some values
    // aim at the arithmetic: INT_MIN has no positive counterpart in an int, and 0xFFFFFFF0 plus a
    // row size wraps in 32 bits. A palette length of 2 leaves the pixels with indices 2 and 3
    // without a colour.
    const Case cases[] = {
        { "not BM", [](Bytes& b) { b[0] = 'X'; } },
        { "info header too short", [](Bytes& b) { put32(b, 14, 12); } },
        { "info header past the data", [](Bytes& b) { put32(b, 14, 4000); } },
        { "width zero", [](Bytes& b) { put32(b, 18, 0); } },
        { "width negative", [](Bytes& b) { put32(b, 18, static_cast<std::uint32_t>(-3)); } },
        { "width absurd", [](Bytes& b) { put32(b, 18, 100000); } },
        { "height zero", [](Bytes& b) { put32(b, 22, 0); } },
        { "height most negative", [](Bytes& b) { put32(b, 22, static_cast<std::uint32_t>(INT_MIN)); } },
        { "large but within range, data missing",
            [](Bytes& b) { put32(b, 18, 16384), put32(b, 22, 16384); } },
        { "two planes", [](Bytes& b) { put16(b, 26, 2); } },
        { "bit depth 7", [](Bytes& b) { put16(b, 28, 7); } },
        { "bit depth 0", [](Bytes& b) { put16(b, 28, 0); } },
        { "run-length compression", [](Bytes& b) { put32(b, 30, 1); } },
        { "bit fields at 8 bits", [](Bytes& b) { put32(b, 30, 3); } },
        { "palette longer than the depth allows", [](Bytes& b) { put32(b, 46, 300); } },
        { "palette past the data", [](Bytes& b) { put32(b, 46, 200); } },
        { "pixel data offset past the data", [](Bytes& b) { put32(b, 10, 0xFFFFFFF0); } },
        { "pixel data running past the end",
            [](Bytes& b) { put32(b, 10, static_cast<std::uint32_t>(b.size() - 2)); } },
        { "colour index past the palette", [](Bytes& b) { put32(b, 46, 2); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        c.spoil(bad);
        EXPECT_THROW(gfx::decode_bmp(bad), gfx::DecodeError);
    }
    // The green mask 0x0005 has a gap between its two bits and also overlaps the blue one.
    Dib scattered { 3, 2, 16, 3, { 0x7C00, 0x0005, 0x001F }, {}, { 1, 2, 3, 4, 5, 6 } };
    EXPECT_THROW(gfx::decode_bmp(scattered.file()), gfx::DecodeError);
}

TEST(DecodeMalformed, NonsenseIconsAreRefused)
{
    Dib dib { 3, 2, 8, 0, {}, kPalette, { 0, 1, 2, 3, 0, 1 } };
    const Bytes good = dib.icon({ 1, 0, 0, 0, 0, 0 });
    ASSERT_NO_THROW(gfx::decode_ico(good));
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // The entry's image size is at 14 and its offset at 18; the info header starts at 22. A size
    // equal to the whole file runs 22 bytes past the end, because the image starts that far in.
    // Taking 8 bytes off the size drops exactly the mask, two rows of 4 bytes. The height of -4 is
    // the doubled height negated.
    const Case cases[] = {
        { "reserved field set", [](Bytes& b) { put16(b, 0, 1); } },
        { "a cursor", [](Bytes& b) { put16(b, 2, 2); } },
        { "no images", [](Bytes& b) { put16(b, 4, 0); } },
        { "image offset past the data", [](Bytes& b) { put32(b, 18, 0x7FFFFFFF); } },
        { "image size past the data", [](Bytes& b) { put32(b, 14, static_cast<std::uint32_t>(b.size())); } },
        { "image without its mask",
            [](Bytes& b) { put32(b, 14, static_cast<std::uint32_t>(b.size() - 22 - 8)); } },
        { "top-down image", [](Bytes& b) { put32(b, 22 + 8, static_cast<std::uint32_t>(-4)); } },
        { "stored as PNG", [](Bytes& b) { b[22] = 0x89, b[23] = 'P', b[24] = 'N', b[25] = 'G'; } },
        { "palette past the image", [](Bytes& b) { put32(b, 22 + 32, 200); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        c.spoil(bad);
        EXPECT_THROW(gfx::decode_ico(bad), gfx::DecodeError);
    }
}

} // namespace
