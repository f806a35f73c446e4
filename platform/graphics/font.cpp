// Fonts: a private fontconfig configuration lists the faces; FreeType reads the metrics that the
// classic platform's text measuring rests on (strike ascents, Windows ascent and descent); cairo
// draws. The configuration, the FreeType library and the resolved fonts live for the process.

#include "platform/graphics/font_impl.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

namespace gfx {

namespace {

constexpr const char* kWineFonts = "/usr/share/wine/fonts";
constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kFallback = "DejaVu Sans";
constexpr int kDefaultHeight = -11;
constexpr int kMaxHeight = 2048;

// The bitmap families' stated substitutes for a height that none of their strikes has.
constexpr std::pair<const char*, const char*> kSubstitutes[] = { { "MS Sans Serif", "Tahoma" } };

struct FcConfigFree {
    void operator()(FcConfig* p) const { FcConfigDestroy(p); }
};
struct FcPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FcObjectSetFree {
    void operator()(FcObjectSet* p) const { FcObjectSetDestroy(p); }
};
struct FcFontSetFree {
    void operator()(FcFontSet* p) const { FcFontSetDestroy(p); }
};
struct FtFaceFree {
    void operator()(FT_Face p) const { FT_Done_Face(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternFree>;

struct FaceInfo {
    std::string file;
    int index = 0;
    std::string family;
    bool bold = false;
    bool italic = false;
};

struct Metrics {
    double pixel_size = 0;
    int ascent = 0;
    int descent = 0;
};

bool same_family(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

constexpr std::array<const char*, 4> kFallbackFiles
    = { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf" };

// Families whose faces are in these files and in no other file of the set (a test checks that
// against a scan of every file).

struct KnownFamily {
    const char* family;
    const char* dir;
    std::array<const char*, 4> files;
};
constexpr KnownFamily kKnownFamilies[] = {
    { "MS Sans Serif", kWineFonts, { "ms_sans_serif.ttf" } },
    { "Tahoma", kWineFonts, { "tahoma.ttf", "tahomabd.ttf" } },
    { kFallback, kDejaVuDir, kFallbackFiles },
};

// A family name as fontconfig compares it: without blanks, in any case.
std::string family_key(std::string_view family)
{
    std::string key;
    for (char c : family)
        if (c != ' ')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

class FontStore {
public:
    FontStore()
    {
        if (FT_Init_FreeType(&m_ft) != 0)
            throw GraphicsError("FT_Init_FreeType failed");
        m_config.reset(FcConfigCreate());
        if (!m_config)
            throw GraphicsError("FcConfigCreate failed");
    }
    ~FontStore()
    {
        m_faces.clear(); // before the library that owns them
        FT_Done_FreeType(m_ft);
    }
    FontStore(const FontStore&) = delete;
    FontStore& operator=(const FontStore&) = delete;

    std::shared_ptr<const Font::Impl> get(const FontSpec& spec)
    {
        std::lock_guard lock(m_mutex);
        auto key = std::make_tuple(spec.family, spec.height, spec.style);
        auto found = m_cache.find(key);
        if (found != m_cache.end())
            return found->second;
        auto impl = resolve(spec);
        m_cache.emplace(key, impl);
        return impl;
    }

private:
    // Adding a file makes fontconfig read its whole character map, so each file is added only
    // when a family that may be in it is first looked up.
    void add_files_for(std::string_view family)
    {
        for (const std::string& file : font_files_for(family))
            if (m_added.insert(file).second)
                FcConfigAppFontAddFile(m_config.get(), reinterpret_cast<const FcChar8*>(file.c_str()));
    }

    // A family's faces, listed once: the files that may carry it are added on the first look, and
    // a known family's files carry no other family, so later additions leave its list as it was.
    const std::vector<FaceInfo>& faces_of(const std::string& family)
    {
        auto listed = m_families.find(family);
        if (listed == m_families.end())
            listed = m_families.emplace(family, list_faces(family)).first;
        return listed->second;
    }

    std::vector<FaceInfo> list_faces(const std::string& family)
    {
        add_files_for(family);
        PatternPtr pattern(FcPatternCreate());
        std::unique_ptr<FcObjectSet, FcObjectSetFree> objects(
            FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr));
        if (!pattern || !objects)
            throw GraphicsError("fontconfig could not allocate a pattern");
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        std::unique_ptr<FcFontSet, FcFontSetFree> set(
            FcFontList(m_config.get(), pattern.get(), objects.get()));
        std::vector<FaceInfo> faces;
        if (!set)
            return faces;
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            FcChar8* file = nullptr;
            FcChar8* name = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            // A face lists several family names (localised ones too); report the one asked for.
            for (int n = 0; FcPatternGetString(p, FC_FAMILY, n, &name) == FcResultMatch; ++n)
                if (same_family(reinterpret_cast<const char*>(name), family))
                    break;
            FcPatternGetInteger(p, FC_INDEX, 0, &index);
            FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(p, FC_SLANT, 0, &slant);
            faces.push_back({ reinterpret_cast<const char*>(file), index,
                name ? reinterpret_cast<const char*>(name) : family, weight >= FC_WEIGHT_DEMIBOLD,
                slant != FC_SLANT_ROMAN });
        }
        std::sort(faces.begin(), faces.end(), [](const FaceInfo& a, const FaceInfo& b) {
            return std::tie(a.file, a.index) < std::tie(b.file, b.index);
        });
        return faces;
    }

    // The face of the family closest in style: weight first, then slant.
    std::optional<FaceInfo> choose(const std::string& family, unsigned style)
    {
        const auto& faces = faces_of(family);
        if (faces.empty())
            return std::nullopt;
        bool bold = style & kBold, italic = style & kItalic;
        auto cost = [&](const FaceInfo& f) { return (f.bold != bold) * 2 + (f.italic != italic); };
        return *std::min_element(faces.begin(), faces.end(),
            [&](const FaceInfo& a, const FaceInfo& b) { return cost(a) < cost(b); });
    }

    // The size to draw the face at for the height, or nothing when the face is a set of bitmap
    // strikes none of which has that height.
    std::optional<Metrics> metrics_of(const FaceInfo& info, int height)
    {
        FT_Face raw = face_of(info);
        if (!raw)
            return std::nullopt;
        if (!FT_IS_SCALABLE(raw)) {
            for (int i = 0; i < raw->num_fixed_sizes; ++i) {
                if (FT_Select_Size(raw, i) != 0)
                    continue;
                int ascent = static_cast<int>(std::lround(raw->size->metrics.ascender / 64.0));
                int descent = static_cast<int>(std::lround(-raw->size->metrics.descender / 64.0));
                if (height < 0 ? ascent == -height : ascent + descent == height)
                    return Metrics { raw->available_sizes[i].y_ppem / 64.0, ascent, descent };
            }
            return std::nullopt;
        }
        double units = raw->units_per_EM;
        double up = raw->ascender, down = -raw->descender;
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(raw, FT_SFNT_OS2));
            os2 && os2->usWinAscent + os2->usWinDescent > 0) {
            up = os2->usWinAscent;
            down = os2->usWinDescent;
        }
        if (units <= 0 || up + down <= 0)
            return std::nullopt;
        double em = height < 0 ? -height : std::max(1L, std::lround(height * units / (up + down)));
        return Metrics { em, static_cast<int>(std::lround(up * em / units)),
            static_cast<int>(std::lround(down * em / units)) };
    }

    // The face opened for its metrics stays open for the process: one open per face, not one per
    // font that uses it. Nothing but metrics_of uses it (cairo opens its own).
    FT_Face face_of(const FaceInfo& info)
    {
        auto key = std::make_pair(info.file, info.index);
        auto found = m_faces.find(key);
        if (found == m_faces.end()) {
            FT_Face raw = nullptr;
            if (FT_New_Face(m_ft, info.file.c_str(), info.index, &raw) != 0)
                raw = nullptr;
            found = m_faces.emplace(key, std::unique_ptr<FT_FaceRec_, FtFaceFree>(raw)).first;
        }
        return found->second.get();
    }

    std::shared_ptr<const Font::Impl> resolve(const FontSpec& spec)
    {
        int height = spec.height == 0 ? kDefaultHeight : spec.height;
        if (height < -kMaxHeight || height > kMaxHeight)
            throw GraphicsError("A font height of " + std::to_string(spec.height)
                + " pixels is out of range (-" + std::to_string(kMaxHeight) + " to "
                + std::to_string(kMaxHeight) + ")");
        std::vector<std::string> names { spec.family };
        for (auto [family, substitute] : kSubstitutes)
            if (same_family(spec.family, family))
                names.emplace_back(substitute);
        names.emplace_back(kFallback);
        for (const auto& name : names) {
            auto face = choose(name, spec.style);
            if (!face)
                continue;
            auto metrics = metrics_of(*face, height);
            if (!metrics)
                continue;
            return make_impl(spec, *face, *metrics);
        }
        throw GraphicsError("No font can be found for \"" + spec.family + "\", " + std::to_string(spec.height)
            + " pixels, nor the fallback \"" + kFallback + "\"");
    }

    std::shared_ptr<const Font::Impl> make_impl(
        const FontSpec& spec, const FaceInfo& face, const Metrics& metrics)
    {
        PatternPtr pattern(FcPatternCreate());
        if (!pattern)
            throw GraphicsError("fontconfig could not allocate a pattern");
        FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(face.file.c_str()));
        FcPatternAddInteger(pattern.get(), FC_INDEX, face.index);
        FcPatternAddBool(pattern.get(), FC_ANTIALIAS, FcFalse);
        FcPatternAddBool(pattern.get(), FC_HINTING, FcTrue);
        FcPatternAddInteger(pattern.get(), FC_HINT_STYLE, FC_HINT_FULL);
        FcPatternAddBool(pattern.get(), FC_AUTOHINT, FcFalse);
        FcPatternAddBool(pattern.get(), FC_EMBEDDED_BITMAP, FcTrue);
        cairo_font_face_t* font_face = cairo_ft_font_face_create_for_pattern(pattern.get());

        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, metrics.pixel_size, metrics.pixel_size);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_scaled_font_t* scaled = cairo_scaled_font_create(font_face, &size, &identity, options);
        cairo_font_options_destroy(options);
        cairo_font_face_destroy(font_face);
        if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
            std::string why = cairo_status_to_string(cairo_scaled_font_status(scaled));
            cairo_scaled_font_destroy(scaled);
            throw GraphicsError("cairo_scaled_font_create failed for " + face.file + ": " + why);
        }

