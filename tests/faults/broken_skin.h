#pragma once

// The main form's definition with its stored skin malformed: the store's tag, the bytes after its
// kind, has a wrong last character, so the skin engine cannot read it.

#include <cctype>
#include <string>

inline std::string with_broken_skin(std::string text)
{
    // The value's bytes in hex after "SkinStream = {": the kind (two digits), then the tag (eight).
    std::size_t at = text.find("SkinStream = {");
    int digits = 0;
    for (std::size_t i = at == std::string::npos ? text.size() : at + 14; i < text.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            continue;
        if (++digits == 10) {
            text[i] = text[i] == '0' ? '1' : '0';
            break;
        }
    }
    return text;
}
