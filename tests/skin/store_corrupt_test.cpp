// Malformed stores: each gives a SkinError that says what is wrong, and none reads outside its
// input (the sanitizer build checks that) or allocates without bound.

#include "platform/skin/store/store.h"
#include "tests/skin/store_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace {

using skintest::Bytes;
using skintest::Inner;
using skintest::wrapped;

// Runs one read and turns its outcome into text, so a table can compare failures and successes
// alike. Only SkinError is caught: another kind of exception leaves the function and fails the
// test that called it.
std::string error_of(const Bytes& store)
{
    try {
        skin::read_store(store);
    } catch (const skin::SkinError& e) {
        return e.Message();
    }
    return "(no error)";
}

// Unwraps the generated store so that tests can damage the inner format itself. Passing the result
// through wrapped() computes a new zlib checksum, so the damage gets past the zlib layer to the
// code that reads the skin.
Bytes generated_inner()
{
    Bytes store = skintest::generated_store();
    // The 5 bytes skipped are the leading 2 and the four letters of "SELZ".
    return skintest::inflated(Bytes(store.begin() + 5, store.end()));
}

// The vector is taken by value, so the caller's store stays intact for the next case. at() throws
// for a position past the end instead of writing there.
Bytes with_byte(Bytes bytes, size_t at, uint8_t value)
{
    bytes.at(at) = value;
    return bytes;
}

// One image of the given size followed by the pixels given.
Bytes one_image(uint32_t width, uint32_t height, size_t pixels)
{
    Inner in;
    in.header().u32(1).text("img").u32(width).u32(height);
    // The pixel count is independent of width and height, so the two can disagree: one_image(100,
    // 100, 3) declares 10000 pixels and holds 3.
    for (size_t i = 0; i < pixels; ++i)
        in.u32(0xFF000000u);
    // The object count follows the images. Zero ends the data properly, leaving the image as the
    // only thing wrong.
    in.u32(0);
    return in.bytes;
}

// An object with one part nested depth deep.
Bytes nested(int depth)
{
    Inner in;
    // No images, one object. Each level below is a name, a property count of 0 and a part count of
    // 1; the leaf closes the chain with no parts. nested(2) gives p, p, leaf, and nested(0) only
    // the leaf as the object.
    in.header().u32(0).u32(1);
    for (int i = 0; i < depth; ++i)
        in.text("p").u32(0).u32(1);
    in.text("leaf").u32(0).u32(0);
    return in.bytes;
}

