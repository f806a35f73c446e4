#pragma once

// The program's embedded resources by name: the form definitions (named by their form class, in
// capitals: "TFORMTICKMETER") and the bitmaps and icons ("SEBTN_OK", "MAINICON"). Names compare
// without regard to ASCII case. The data is static; the registry only points at it.

#include <cstdint>
#include <span>
#include <string_view>

namespace fw {

void RegisterResource(std::string_view name, std::span<const std::uint8_t> data);
void RegisterResource(std::string_view name, std::string_view text);
// Empty when there is none of that name.
std::span<const std::uint8_t> FindResource(std::string_view name);
// The same, throwing EResNotFound-style EReadError "Resource NAME not found" when missing.
std::span<const std::uint8_t> RequireResource(std::string_view name);

} // namespace fw
