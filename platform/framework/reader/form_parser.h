#pragma once

// The text form format, parsed into a tree: one object per component, its properties in the
// stored order and its nested objects in the stored order. Only what a form of this tool stores is
// accepted:
//
//   object Name: TClass        properties and nested objects, then "end"
//   Name = 12 | -3 | 9.75      integers and floats (read without regard to the locale)
//   Name = 'it''s'#13#10 + 'more'   strings: quoted runs, #nn characters, + continuation
//   Name = clBtnFace | True    identifiers; True and False are kinds of their own
//   Name = [fsBold, fsItalic]  sets of identifiers
//   Name = { 0A0B0C }          binary data in hex
//   Font.Name = 'x'            dotted property names
//
// Anything else is a syntax error. Every failure throws EReadError naming the line, the component
// and the property. Sizes are bounded (FormLimits) so that a hostile text cannot exhaust memory or
// the stack.

#include "platform/framework/component.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct FormProperty {
    std::string name;
    FormValue value;
    int line = 0;
};

struct FormObject {
    std::string name;
    std::string class_name;
    int line = 0;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;
};

struct FormLimits {
    std::size_t max_text = 32u << 20; // bytes of form text
    int max_depth = 32; // nesting of objects, the root counting as 1
    std::size_t max_objects = 1024; // in the whole form
    std::size_t max_properties = 256; // per object
    std::size_t max_string = 64u << 10; // bytes of one decoded string
    std::size_t max_binary = 4u << 20; // bytes of one binary value
    std::size_t max_set = 64; // identifiers in one set
};

FormObject ParseForm(std::string_view text, const FormLimits& = {});

std::string ReadErrorMessage(
    int line, std::string_view component, std::string_view property, std::string_view what);
// Throws EReadError with ReadErrorMessage: "Error reading Component.Property at line N: what" (the property
// left out when there is none).
[[noreturn]] void ThrowReadError(
    int line, std::string_view component, std::string_view property, std::string_view what);

} // namespace fw