        auto impl = std::make_shared<Font::Impl>();
        impl->spec = spec;
        impl->file = face.file;
        impl->family = face.family;
        impl->pixel_size = metrics.pixel_size;
        impl->ascent = metrics.ascent;
        impl->descent = metrics.descent;
        impl->synthetic_bold = (spec.style & kBold) && !face.bold;
        impl->scaled.reset(scaled);
        impl->tab_width = 8 * impl->layout("x").width;
        return impl;
    }

    FT_Library m_ft = nullptr;
    std::unique_ptr<FcConfig, FcConfigFree> m_config;
    std::set<std::string> m_added;
    std::map<std::string, std::vector<FaceInfo>> m_families;
    std::map<std::pair<std::string, int>, std::unique_ptr<FT_FaceRec_, FtFaceFree>> m_faces;
    std::mutex m_mutex;
    std::map<std::tuple<std::string, int, unsigned>, std::shared_ptr<const Font::Impl>> m_cache;
};

FontStore& store()
{
    static FontStore fonts;
    return fonts;
}

bool valid_utf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        if (n == 0 || s.size() - i <= n)
            return false;
        std::uint32_t cp = c & (0x3F >> n);
        for (std::size_t k = 1; k <= n; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (b & 0x3F);
        }
        constexpr std::uint32_t kLeast[] = { 0, 0x80, 0x800, 0x10000 };
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

} // namespace

