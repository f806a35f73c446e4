#include "platform/framework/properties.h"

#include "platform/framework/exceptions.h"

#include <algorithm>
#include <limits>

namespace fw {

void InvalidPropertyValue()
{
    throw EReadError("Invalid property value");
}

bool SameText(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::int64_t ReadInteger(const FormValue& v, std::int64_t min, std::int64_t max)
{
    if (v.kind != FormValue::Kind::Integer || v.integer < min || v.integer > max)
        InvalidPropertyValue();
    return v.integer;
}

int ReadInt(const FormValue& v)
{
    return static_cast<int>(ReadInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool ReadBool(const FormValue& v)
{
    if (v.kind == FormValue::Kind::True)
        return true;
    if (v.kind == FormValue::Kind::False)
        return false;
    InvalidPropertyValue();
}

const std::string& ReadString(const FormValue& v)
{
    if (v.kind != FormValue::Kind::String && v.kind != FormValue::Kind::Identifier)
        InvalidPropertyValue();
    return v.text;
}

const std::string& ReadIdent(const FormValue& v)
{
    if (v.kind != FormValue::Kind::Identifier)
        InvalidPropertyValue();
    return v.text;
}

double ReadFloat(const FormValue& v)
{
    if (v.kind == FormValue::Kind::Float)
        return v.real;
    if (v.kind == FormValue::Kind::Integer)
        return static_cast<double>(v.integer);
    InvalidPropertyValue();
}

int ReadEnum(const FormValue& v, std::span<const std::string_view> names)
{
    const std::string& ident = ReadIdent(v);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameText(ident, names[i]))
            return static_cast<int>(i);
    }
    InvalidPropertyValue();
}

unsigned ReadSet(const FormValue& v, std::span<const std::string_view> names)
{
    if (v.kind != FormValue::Kind::Set)
        InvalidPropertyValue();
    unsigned bits = 0;
    for (const std::string& element : v.set) {
        auto it = std::find_if(
            names.begin(), names.end(), [&](std::string_view n) { return SameText(n, element); });
        if (it == names.end() || it - names.begin() >= 32)
            InvalidPropertyValue();
        bits |= 1u << (it - names.begin());
    }
    return bits;
}

} // namespace fw
