/*
 * Turns the bytes of a store into a SkinData and looks things up in it by name. read_store()
 * checks the leading byte and the tag, inflate_skin() unpacks the rest into one buffer, and
 * decode() walks that buffer once, front to back, through a single Cursor whose position all the
 * read functions share. The fields carry no offsets, so they must be read in exactly the order in
 * which they are stored. Every problem found in the data goes through fail(), which throws, so a
 * caller gets a whole skin or none.
 */
#include "platform/skin/store/store.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace skin {

// The return address is taken here and handed to the base, so that it points at the code
// constructing the SkinError. The base's one-argument constructor would record a place inside this
// constructor instead.
SkinError::SkinError(std::string message)
    : sys::Exception(std::move(message), __builtin_extract_return_addr(__builtin_return_address(0)))
{
}

bool same_name(std::string_view a, std::string_view b)
{
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. Bytes outside A-Z must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
        return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
    });
}

namespace {

constexpr uint32_t kInnerFormatVersion = 1;
constexpr uint8_t kNoSkin = 0;
constexpr uint8_t kSkin = 2;
constexpr std::string_view kTag = "SELZ";

// The least number of bytes that one element of each list can take, so that a count can be
// checked against the data left before anything is allocated for it.
constexpr size_t kMinImageSize = 12; // name length, width, height
constexpr size_t kMinPartSize = 12; // name length, property count, part count
constexpr size_t kMinPropertySize = 9; // name length, type, the smallest value

// The numbers are the type bytes in the inflated data, so changing one changes how existing skins
// are read.
enum class ValueType : uint8_t { String = 1, Integer = 2, Colour = 3, Rect = 4, ImageRef = 5 };

[[noreturn]] void fail(const std::string& message)
{
    throw SkinError("Skin store: " + message);
}

// With duplicate names the first one wins. The pointer leads into the vector and holds only as
// long as the vector is neither changed nor destroyed.
template <typename T> const T* find_named(const std::vector<T>& items, std::string_view name)
{
    auto it
        = std::find_if(items.begin(), items.end(), [&](const T& item) { return same_name(item.name, name); });
    return it == items.end() ? nullptr : &*it;
}

struct InflateStream {
    z_stream zs {};
    InflateStream()
    {
        // If this throws, the destructor does not run, so inflateEnd is called only for a stream
        // that was set up. After that it runs on every way out of inflate_skin, a failure
        // included.
        int rc = inflateInit(&zs);
        if (rc != Z_OK)
            fail("inflateInit failed (" + std::to_string(rc) + ")");
    }
    ~InflateStream() { inflateEnd(&zs); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

// Inflates step by step into a buffer that grows only as far as the cap (and one byte past it,
// to tell a skin of exactly the cap from a larger one).
std::vector<uint8_t> inflate_skin(std::span<const uint8_t> compressed)
{
    // Input is handed over in pieces of at most 1 MiB, so each length fits zlib's uInt whatever
    // the size of the span.
    constexpr size_t kInputStep = 1 << 20;
    InflateStream stream;
    z_stream& zs = stream.zs;
    std::vector<uint8_t> out;
    size_t fed = 0;
    size_t produced = 0;
    for (;;) {
        if (zs.avail_in == 0 && fed < compressed.size()) {
            size_t step = std::min(kInputStep, compressed.size() - fed);
            zs.next_in = const_cast<Bytef*>(compressed.data() + fed);
            zs.avail_in = static_cast<uInt>(step);
            fed += step;
        }
        // The buffer is full, so it starts at 64 KiB and doubles: 128 KiB, 256 KiB and so on to 16
        // MiB, then one byte more. If that last byte is filled too and the stream has not ended,
        // the skin is over the cap.
        if (produced == out.size()) {
            if (out.size() > kMaxInflatedSize)
                fail("the skin inflates to more than " + std::to_string(kMaxInflatedSize) + " bytes");
            out.resize(std::min(kMaxInflatedSize + 1, std::max<size_t>(64 * 1024, out.size() * 2)));
        }
        // Set again on each round, because resize may have moved the buffer.
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(out.size() - produced);
        int rc = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        // zlib reports no progress although there is room for output. Input was refilled above if
        // any was left, so the data has run out before the end of the stream.
        if (rc == Z_BUF_ERROR && zs.avail_out != 0)
            fail("the zlib stream ends early");
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            fail(std::string("the zlib stream is broken (inflate: ") + (zs.msg ? zs.msg : std::to_string(rc))
                + ")");
    }
    // Catches a stream that ends exactly on the extra byte, which leaves the loop before the check
    // on growth can see it.
    if (produced > kMaxInflatedSize)
        fail("the skin inflates to more than " + std::to_string(kMaxInflatedSize) + " bytes");
    // Bytes left over are those zlib was given but did not use, plus those never handed to it.
    size_t unread = zs.avail_in + (compressed.size() - fed);
    if (unread != 0)
        fail(std::to_string(unread) + " bytes follow the zlib stream");
    out.resize(produced);
    return out;
}

// Reads little-endian values; every read first checks that its bytes are there.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> data)
        : m_data(data)
    {
    }

    // m_pos moves only past bytes already checked, so it never exceeds the size and this cannot
    // wrap around.
    size_t remaining() const { return m_data.size() - m_pos; }

    void need(size_t bytes, std::string_view what) const
    {
        // Comparing with what remains, instead of adding to m_pos, keeps a huge length from
        // overflowing the sum.
        if (bytes > remaining())
            fail(std::string(what) + " extends past the data");
    }

    uint8_t u8(std::string_view what)
    {
        need(1, what);
        return m_data[m_pos++];
    }

    uint32_t u32(std::string_view what)
    {
        need(4, what);
        uint32_t v = static_cast<uint32_t>(m_data[m_pos]) | static_cast<uint32_t>(m_data[m_pos + 1]) << 8
            | static_cast<uint32_t>(m_data[m_pos + 2]) << 16 | static_cast<uint32_t>(m_data[m_pos + 3]) << 24;
        m_pos += 4;
        return v;
    }

    // Takes the same four bytes as two's complement: FF FF FF FF reads as -1.
    int32_t i32(std::string_view what) { return static_cast<int32_t>(u32(what)); }

    // A text is a 32-bit byte length and then that many bytes, without a terminator. Length 0
    // gives an empty string, and the bytes are copied with no check of their encoding.
    std::string text(std::string_view what)
    {
        uint32_t length = u32(what);
        need(length, what);
        std::string s(reinterpret_cast<const char*>(m_data.data() + m_pos), length);
        m_pos += length;
        return s;
    }

    // A count of elements of at least min_size bytes each, checked against the data left.
    uint32_t count(size_t min_size, std::string_view what)
    {
        uint32_t n = u32(what);
        // Multiplied in 64 bits, so a large count cannot wrap to a small product. With 30 bytes
        // left and a minimum of 12, a count of 2 passes and 3 fails.
        if (static_cast<uint64_t>(n) * min_size > remaining())
            fail(std::string(what) + " " + std::to_string(n) + " extends past the data");
        return n;
    }

    // Does no check of its own, unlike the other reads: the caller must first call need() for
    // count * 4 bytes, as read_image does.
    void pixels(std::vector<uint32_t>& out, size_t count)
    {
        out.resize(count);
        const uint8_t* p = m_data.data() + m_pos;
        for (size_t i = 0; i < count; ++i, p += 4) {
            out[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8
                | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        }
        m_pos += count * 4;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
};

Image read_image(Cursor& in, uint32_t index)
{
    const std::string what = "image " + std::to_string(index);
    Image image;
    image.name = in.text(what);
    image.width = in.u32(what);
    image.height = in.u32(what);
    // The sides are limited before they are multiplied. The largest image has 16384 * 16384 = 2^28
    // pixels, or 2^30 bytes, so neither product overflows. A side of 0 is accepted and gives no
    // pixels.
    if (image.width > kMaxImageSide || image.height > kMaxImageSide)
        fail(what + " (" + image.name + ") has dimensions " + std::to_string(image.width) + " x "
            + std::to_string(image.height) + " that overflow the limit of " + std::to_string(kMaxImageSide));
    size_t count = static_cast<size_t>(image.width) * image.height;
    // Must come before pixels(), which allocates for the whole count at once.
    in.need(count * 4, what);
    in.pixels(image.pixels, count);
    return image;
}

Value read_value(Cursor& in, const std::string& what)
{
    uint8_t type = in.u8(what);
    // The enum has a fixed underlying type, so any byte may be cast to it; one that matches no
    // case drops out of the switch to the failure below.
    switch (static_cast<ValueType>(type)) {
    case ValueType::String:
        return in.text(what);
    case ValueType::Integer:
        return in.i32(what);
    case ValueType::Colour:
        return Colour { in.u32(what) };
    case ValueType::Rect: {
        Rect r;
        r.x = in.i32(what);
        r.y = in.i32(what);
        r.width = in.i32(what);
        r.height = in.i32(what);
        return r;
    }
    case ValueType::ImageRef:
        return ImageRef { in.text(what) };
    }
    fail(what + " has a property of unknown type " + std::to_string(type));
}

// Reads a name, the properties and then the child parts, calling itself for each child. The
// children pass on the same label, so an error deep in the tree names the top-level object.
Part read_part(Cursor& in, const std::string& what, int depth)
{
    // Checked before anything is read, which bounds the recursion and with it the stack. Objects
    // start at depth 0, so 32 levels below the root are accepted and the 33rd fails.
    if (depth > kMaxPartDepth)
        fail(what + " nests its parts deeper than " + std::to_string(kMaxPartDepth) + " levels");
    Part part;
    part.name = in.text(what);
    uint32_t properties = in.count(kMinPropertySize, what + ": the property count");
    // The count has been checked against the data left, so a false count cannot demand an
    // arbitrary amount of memory here.
    part.properties.reserve(properties);
    for (uint32_t i = 0; i < properties; ++i) {
        Property p;
        p.name = in.text(what);
        p.value = read_value(in, what);
        part.properties.push_back(std::move(p));
    }
    uint32_t parts = in.count(kMinPartSize, what + ": the part count");
    part.parts.reserve(parts);
    for (uint32_t i = 0; i < parts; ++i)
        part.parts.push_back(read_part(in, what, depth + 1));
    return part;
}

SkinData decode(std::span<const uint8_t> inner)
{
    Cursor in(inner);
    uint32_t version = in.u32("the header");
    if (version != kInnerFormatVersion)
        fail("unknown inner format version " + std::to_string(version));
    SkinData skin;
    skin.has_skin = true;
    // The order of this list is the order of the texts in the data.
    for (std::string* text : { &skin.header.name, &skin.header.version, &skin.header.author, &skin.header.url,
             &skin.header.comment })
        *text = in.text("the header");

    uint32_t images = in.count(kMinImageSize, "the image count");
    skin.images.reserve(images);
    for (uint32_t i = 0; i < images; ++i)
        skin.images.push_back(read_image(in, i));

    uint32_t objects = in.count(kMinPartSize, "the object count");
    skin.objects.reserve(objects);
    for (uint32_t i = 0; i < objects; ++i)
        skin.objects.push_back(read_part(in, "object " + std::to_string(i), 0));

    // The last object must end exactly at the end of the data; anything left over rejects the
    // whole skin.
    if (in.remaining() != 0)
        fail(std::to_string(in.remaining()) + " bytes follow the last object");
    return skin;
}

} // namespace

const Part* Part::part(std::string_view part_name) const
{
    return find_named(parts, part_name);
}

const Property* Part::property(std::string_view property_name) const
{
    return find_named(properties, property_name);
}

namespace {

// Only the first property of that name is looked at: if it holds another type the result is null,
// even when a later one of the same name would fit.
template <typename T> const T* typed(const Part& part, std::string_view name)
{
    const Property* p = part.property(name);
    return p ? std::get_if<T>(&p->value) : nullptr;
}

} // namespace

const std::string* Part::text(std::string_view key) const
{
    return typed<std::string>(*this, key);
}
const int32_t* Part::integer(std::string_view key) const
{
    return typed<int32_t>(*this, key);
}
const Colour* Part::colour(std::string_view key) const
{
    return typed<Colour>(*this, key);
}
const Rect* Part::rect(std::string_view key) const
{
    return typed<Rect>(*this, key);
}
const ImageRef* Part::image(std::string_view key) const
{
    return typed<ImageRef>(*this, key);
}

const Image* SkinData::find_image(std::string_view key) const
{
    return find_named(images, key);
}
// Searches the top-level objects only; nested parts are reached through Part::part().
const Part* SkinData::find_object(std::string_view key) const
{
    return find_named(objects, key);
}

SkinData read_store(std::span<const uint8_t> store)
{
    if (store.empty())
        fail("the store is empty");
    if (store[0] == kNoSkin) {
        if (store.size() != 1)
            fail(std::to_string(store.size() - 1) + " bytes follow the \"no skin\" byte");
        // A default SkinData, whose has_skin is false.
        return {};
    }
    if (store[0] != kSkin)
        fail("the first byte is " + std::to_string(store[0]) + ", neither 0 (no skin) nor 2 (a skin)");
    // The size test comes first, since std::equal reads four bytes after the leading one. The zlib
    // stream then starts at offset 5.
    if (store.size() < 1 + kTag.size()
        || !std::equal(kTag.begin(), kTag.end(), store.begin() + 1,
            [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; }))
        fail("the tag \"SELZ\" is missing");
    std::vector<uint8_t> inner = inflate_skin(store.subspan(1 + kTag.size()));
    return decode(inner);
}

} // namespace skin
