// Fonts: the known families' faces are read from their own files with FreeType, any other family
// is looked up in a private fontconfig configuration; FreeType reads the metrics that the classic
// platform's text measuring rests on (strike ascents, the OS/2 table's win ascent and descent); cairo draws
// with the same FreeType face, so each file is opened once. The faces and the resolved fonts live for the
// process.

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
struct CairoFaceFree {
    void operator()(cairo_font_face_t* p) const { cairo_font_face_destroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternFree>;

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

const KnownFamily* known_family(std::string_view family)
{
    std::string key = family_key(family);
    for (const KnownFamily& known : kKnownFamilies)
        if (family_key(known.family) == key)
            return &known;
    return nullptr;
}

// The FreeType library; every face opened on it holds a reference, so it outlives the last one,
// whoever lets go of that last (the store, or cairo when its last font on the face goes).
struct FtLibrary {
    FT_Library library = nullptr;
    FtLibrary()
    {
        if (FT_Init_FreeType(&library) != 0)
            throw GraphicsError("FT_Init_FreeType failed");
    }
    ~FtLibrary() { FT_Done_FreeType(library); }
    FtLibrary(const FtLibrary&) = delete;
    FtLibrary& operator=(const FtLibrary&) = delete;
};

// One face of one file, opened once for the process: the store reads its metrics and cairo draws
// with it.
struct FtFace {
    struct Strike {
        double pixel_size = 0;
        int ascent = 0;
        int descent = 0;
    };
    std::shared_ptr<FtLibrary> library; // declared first: released after the face
    FT_Face face = nullptr;
    // A bitmap face's strikes, read when it is opened: cairo sets the face's size as it draws
    // and remembers the size it set, so nothing else changes it afterwards.
    std::vector<Strike> strikes;

    FtFace(std::shared_ptr<FtLibrary> lib, const std::string& file, int index)
        : library(std::move(lib))
    {
        if (FT_New_Face(library->library, file.c_str(), index, &face) != 0) {
            face = nullptr;
            return;
        }
        if (FT_IS_SCALABLE(face))
            return;
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            if (FT_Select_Size(face, i) != 0)
                continue;
            strikes.push_back({ face->available_sizes[i].y_ppem / 64.0,
                static_cast<int>(std::lround(face->size->metrics.ascender / 64.0)),
                static_cast<int>(std::lround(-face->size->metrics.descender / 64.0)) });
        }
    }
    ~FtFace()
    {
        if (face)
            FT_Done_Face(face);
    }
    FtFace(const FtFace&) = delete;
    FtFace& operator=(const FtFace&) = delete;
};

// Ties a cairo font face to the FreeType face it draws with.
const cairo_user_data_key_t kFtFaceKey {};

void release_ft_face(void* holder)
{
    delete static_cast<std::shared_ptr<FtFace>*>(holder);
}

// What fontconfig would report of a face: bold from a weight of semi-bold or more, italic from an
// italic or oblique face.
FaceInfo describe(const std::string& file, int index, FT_Face face)
{
    bool bold = face->style_flags & FT_STYLE_FLAG_BOLD;
    bool italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        bold = os2->usWeightClass >= 600;
        italic = italic || (os2->fsSelection & (1u << 0 | 1u << 9));
    }
    return { file, index, face->family_name ? face->family_name : "", bold, italic };
}

class FontStore {
public:
    FontStore()
        : m_library(std::make_shared<FtLibrary>())
    {
    }
    FontStore(const FontStore&) = delete;
    FontStore& operator=(const FontStore&) = delete;

    std::shared_ptr<const Font::Impl> get(const FontDesc& desc)
    {
        std::lock_guard lock(m_mutex);
        auto key = std::make_tuple(desc.family, desc.height, desc.style);
        auto found = m_cache.find(key);
        if (found != m_cache.end())
            return found->second;
        auto impl = resolve(desc);
        m_cache.emplace(key, impl);
        return impl;
    }