TEST(SkinStoreCorrupt, EachDamageGivesItsError)
{
    const Bytes good = skintest::generated_store();
    const Bytes stream(good.begin() + 5, good.end());
    // One byte over the cap, all zeros, so a small stream inflates past the limit.
    const Bytes bomb = skintest::deflated(Bytes(skin::kMaxInflatedSize + 1, 0));
    Bytes trailing = good;
    trailing.push_back(0);

    struct Case {
        const char* what;
        Bytes store;
        const char* message;
    };
    // Each message is matched as a prefix, so an entry may stop early, as the one for byte 255
    // does. Byte 4 is the tag's Z and byte 5 the first zlib header byte. The two header bytes,
    // read as one number, must divide by 31; turning 0x78 into 0x79 adds 256, which leaves a
    // remainder of 8. In the overflow case width times height times 4 is 2 to the 64th, which
    // wraps to 0 in 64 bits, so a check on that product alone would miss it.
    const Case cases[] = {
        { "empty", {}, "Skin store: the store is empty" },
        { "first byte 1", with_byte(good, 0, 1),
            "Skin store: the first byte is 1, neither 0 (no skin) nor 2 (a skin)" },
        { "first byte 255", with_byte(good, 0, 255), "Skin store: the first byte is 255" },
        { "no skin and more", { 0, 0 }, "Skin store: 1 bytes follow the \"no skin\" byte" },
        { "wrong tag", with_byte(good, 4, 'X'), "Skin store: the tag \"SELZ\" is missing" },
        { "short tag", { 2, 'S', 'E' }, "Skin store: the tag \"SELZ\" is missing" },
        { "no stream", { 2, 'S', 'E', 'L', 'Z' }, "Skin store: the zlib stream ends early" },
        { "truncated stream", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
            "Skin store: the zlib stream ends early" },
        { "broken zlib header", with_byte(good, 5, 0x79),
            "Skin store: the zlib stream is broken (inflate: incorrect header check)" },
        { "broken checksum", with_byte(good, good.size() - 1, static_cast<uint8_t>(good.back() ^ 0xFF)),
            "Skin store: the zlib stream is broken (inflate: incorrect data check)" },
        { "bomb beyond the cap", skintest::wrapped_stream(bomb),
            "Skin store: the skin inflates to more than 16777216 bytes" },
        { "data after the stream", trailing, "Skin store: 1 bytes follow the zlib stream" },
        { "unknown version", wrapped(Inner().u32(7).bytes), "Skin store: unknown inner format version 7" },
        { "header cut short", wrapped(Inner().u32(1).text("Name").u32(100).bytes),
            "Skin store: the header extends past the data" },
        { "image count past data", wrapped(Inner().header().u32(0xFFFFFFFF).bytes),
            "Skin store: the image count 4294967295 extends past the data" },
        { "image pixels past data", wrapped(one_image(100, 100, 3)),
            "Skin store: image 0 extends past the data" },
        { "image dimensions overflow", wrapped(one_image(0x80000000u, 0x80000000u, 1)),
            "Skin store: image 0 (img) has dimensions 2147483648 x 2147483648 that overflow the limit of "
            "16384" },
        { "image name past data", wrapped(Inner().header().u32(1).u32(0xFFFFFF00u).u32(0).u32(0).bytes),
            "Skin store: image 0 extends past the data" },
        { "object count past data", wrapped(Inner().header().u32(0).u32(1000).bytes),
            "Skin store: the object count 1000 extends past the data" },
        { "property count past data",
            wrapped(Inner().header().u32(0).u32(1).text("Form").u32(5000).u32(0).bytes),
            "Skin store: object 0: the property count 5000 extends past the data" },
        { "unknown property type",
            wrapped(Inner().header().u32(0).u32(1).text("Form").u32(1).text("X").u8(9).u32(0).u32(0).bytes),
            "Skin store: object 0 has a property of unknown type 9" },
        { "nested too deep", wrapped(nested(skin::kMaxPartDepth + 1)),
            "Skin store: object 0 nests its parts deeper than 32 levels" },
        { "bytes after the objects", wrapped(Inner().header().u32(0).u32(0).u8(1).bytes),
            "Skin store: 1 bytes follow the last object" },
    };
    for (const auto& c : cases)
        EXPECT_THAT(error_of(c.store), testing::StartsWith(c.message)) << c.what;

    // The limit itself is still accepted; only one level more is refused.
    EXPECT_EQ(error_of(wrapped(nested(skin::kMaxPartDepth))), "(no error)");
}

// Every cut of the real skin's inner data is refused with an error, wherever it falls.
TEST(SkinStoreCorrupt, EveryTruncationOfTheSkinIsRefused)
{
    const Bytes inner = generated_inner();
    // Keeps the number of cuts near 400 whatever the skin's size: 10000 bytes give a step of 25.
    // The minimum of 1 keeps the loop moving when the data is shorter than 400 bytes.
    const size_t step = std::max<size_t>(1, inner.size() / 400);
    for (size_t length = 0; length < inner.size(); length += step) {
        Bytes cut(inner.begin(), inner.begin() + static_cast<long>(length));
        // "(no error)" lacks this prefix, so a cut that reads without complaint fails here.
        EXPECT_THAT(error_of(wrapped(cut)), testing::HasSubstr("Skin store: ")) << "cut at " << length;
    }
    EXPECT_EQ(error_of(wrapped(inner)), "(no error)");
}

// Damaged bytes anywhere give either a skin or an error, never a read outside the data.
TEST(SkinStoreCorrupt, DamagedBytesNeverReadOutsideTheData)
{
    const Bytes inner = generated_inner();
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(12345);
    std::uniform_int_distribution<size_t> where(0, inner.size() - 1);
    // The distribution is over int because the standard does not allow it over 8-bit types.
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the intact data, so damage does not pile up. At most four bytes
        // change, since a position can be drawn twice.
        Bytes damaged = inner;
        for (int k = 0; k < 4; ++k)
            damaged[where(random)] = static_cast<uint8_t>(value(random));
        try {
            skin::read_store(wrapped(damaged));
        } catch (const skin::SkinError&) {
        }
    }
}

TEST(SkinStoreCorrupt, ErrorIsASystemException)
{
    const Bytes bad { 7 };
    // The expected type is the base class, so this holds as long as a handler for sys::Exception
    // also catches what read_store throws.
    EXPECT_THROW(skin::read_store(bad), sys::Exception);
}

} // namespace
