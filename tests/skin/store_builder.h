#pragma once

// Builds stores byte by byte for the tests: the inner format, and the wrapping (byte 2, "SELZ",
// zlib), so that each test can make exactly the damage it is about.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

#include "tests/byte_builders.h"

namespace skintest {

using Bytes = std::vector<uint8_t>;

class Inner {
public:
    Inner& u8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    Inner& u32(uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(v >> shift));
        return *this;
    }
    Inner& text(const std::string& s)
    {
        u32(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Format version 1 and five header texts.
    Inner& header()
    {
        u32(1);
        for (const char* t : { "Test", "1.0", "a", "b", "c" })
            text(t);
        return *this;
    }
    Bytes bytes;
};

inline Bytes deflated(const Bytes& data, int level = 1)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

inline Bytes inflated(const Bytes& data)
{
    return testbytes::inflate_all(data, "inflate failed");
}

// Byte 2, "SELZ", and the zlib stream given.
inline Bytes wrapped_stream(const Bytes& stream)
{
    Bytes out;
    out.reserve(5 + stream.size());
    for (uint8_t b : { uint8_t(2), uint8_t('S'), uint8_t('E'), uint8_t('L'), uint8_t('Z') })
        out.push_back(b);
    for (uint8_t b : stream)
        out.push_back(b);
    return out;
}

inline Bytes wrapped(const Bytes& inner)
{
    return wrapped_stream(deflated(inner));
}

inline Bytes read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot be opened");
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes generated_store()
{
    return read_file(TM_SKIN_STORE_FILE);
}

} // namespace skintest