std::vector<std::string> every_font_file()
{
    // The TrueType files only: the .fon files of the same directory carry no Unicode map, so text
    // could not be looked up in them.
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kWineFonts, error))
        if (entry.path().extension() == ".ttf")
            files.push_back(entry.path());
    for (const char* name : kFallbackFiles)
        files.push_back(std::filesystem::path(kDejaVuDir) / name);
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& file : files)
        if (std::filesystem::exists(file, error))
            out.push_back(file.string());
    return out;
}

std::vector<std::string> font_files_for(std::string_view family)
{
    std::string key = family_key(family);
    for (const KnownFamily& known : kKnownFamilies) {
        if (family_key(known.family) != key)
            continue;
        std::vector<std::string> out;
        std::error_code error;
        for (const char* name : known.files)
            if (name && std::filesystem::exists(std::filesystem::path(known.dir) / name, error))
                out.push_back((std::filesystem::path(known.dir) / name).string());
        return out;
    }
    return every_font_file();
}

void Font::Impl::ScaledFontFree::operator()(cairo_scaled_font_t* p) const
{
    cairo_scaled_font_destroy(p);
}

std::string Font::Impl::utf8(std::string_view text)
{
    if (valid_utf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

Font::Impl::Run Font::Impl::layout(std::string_view line) const
{
    Run run;
    std::string text = utf8(line);
    std::string_view rest = text;
    double x = 0;
    while (true) {
        std::size_t tab = rest.find('\t');
        std::string_view segment = rest.substr(0, tab);
        if (!segment.empty()) {
            cairo_glyph_t* glyphs = nullptr;
            int count = 0;
            cairo_status_t status = cairo_scaled_font_text_to_glyphs(scaled.get(), x, 0, segment.data(),
                static_cast<int>(segment.size()), &glyphs, &count, nullptr, nullptr, nullptr);
            if (status != CAIRO_STATUS_SUCCESS)
                throw GraphicsError(std::string("cairo_scaled_font_text_to_glyphs failed: ")
                    + cairo_status_to_string(status));
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(scaled.get(), glyphs, count, &extents);
            std::size_t first = run.glyphs.size();
            run.glyphs.insert(run.glyphs.end(), glyphs, glyphs + count);
            cairo_glyph_free(glyphs);
            if (count > 0)
                x = run.glyphs[first].x + extents.x_advance;
            if (synthetic_bold) {
                // Each glyph's advance grows by one pixel: the glyph moves by one per glyph before it.
                for (std::size_t i = first; i < run.glyphs.size(); ++i)
                    run.glyphs[i].x += static_cast<double>(i - first);
                x += count;
            }
        }
        if (tab == std::string_view::npos)
            break;
        if (tab_width > 0)
            x = (std::floor(x / tab_width) + 1) * tab_width;
        rest.remove_prefix(tab + 1);
    }
    run.width = static_cast<int>(std::lround(x));
    return run;
}

const Font::Impl& Font::Impl::of(const Font& font)
{
    return font.impl ? *font.impl : *store().get(FontSpec {});
}

Font Font::get(const FontSpec& spec)
{
    return Font { store().get(spec) };
}

const FontSpec& Font::spec() const
{
    return Impl::of(*this).spec;
}

std::string Font::face_file() const
{
    return Impl::of(*this).file;
}

std::string Font::face_family() const
{
    return Impl::of(*this).family;
}

double Font::pixel_size() const
{
    return Impl::of(*this).pixel_size;
}

int Font::ascent() const
{
    return Impl::of(*this).ascent;
}

int Font::line_height() const
{
    return Impl::of(*this).ascent + Impl::of(*this).descent;
}

TextExtent Font::measure(std::string_view line) const
{
    return { Impl::of(*this).layout(line).width, line_height() };
}

std::vector<std::string> Font::wrap(std::string_view text, int width) const
{
    std::vector<std::string> lines;
    while (true) {
        std::size_t end = text.find('\n');
        std::string_view paragraph = text.substr(0, end);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        // Fill the line word by word; a word that does not fit starts the next line.
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            std::size_t start = paragraph.find_first_not_of(' ', at);
            if (start == std::string_view::npos)
                break;
            std::size_t stop = std::min(paragraph.find(' ', start), paragraph.size());
            std::string candidate = line.empty() ? std::string(paragraph.substr(at, stop - at))
                                                 : line + std::string(paragraph.substr(at, stop - at));
            if (!line.empty() && Impl::of(*this).layout(candidate).width > width) {
                lines.push_back(line);
                line = std::string(paragraph.substr(start, stop - start));
            } else {
                line = candidate;
            }
            at = stop;
        }
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace gfx
