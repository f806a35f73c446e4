/*
 * Pins down how a font request becomes a face on disk and what that face measures. Requests go
 * through Font::get, and the chosen file, heights, text widths and line breaks are compared with
 * fixed values, so these depend on the font files present and change with them. The last two tests
 * go below Font and check the lookup of files and faces, with fontconfig as the independent
 * reference.
 */
#include "platform/graphics/font_impl.h"
#include "platform/graphics/graphics.h"

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <strings.h>
#include <tuple>

namespace {

using gfx::Font;
using gfx::FontDesc;

// Drops the directory, so the expected names hold wherever the fonts are installed.
std::string file_name(const Font& f)
{
    return std::filesystem::path(f.face_file()).filename().string();
}

// What each FontDesc resolves to on this system's fonts: the bitmap strikes where one has the height,
// the stated substitute where none has, the fallback for a family that is not there.
TEST(FontResolution, FamilyHeightAndStyleGiveTheFaceAndItsHeights)
{
    struct Case {
        FontDesc desc;
        const char* file;
        const char* family;
        double pixel_size;
        int ascent;
        int line_height;
    };
    // A negative height asks for a character height and a positive one for the whole line: -11 and
    // 13 both reach the strike with ascent 11 and line height 13, and Tahoma at 13 comes out at 11
    // pixels. Zero gives the default size. There is no strike for -12, so Tahoma takes over at 12
    // pixels, and a bold request then gets Tahoma's bold file.
    const Case cases[] = {
        { { "MS Sans Serif", -11, 0 }, "ms_sans_serif.ttf", "MS Sans Serif", 13, 11, 13 },
        { { "MS Sans Serif", 13, 0 }, "ms_sans_serif.ttf", "MS Sans Serif", 13, 11, 13 },
        { { "MS Sans Serif", 0, 0 }, "ms_sans_serif.ttf", "MS Sans Serif", 13, 11, 13 },
        { { "ms sans serif", -11, 0 }, "ms_sans_serif.ttf", "MS Sans Serif", 13, 11, 13 },
        { { "MS Sans Serif", -13, gfx::kBold }, "ms_sans_serif.ttf", "MS Sans Serif", 16, 13, 16 },
        { { "MS Sans Serif", -16, 0 }, "ms_sans_serif.ttf", "MS Sans Serif", 20, 16, 20 },
        { { "MS Sans Serif", -12, 0 }, "tahoma.ttf", "Tahoma", 12, 12, 14 },
        { { "MS Sans Serif", -19, 0 }, "tahoma.ttf", "Tahoma", 19, 19, 23 },
        { { "MS Sans Serif", -24, gfx::kBold }, "tahomabd.ttf", "Tahoma", 24, 24, 29 },
        { { "Tahoma", -11, 0 }, "tahoma.ttf", "Tahoma", 11, 11, 13 },
        { { "Tahoma", -13, gfx::kBold }, "tahomabd.ttf", "Tahoma", 13, 13, 16 },
        { { "Tahoma", 13, 0 }, "tahoma.ttf", "Tahoma", 11, 11, 13 },
        { { "No Such Family", -11, 0 }, "DejaVuSans.ttf", "DejaVu Sans", 11, 10, 13 },
        { { "No Such Family", -11, gfx::kBold | gfx::kItalic }, "DejaVuSans-BoldOblique.ttf", "DejaVu Sans",
            11, 10, 13 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            c.desc.family + " " + std::to_string(c.desc.height) + " style " + std::to_string(c.desc.style));
        Font f = Font::get(c.desc);
        EXPECT_EQ(file_name(f), c.file);
        EXPECT_EQ(f.face_family(), c.family);
        EXPECT_EQ(f.pixel_size(), c.pixel_size);
        EXPECT_EQ(f.ascent(), c.ascent);
        EXPECT_EQ(f.line_height(), c.line_height);
        // The font reports the request as it was made, not the face that was found, so "ms sans
        // serif" keeps its spelling even though face_family() does not.
        EXPECT_EQ(f.desc(), c.desc);
    }
}

TEST(FontResolution, AbsurdHeightsAreRefused)
{
    // The limit is 2048 either way, and the line after the loop checks that the limit itself still
    // works. INT_MIN is included because it cannot be negated in an int.
    for (int height : { INT_MIN, -2049, 2049, INT_MAX })
        EXPECT_THROW(Font::get({ "MS Sans Serif", height, 0 }), gfx::GraphicsError) << height;
    EXPECT_EQ(Font::get({ "Tahoma", -2048, 0 }).pixel_size(), 2048);
}

TEST(FontMeasure, KnownStringsHaveStableExtents)
{
    struct Case {
        FontDesc desc;
        const char* text;
        gfx::TextExtent extent;
    };
    // An empty description means the default font. Empty text has no width but keeps the line
    // height, and the request for -24 is measured with the substitute face, hence the height of
    // 29.
    const Case cases[] = {
        { {}, "0", { 6, 13 } },
        { {}, "Tickmeter: 1234.56 MHz", { 117, 13 } },
        { { "MS Sans Serif", -13, gfx::kBold }, "Tickmeter: 1234.56 MHz", { 163, 16 } },
        { { "Tahoma", -11, 0 }, "Tickmeter: 1234.56 MHz", { 116, 13 } },
        { { "MS Sans Serif", -24, gfx::kBold }, "Tickmeter: 1234.56 MHz", { 296, 29 } },
        { {}, "", { 0, 13 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Font::get(c.desc).measure(c.text), c.extent);
    }
}

TEST(FontMeasure, SyntheticBoldWidensEachGlyphByOnePixel)
{
    Font regular = Font::get({ "MS Sans Serif", -11, 0 });
    Font bold = Font::get({ "MS Sans Serif", -11, gfx::kBold });
    // "Tickmeter" has nine letters, so the bold text is nine pixels wider, while the line height
    // stays the same.
    EXPECT_EQ(bold.measure("Tickmeter").width, regular.measure("Tickmeter").width + 9);
    EXPECT_EQ(bold.line_height(), regular.line_height());
}

TEST(FontMeasure, TabsAdvanceToStopsOfEightAverageWidths)
{
    Font f = Font::get({});
    // The width of "x" is used as the average width here, so the stops lie at multiples of eight
    // of them.
    int stop = 8 * f.measure("x").width;
    EXPECT_EQ(f.measure("\tX").width, stop + f.measure("X").width);
    // "ab" is narrower than one stop, so the tab goes to the same stop as in the line above rather
    // than a full stop further.
    EXPECT_EQ(f.measure("ab\tX").width, stop + f.measure("X").width);
    // The second tab starts exactly on a stop and must move on to the next one.
    EXPECT_EQ(f.measure("\t\t").width, 2 * stop);
}

TEST(FontMeasure, BytesThatAreNotUtf8ReadAsLatin1)
{
    Font f = Font::get({});
    // A lone E9 is not valid UTF-8, so it is read as the Latin-1 letter that C3 A9 encodes.
    EXPECT_EQ(f.measure("caf\xE9").width, f.measure("caf\xC3\xA9").width);
    EXPECT_GT(f.measure("\xFF\xFE\x80").width, 0);
    // E2 opens a sequence of three bytes but only two are there, so each byte counts as a
    // character of its own, the same two that the right side spells out in UTF-8.
    EXPECT_EQ(f.measure("\xE2\x82").width, f.measure("\xC3\xA2\xC2\x82").width); // cut short
}

TEST(FontWrap, BreaksAtSpacesWithinTheWidth)
{
    Font f = Font::get({ "MS Sans Serif", -13, gfx::kBold });
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const std::string info = "Program measures speed of CPU. It works only on Pentium or higher processors.";
    // The space at a break is dropped, but spaces inside a line are kept, as in "a  b". A carriage
    // return with a line feed ends one line, not two. A word wider than the limit gets a line to
    // itself and is not split, and empty text still gives one empty line.
    const Case cases[] = {
        { info, 265,
            { "Program measures speed of CPU. It", "works only on Pentium or higher", "processors." } },
        { info, 10000, { info } },
        { "one two", 1, { "one", "two" } },
        { "first\r\nsecond\nthird", 10000, { "first", "second", "third" } },
        { "a  b", 10000, { "a  b" } },
        { "", 100, { "" } },
        { "Supercalifragilistic word", 20, { "Supercalifragilistic", "word" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        auto lines = f.wrap(c.text, c.width);
        EXPECT_EQ(lines, c.lines);
        for (const auto& line : lines) {
            // A line with a space could have been broken there, so it must fit. A single word may
            // be wider than the limit.
            if (line.find(' ') != std::string::npos) {
                EXPECT_LE(f.measure(line).width, c.width) << line;
            }
        }
    }
}

TEST(FontCache, TheSameSpecGivesTheSameFont)
{
    // Comparing impl shows that both requests share one font, not just equal measurements. The
    // style is part of what tells fonts apart.
    EXPECT_EQ(Font::get({}).impl, Font::get({ "MS Sans Serif", -11, 0 }).impl);
    EXPECT_NE(Font::get({}).impl, Font::get({ "MS Sans Serif", -11, gfx::kBold }).impl);
    // A Font that never went through get() must behave as the default one.
    Font unset;
    EXPECT_EQ(unset.measure("Tickmeter"), Font::get({}).measure("Tickmeter"));
    EXPECT_EQ(unset.desc(), FontDesc {});
}

} // namespace

namespace {

// The store adds a known family's files alone; that gives the same faces as adding every file only
// while no other file carries the family. A scan of every file's family names checks it.
TEST(FontFiles, AKnownFamilyAddsExactlyTheFilesThatCarryIt)
{
    std::map<std::string, std::set<std::string>> carriers; // family key -> files
    // Folds case and removes spaces, so "DejaVu Sans" and "dejavusans" share a key. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    auto key = [](std::string_view family) {
        std::string k;
        for (char c : family)
            if (c != ' ')
                k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return k;
    };
    std::vector<std::string> every = gfx::every_font_file();
    ASSERT_FALSE(every.empty());
    for (const std::string& file : every) {
        // The query fills in the number of faces. Starting at 0 with a minimum of 1 makes the
        // first query run, after which the loop covers the remaining faces of a collection.
        int count = 0;
        for (int index = 0; index < std::max(count, 1); ++index) {
            FcPattern* p
                = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), index, nullptr, &count);
            ASSERT_NE(p, nullptr) << file;
            // The name belongs to the pattern, so it has to be used before the pattern is
            // destroyed below. A face can carry several family names, and the file is recorded
            // under each.
            FcChar8* name = nullptr;
            for (int n = 0; FcPatternGetString(p, FC_FAMILY, n, &name) == FcResultMatch; ++n)
                carriers[key(reinterpret_cast<const char*>(name))].insert(file);
            FcPatternDestroy(p);
        }
    }
    for (const char* family : { "MS Sans Serif", "ms sans serif", "Tahoma", "DejaVu Sans", "dejavusans" }) {
        SCOPED_TRACE(family);
        std::vector<std::string> files = gfx::font_files_for(family);
        // Needed beside the comparison: looking up a missing key in carriers creates an empty set,
        // which would equal an empty list of files.
        EXPECT_FALSE(files.empty());
        EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), carriers[key(family)]);
    }
    // For an unknown family nothing can be narrowed down, so the full list comes back, in the same
    // order.
    EXPECT_EQ(gfx::font_files_for("No Such Family"), every);
}

} // namespace

