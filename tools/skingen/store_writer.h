#pragma once

// Serialises a skin into the store format (described beside the reader, FORMAT.md): byte 2, the
// tag "SELZ", then the inner format compressed by zlib at its fastest level.

#include "tools/skingen/skin_source.h"

#include <cstdint>
#include <vector>

namespace skingen {

std::vector<uint8_t> inner_bytes(const Skin& skin);
std::vector<uint8_t> store_bytes(const Skin& skin);

} // namespace skingen
