/*
 * Keeps one process-wide map from names to byte spans. Registration and lookup both fold the name
 * through key(), so the two sides agree on its spelling.
 */
#include "platform/framework/reader/resources.h"

#include "platform/framework/exceptions.h"

#include <map>
#include <string>

namespace fw {

namespace {

std::string key(std::string_view name)
{
    std::string k(name);
    for (char& c : k)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return k;
}

std::map<std::string, std::span<const std::uint8_t>, std::less<>>& registry()
{
    // Built on first use, so a registration that runs during another file's static initialisation
    // finds a ready map.
    static std::map<std::string, std::span<const std::uint8_t>, std::less<>> resources;
    return resources;
}

} // namespace

void RegisterResource(std::string_view name, std::span<const std::uint8_t> data)
{
    registry()[key(name)] = data;
}

void RegisterResource(std::string_view name, std::string_view text)
{
    RegisterResource(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::span<const std::uint8_t> FindResource(std::string_view name)
{
    auto it = registry().find(key(name));
    return it == registry().end() ? std::span<const std::uint8_t> {} : it->second;
}

std::span<const std::uint8_t> RequireResource(std::string_view name)
{
    auto data = FindResource(name);
    // A resource registered with no bytes also ends up here, as FindResource gives an empty span
    // for both cases.
    if (data.empty())
        throw EReadError("Resource " + key(name) + " not found");
    return data;
}

} // namespace fw
