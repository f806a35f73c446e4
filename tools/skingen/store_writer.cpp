#include "tools/skingen/store_writer.h"

#include <stdexcept>
#include <string>
#include <zlib.h>

namespace skingen {

namespace {

constexpr uint32_t kInnerFormatVersion = 1;

class Writer {
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    void u32(uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<uint8_t>(v >> shift));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void text(const std::string& s)
    {
        u32(static_cast<uint32_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> take() && { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

void write_part(Writer& w, const Part& part)
{
    w.text(part.name);
    w.u32(static_cast<uint32_t>(part.properties.size()));
    for (const auto& p : part.properties) {
        w.text(p.name);
        w.u8(static_cast<uint8_t>(p.type));
        switch (p.type) {
        case ValueType::String:
        case ValueType::ImageRef:
            w.text(p.text);
            break;
        case ValueType::Integer:
            w.i32(p.numbers[0]);
            break;
        case ValueType::Colour:
            w.u32(p.colour);
            break;
        case ValueType::Rect:
            for (int32_t n : p.numbers)
                w.i32(n);
            break;
        }
    }
    w.u32(static_cast<uint32_t>(part.parts.size()));
    for (const auto& child : part.parts)
        write_part(w, child);
}

} // namespace

std::vector<uint8_t> inner_bytes(const Skin& skin)
{
    Writer w;
    w.u32(kInnerFormatVersion);
    for (const auto& text : skin.header)
        w.text(text);
    w.u32(static_cast<uint32_t>(skin.images.size()));
    for (const auto& image : skin.images) {
        w.text(image.name);
        w.u32(image.width);
        w.u32(image.height);
        for (uint32_t pixel : image.pixels)
            w.u32(pixel);
    }
    w.u32(static_cast<uint32_t>(skin.objects.size()));
    for (const auto& object : skin.objects)
        write_part(w, object);
    return std::move(w).take();
}

std::vector<uint8_t> store_bytes(const Skin& skin)
{
    std::vector<uint8_t> inner = inner_bytes(skin);
    uLongf size = compressBound(static_cast<uLong>(inner.size()));
    std::vector<uint8_t> out(5 + size);
    out[0] = 2;
    out[1] = 'S';
    out[2] = 'E';
    out[3] = 'L';
    out[4] = 'Z';
    int rc = compress2(out.data() + 5, &size, inner.data(), static_cast<uLong>(inner.size()), Z_BEST_SPEED);
    if (rc != Z_OK)
        throw std::runtime_error("compress2 failed: " + std::to_string(rc));
    out.resize(5 + size);
    return out;
}

} // namespace skingen
