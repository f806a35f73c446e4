#pragma once

// Helpers for property setters: a stored value read as the kind a property takes, with EReadError
// ("Invalid property value") when it is of another kind or out of range.

#include "platform/framework/component.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fw {

[[noreturn]] void InvalidPropertyValue();

std::int64_t ReadInteger(const FormValue&, std::int64_t min, std::int64_t max);
int ReadInt(const FormValue&); // the int range
bool ReadBool(const FormValue&);
const std::string& ReadString(const FormValue&); // String, or an Identifier for a name
const std::string& ReadIdent(const FormValue&); // Identifier only
double ReadFloat(const FormValue&); // Float or Integer

// An identifier's index in a table of names (case-insensitive).
int ReadEnum(const FormValue&, std::span<const std::string_view> names);
// A set's bits: bit i for names[i].
unsigned ReadSet(const FormValue&, std::span<const std::string_view> names);

bool SameText(std::string_view, std::string_view); // ASCII case-insensitive

} // namespace fw
