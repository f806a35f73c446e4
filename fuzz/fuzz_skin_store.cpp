// Feeds arbitrary bytes to the skin store reader, twice: as a whole store, and as the inside of
// one (wrapped in the store's header and an uncompressed zlib stream), so that mutations reach the
// parser of the inflated skin instead of failing the stream's checksum. A SkinError (or another of
// the tool's own errors) is the expected answer to bad data; a crash, a sanitizer report, a leak or
// any other exception is a finding.

#include "platform/skin/store/store.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>
#include <zlib.h>

namespace {

void read(std::span<const std::uint8_t> store)
{
    try {
        skin::SkinData skin = skin::read_store(store);
        for (const skin::Image& image : skin.images)
            if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
                std::abort();
    } catch (const sys::Exception&) {
    }
}

std::vector<std::uint8_t> wrap_as_skin(std::span<const std::uint8_t> inner)
{
    std::vector<std::uint8_t> store { 2, 'S', 'E', 'L', 'Z' };
    uLongf length = compressBound(inner.size());
    store.resize(store.size() + length);
    if (compress2(store.data() + 5, &length, inner.data(), inner.size(), Z_NO_COMPRESSION) != Z_OK)
        std::abort();
    store.resize(5 + length);
    return store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    read(bytes);
    read(wrap_as_skin(bytes));
    return 0;
}
