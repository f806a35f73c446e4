#pragma once

// The skin as its text sources describe it: the header texts, the images (painted from their
// recipes) and the skin objects. Reading fails with SourceError naming the file and line.

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace skingen {

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Image {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels; // ARGB, straight alpha, row by row
};

// Type codes as the store writes them.
enum class ValueType : uint8_t { String = 1, Integer = 2, Colour = 3, Rect = 4, ImageRef = 5 };

struct Property {
    std::string name;
    ValueType type = ValueType::Integer;
    std::string text; // String, ImageRef
    std::array<int32_t, 4> numbers {}; // Integer (first), Rect (x, y, width, height)
    uint32_t colour = 0; // Colour, ARGB
};

struct Part {
    std::string name;
    std::vector<Property> properties;
    std::vector<Part> parts;
};

struct Skin {
    std::array<std::string, 5> header; // name, version, author, url, comment
    std::vector<Image> images;
    std::vector<Part> objects;
};

// Reads header.txt, params.txt, images.txt and objects.txt from dir.
Skin load_skin(const std::filesystem::path& dir);

} // namespace skingen