    std::optional<std::vector<FaceInfo>> known_faces(std::string_view family)
    {
        std::lock_guard lock(m_mutex);
        return read_known_faces(family);
    }

private:
    // A known family's faces, read from its own files with FreeType; fontconfig is not needed for
    // them (a test checks that both give the same faces).
    std::optional<std::vector<FaceInfo>> read_known_faces(std::string_view family)
    {
        if (!known_family(family))
            return std::nullopt;
        std::vector<FaceInfo> faces;
        for (const std::string& file : font_files_for(family)) {
            const FtFace* first = face_of(file, 0);
            if (!first->face)
                continue;
            for (int index = 0; index < first->face->num_faces; ++index)
                if (const FtFace* f = face_of(file, index); f->face)
                    faces.push_back(describe(file, index, f->face));
        }
        return faces;
    }

    // Any other family is looked up in a private fontconfig configuration holding every file.
    // Adding a file makes fontconfig read its whole character map, so that waits for the first
    // such family.
    std::vector<FaceInfo> list_faces(const std::string& family)
    {
        if (!m_config) {
            m_config.reset(FcConfigCreate());
            if (!m_config)
                throw GraphicsError("FcConfigCreate failed");
            for (const std::string& file : every_font_file())
                FcConfigAppFontAddFile(m_config.get(), reinterpret_cast<const FcChar8*>(file.c_str()));
        }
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
        return faces;
    }

    // A family's faces in file order, listed once.
    const std::vector<FaceInfo>& faces_of(const std::string& family)
    {
        auto listed = m_families.find(family);
        if (listed == m_families.end()) {
            auto known = read_known_faces(family);
            std::vector<FaceInfo> faces = known ? std::move(*known) : list_faces(family);
            std::sort(faces.begin(), faces.end(), [](const FaceInfo& a, const FaceInfo& b) {
                return std::tie(a.file, a.index) < std::tie(b.file, b.index);
            });
            listed = m_families.emplace(family, std::move(faces)).first;
        }
        return listed->second;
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
        const FtFace* opened = face_of(info.file, info.index);
        FT_Face raw = opened->face;
        if (!raw)
            return std::nullopt;
        if (!FT_IS_SCALABLE(raw)) {
            for (const FtFace::Strike& s : opened->strikes)
                if (height < 0 ? s.ascent == -height : s.ascent + s.descent == height)
                    return Metrics { s.pixel_size, s.ascent, s.descent };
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

    // Each face is opened once for the process, a failed open remembered as well (face null).
    const FtFace* face_of(const std::string& file, int index)
    {
        auto key = std::make_pair(file, index);
        auto found = m_faces.find(key);
        if (found == m_faces.end())
            found = m_faces.emplace(key, std::make_shared<FtFace>(m_library, file, index)).first;
        return found->second.get();
    }

    // The cairo font face drawing with the opened face, made once per face. It holds a reference
    // to the FreeType face, dropped when cairo destroys it.
    cairo_font_face_t* cairo_face_of(const FaceInfo& info)
    {
        auto key = std::make_pair(info.file, info.index);
        auto made = m_cairo_faces.find(key);
        if (made != m_cairo_faces.end())
            return made->second.get();
        face_of(info.file, info.index);
        const std::shared_ptr<FtFace>& opened = m_faces.at(key);
        std::unique_ptr<cairo_font_face_t, CairoFaceFree> face(
            cairo_ft_font_face_create_for_ft_face(opened->face, FT_LOAD_DEFAULT));
        if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS)
            throw GraphicsError("cairo could not make a font face for " + info.file + ": "
                + cairo_status_to_string(cairo_font_face_status(face.get())));
        auto holder = std::make_unique<std::shared_ptr<FtFace>>(opened);
        if (cairo_font_face_set_user_data(face.get(), &kFtFaceKey, holder.get(), release_ft_face)
            != CAIRO_STATUS_SUCCESS)
            throw GraphicsError("cairo could not keep the face of " + info.file);
        holder.release(); // now cairo's
        return m_cairo_faces.emplace(key, std::move(face)).first->second.get();
    }

    std::shared_ptr<const Font::Impl> resolve(const FontDesc& desc)
    {
        int height = desc.height == 0 ? kDefaultHeight : desc.height;
        if (height < -kMaxHeight || height > kMaxHeight)
            throw GraphicsError("A font height of " + std::to_string(desc.height)
                + " pixels is out of range (-" + std::to_string(kMaxHeight) + " to "
                + std::to_string(kMaxHeight) + ")");
        std::vector<std::string> names { desc.family };
        for (auto [family, substitute] : kSubstitutes)
            if (same_family(desc.family, family))
                names.emplace_back(substitute);
        names.emplace_back(kFallback);
        for (const auto& name : names) {
            auto face = choose(name, desc.style);
            if (!face)
                continue;
            auto metrics = metrics_of(*face, height);
            if (!metrics)
                continue;
            return make_impl(desc, *face, *metrics);
        }
        throw GraphicsError("No font can be found for \"" + desc.family + "\", " + std::to_string(desc.height)
            + " pixels, nor the fallback \"" + kFallback + "\"");
    }

    std::shared_ptr<const Font::Impl> make_impl(
        const FontDesc& desc, const FaceInfo& face, const Metrics& metrics)
    {
        cairo_font_face_t* font_face = cairo_face_of(face);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, metrics.pixel_size, metrics.pixel_size);
        cairo_matrix_init_identity(&identity);
        // No anti-aliasing, full hinting; embedded bitmaps stay on (the face's load flags do not
        // turn them off).
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_scaled_font_t* scaled = cairo_scaled_font_create(font_face, &size, &identity, options);
        cairo_font_options_destroy(options);
        if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
            std::string why = cairo_status_to_string(cairo_scaled_font_status(scaled));
            cairo_scaled_font_destroy(scaled);
            throw GraphicsError("cairo_scaled_font_create failed for " + face.file + ": " + why);
        }

