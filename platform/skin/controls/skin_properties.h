#pragma once

// Helpers shared by the skinned components' property tables.

#include "platform/framework/component.h"
#include "platform/framework/properties.h"

#include <cstdint>
#include <vector>

namespace skin {

inline const std::vector<std::uint8_t>& read_binary(const fw::FormValue& v)
{
    if (v.kind != fw::FormValue::Kind::Binary)
        fw::InvalidPropertyValue();
    return v.bytes;
}

// A reference to a component of class T, linked once the form is read; one of another class is an
// invalid value.
template <class T, class Set> void link_reference(const fw::FormValue& v, fw::ReadContext& ctx, Set set)
{
    ctx.reference(fw::ReadIdent(v), [set](fw::TComponent* target) {
        auto* typed = dynamic_cast<T*>(target);
        if (!typed)
            fw::InvalidPropertyValue();
        set(typed);
    });
}

inline int read_range(const fw::FormValue& v, int min, int max)
{
    return static_cast<int>(fw::ReadInteger(v, min, max));
}

} // namespace skin
