#pragma once

// Helpers shared by the skinned components' property tables.

#include "platform/framework/component.h"
#include "platform/framework/control.h"
#include "platform/framework/exceptions.h"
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

// A property setter's body: stores the value and redraws the control when it changes.
template <class T> void set_and_redraw(fw::TControl& control, T& field, const T& value)
{
    if (value == field)
        return;
    field = value;
    control.Invalidate();
}

// The setters of the look the skinned button and label share.
inline void set_blend_value(fw::TControl& control, int& field, int value)
{
    if (value < 0 || value > 255)
        fw::InvalidPropertyValue();
    set_and_redraw(control, field, value);
}

} // namespace skin
