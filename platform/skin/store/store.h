#pragma once

// The skin store: the bytes that a skin engine holds, and the skin read from them.
//
// A store is one byte 0 (no skin) or the byte 2, the tag "SELZ" and a zlib stream that inflates
// to the skin: five header texts, named images of 32 bits per pixel and named skin objects, each a
// tree of parts with typed properties. The inner format is described in FORMAT.md beside this file.
//
// read_store() checks every count and size against the data it has before it reads or allocates:
// a malformed store raises SkinError naming what is wrong, never reads outside its input, and
// cannot make the reader allocate more than kMaxInflatedSize bytes for the inflated skin (plus
// the decoded copy of it). Names of images, objects, parts and properties are matched without
// regard to (ASCII) case.

#include "platform/system/exception.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace skin {

class SkinError : public sys::Exception {
public:
    [[gnu::noinline]] explicit SkinError(std::string message);
};

// The largest inflated skin that the reader accepts.
inline constexpr size_t kMaxInflatedSize = 16 * 1024 * 1024;
// The largest width or height of an image, and the deepest nesting of parts.
inline constexpr uint32_t kMaxImageSide = 16384;
inline constexpr int kMaxPartDepth = 32;

// 0xAARRGGBB.
struct Colour {
    uint32_t argb = 0;
    bool operator==(const Colour&) const = default;
    uint8_t alpha() const { return static_cast<uint8_t>(argb >> 24); }
    uint8_t red() const { return static_cast<uint8_t>(argb >> 16); }
    uint8_t green() const { return static_cast<uint8_t>(argb >> 8); }
    uint8_t blue() const { return static_cast<uint8_t>(argb); }
};

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Rect&) const = default;
};

// A property's value naming one of the skin's images.
struct ImageRef {
    std::string name;
    bool operator==(const ImageRef&) const = default;
};

using Value = std::variant<std::string, int32_t, Colour, Rect, ImageRef>;

struct Property {
    std::string name;
    Value value;
};

// 32 bits per pixel, 0xAARRGGBB with straight (not premultiplied) alpha, row by row from the top;
// alpha 0 is a transparent pixel.
struct Image {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t pixel(uint32_t x, uint32_t y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

// A skin object is its root part: the object's name, its properties, its parts.
struct Part {
    std::string name;
    std::vector<Property> properties;
    std::vector<Part> parts;

    const Part* part(std::string_view key) const;
    const Property* property(std::string_view key) const;
    // Typed lookups: null when the property is missing or holds another type.
    const std::string* text(std::string_view key) const;
    const int32_t* integer(std::string_view key) const;
    const Colour* colour(std::string_view key) const;
    const Rect* rect(std::string_view key) const;
    const ImageRef* image(std::string_view key) const;
};

struct Header {
    std::string name;
    std::string version;
    std::string author;
    std::string url;
    std::string comment;
};

class SkinData {
public:
    // False for the "no skin" store: then the header is empty and there are no images or objects.
    bool has_skin = false;
    Header header;
    std::vector<Image> images;
    std::vector<Part> objects;

    const Image* find_image(std::string_view key) const;
    const Part* find_object(std::string_view key) const;
    // The image that a property of an object names, or null.
    const Image* image_of(const ImageRef* ref) const { return ref ? find_image(ref->name) : nullptr; }
};

// Throws SkinError for a malformed store.
SkinData read_store(std::span<const uint8_t> store);

// ASCII case-insensitive comparison, as names are matched.
bool same_name(std::string_view a, std::string_view b);

} // namespace skin