        auto impl = std::make_shared<Font::Impl>();
        impl->desc = desc;
        impl->file = face.file;
        impl->family = face.family;
        impl->pixel_size = metrics.pixel_size;
        impl->ascent = metrics.ascent;
        impl->descent = metrics.descent;
        impl->synthetic_bold = (desc.style & kBold) && !face.bold;
        impl->scaled.reset(scaled);
        impl->tab_width = 8 * impl->layout("x").width;
        return impl;
    }

    // Released in reverse: the cairo faces first (each lets go of its FreeType face when cairo
    // has no font left on it), then the store's own hold on the faces and the library.
    std::shared_ptr<FtLibrary> m_library;
    std::map<std::pair<std::string, int>, std::shared_ptr<FtFace>> m_faces;
    std::map<std::pair<std::string, int>, std::unique_ptr<cairo_font_face_t, CairoFaceFree>> m_cairo_faces;
    std::unique_ptr<FcConfig, FcConfigFree> m_config;
    std::map<std::string, std::vector<FaceInfo>> m_families;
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
    const KnownFamily* known = known_family(family);
    if (!known)
        return every_font_file();
    std::vector<std::string> out;
    std::error_code error;
    for (const char* name : known->files)
        if (name && std::filesystem::exists(std::filesystem::path(known->dir) / name, error))
            out.push_back((std::filesystem::path(known->dir) / name).string());
    return out;
}

std::optional<std::vector<FaceInfo>> known_faces(std::string_view family)
{
    return store().known_faces(family);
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
    return font.impl ? *font.impl : *store().get(FontDesc {});
}

Font Font::get(const FontDesc& desc)
{
    return Font { store().get(desc) };
}

const FontDesc& Font::desc() const
{
    return Impl::of(*this).desc;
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