namespace {

// A known family's faces come from FreeType alone; they must be the faces, names and styles that
// a private fontconfig configuration holding the same files lists for the family.
TEST(FontFiles, AKnownFamilyListsTheFacesFontconfigWould)
{
    for (const char* family : { "MS Sans Serif", "ms sans serif", "Tahoma", "DejaVu Sans", "dejavusans" }) {
        SCOPED_TRACE(family);
        // A new configuration holds no fonts, so the listing below sees only the files added here
        // and not those of the system.
        FcConfig* config = FcConfigCreate();
        ASSERT_NE(config, nullptr);
        for (const std::string& file : gfx::font_files_for(family))
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        // Names the properties the listing returns; the null pointer ends the argument list.
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
        FcFontSet* set = FcFontList(config, pattern, objects);
        ASSERT_NE(set, nullptr);
        std::vector<gfx::FaceInfo> expected;
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            FcChar8* name = nullptr;
            int index = 0, weight = 0, slant = 0;
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
            // Stops at the name that equals the family apart from case. If none does, as with
            // "dejavusans" against "DejaVu Sans", name keeps the last one read, since a failed
            // call leaves it unchanged.
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
                if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0)
                    break;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
            // Demibold and heavier counts as bold, and oblique counts as italic along with true
            // italic. The strings belong to the set, so this has to happen before the set is
            // destroyed.
            expected.push_back({ reinterpret_cast<const char*>(file), index,
                reinterpret_cast<const char*>(name), weight >= FC_WEIGHT_DEMIBOLD, slant != FC_SLANT_ROMAN });
        }
        FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);

        auto faces = gfx::known_faces(family);
        // The optional is dereferenced below, so the test must stop here if it is empty.
        ASSERT_TRUE(faces.has_value());
        // Neither list is expected in a particular order. File and index together identify a face,
        // so sorting by them lines up the two lists.
        auto order = [](const gfx::FaceInfo& a, const gfx::FaceInfo& b) {
            return std::tie(a.file, a.index) < std::tie(b.file, b.index);
        };
        std::sort(expected.begin(), expected.end(), order);
        std::sort(faces->begin(), faces->end(), order);
        EXPECT_FALSE(faces->empty());
        EXPECT_EQ(*faces, expected);
    }
    // An unknown family gives no value at all, which differs from a known family with an empty
    // list.
    EXPECT_FALSE(gfx::known_faces("No Such Family").has_value());
}

} // namespace
