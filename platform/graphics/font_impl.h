#pragma once

// What a resolved font holds, shared by the font and the canvas code.

#include "platform/graphics/graphics.h"

#include <cairo.h>

#include <optional>

namespace gfx {

struct Font::Impl {
    struct ScaledFontFree {
        void operator()(cairo_scaled_font_t*) const;
    };
    // Glyphs placed along a baseline from x = 0, and the advance of the whole line.
    struct Run {
        std::vector<cairo_glyph_t> glyphs;
        int width = 0;
    };

    FontDesc desc;
    std::string file;
    std::string family;
    double pixel_size = 0;
    int ascent = 0;
    int descent = 0;
    int tab_width = 0;
    bool synthetic_bold = false;
    std::unique_ptr<cairo_scaled_font_t, ScaledFontFree> scaled;

    Run layout(std::string_view line) const;
    // The font's own, or the default font's for a default-constructed Font.
    static const Impl& of(const Font&);
    static std::string utf8(std::string_view);
};

// The font files: every file that the store may add, and those that looking up a family adds (a
// known family's own files, every file for any other family).
std::vector<std::string> every_font_file();
std::vector<std::string> font_files_for(std::string_view family);

// A face as a family lists it: its file and index in the file, its family name, bold and italic.
struct FaceInfo {
    std::string file;
    int index = 0;
    std::string family;
    bool bold = false;
    bool italic = false;
    bool operator==(const FaceInfo&) const = default;
};

// A known family's faces, read from its files with FreeType (no fontconfig), in file order; nothing
// for any other family.
std::optional<std::vector<FaceInfo>> known_faces(std::string_view family);

} // namespace gfx
