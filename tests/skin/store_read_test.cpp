// The generated store read back: what the skinned controls will find in it.

#include "platform/skin/store/store.h"
#include "tests/skin/store_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using skin::Colour;
using skin::Part;
using skin::SkinData;

// Reads the store on the first call and shares the result among the tests, which is sound because
// it is const. The static lives until the program ends, so pointers to its parts and images stay
// valid throughout a test. If reading throws, the static stays unset and the next call tries
// again.
const SkinData& generated()
{
    static const SkinData skin = [] {
        skintest::Bytes store = skintest::generated_store();
        return skin::read_store(store);
    }();
    return skin;
}

TEST(SkinStore, WrapsAFastestLevelZlibStream)
{
    skintest::Bytes store = skintest::generated_store();
    // Byte 2, the four tag letters and the two zlib header bytes make 7. Stopping here when the
    // store is shorter keeps the indexes below inside it.
    ASSERT_GT(store.size(), 7u);
    EXPECT_EQ(store[0], 2);
    EXPECT_EQ(std::string(store.begin() + 1, store.begin() + 5), "SELZ");
    // zlib's header: deflate with a 32K window, and FLEVEL 0, the fastest compression.
    EXPECT_EQ(store[5], 0x78);
    // The level is in the top two bits of the second header byte: 0x01 gives 0, while 0x9C, zlib's
    // default level, gives 2.
    EXPECT_EQ(store[6] >> 6, 0);
}

// The generator run again on the same sources writes the very same bytes.
TEST(SkinStore, GeneratorGivesTheSameBytesEveryRun)
{
    const std::string again = testing::TempDir() + "skin_store_again.skin";
    // Both paths and the program are quoted so that spaces in them survive the shell.
    const std::string command
        = std::string("\"") + TM_SKINGEN + "\" \"" + TM_SKIN_SOURCE_DIR + "\" \"" + again + "\" >/dev/null";
    // A failed run stops the test here, before it compares a file that may not have been written.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // An expectation rather than an assertion, so the temporary file is still removed when the
    // bytes differ.
    EXPECT_EQ(skintest::read_file(again), skintest::generated_store());
    std::remove(again.c_str());
}

TEST(SkinStore, HeaderAndCounts)
{
    const SkinData& skin = generated();
    EXPECT_TRUE(skin.has_skin);
    EXPECT_EQ(skin.header.name, "Blue Skin II");
    EXPECT_EQ(skin.header.version, "2.0.0");
    EXPECT_EQ(skin.header.author, "Tickmeter developers");
    EXPECT_EQ(skin.header.url, "https://example.org/tickmeter");
    EXPECT_FALSE(skin.header.comment.empty());
    // The counts follow the skin's sources, so adding or removing an image or object means
    // changing them here. The engine test in look_test.cpp expects the same 53 images.
    EXPECT_EQ(skin.images.size(), 53u);
    EXPECT_EQ(skin.objects.size(), 20u);
}

TEST(SkinStore, ObjectsFoundWithoutRegardToCaseAndNoLabel)
{
    const SkinData& skin = generated();
    for (const char* name : { "Form", "form", "FORM", "Button", "bUTTON", "PopupMenu", "popupmenu" }) {
        const Part* object = skin.find_object(name);
        ASSERT_NE(object, nullptr) << name;
        // Checks that the object found is the one asked for, not merely that something was found.
        EXPECT_TRUE(skin::same_name(object->name, name));
    }
    EXPECT_EQ(skin.find_object("Label"), nullptr);
    EXPECT_EQ(skin.find_object("label"), nullptr);
    // A name must match in full; the beginning of "Button" is not enough.
    EXPECT_EQ(skin.find_object("Butto"), nullptr);
    // Image names ignore case as well: the pixel test below finds this same image as
    // "glyph_close".
    EXPECT_NE(skin.find_image("GLYPH_CLOSE"), nullptr);
}

// Every image reference names an image of the skin, and every image holds its pixels.
void expect_refs_resolve(const SkinData& skin, const Part& part, const std::string& path)
{
    // Walks the part tree depth first, checking this part's own properties before its children.
    // get_if gives null for a value of another type, so only image references are looked up. The
    // path grows by one name per level, so a failure names the exact property.
    for (const auto& p : part.properties) {
        if (auto* ref = std::get_if<skin::ImageRef>(&p.value)) {
            EXPECT_NE(skin.find_image(ref->name), nullptr) << path << "." << p.name << " -> " << ref->name;
        }
    }
    for (const auto& child : part.parts)
        expect_refs_resolve(skin, child, path + "." + child.name);
}

TEST(SkinStore, ImagesAreCompleteAndEveryReferenceResolves)
{
    const SkinData& skin = generated();
    for (const auto& image : skin.images) {
        // Without this an image of no size would pass the next check with an empty pixel list.
        EXPECT_GT(image.width * image.height, 0u) << image.name;
        // Widening the width first makes the multiplication run in size_t, not in 32 bits.
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height) << image.name;
    }
    for (const auto& object : skin.objects)
        expect_refs_resolve(skin, object, object.name);
}

// The look that the frame, buttons and menus are drawn with, read from the properties and the pixels.
TEST(SkinStore, FormObject)
{
    const SkinData& skin = generated();
    const Part* form = skin.find_object("Form");
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->colour("ClientColor"), nullptr);
    EXPECT_EQ(*form->colour("ClientColor"), (Colour { 0xFFEAE9D7 }));
    const Part* caption = form->part("caption");
    ASSERT_NE(caption, nullptr);
    // This height and the three border widths of 5 below are the numbers behind the insets of 5,
    // 29, 5 and 5 that look_test.cpp expects.
    EXPECT_EQ(*caption->integer("Height"), 29);
    const Part* title = caption->part("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(*title->text("FontName"), "Tahoma");
    EXPECT_EQ(*title->integer("FontHeight"), -13);
    const Part* borders = form->part("Borders");
    ASSERT_NE(borders, nullptr);
    for (const char* side : { "Left", "Right", "Bottom" })
        EXPECT_EQ(*borders->integer(side), 5) << side;
    // Without a Buttons part the result is null, which the assertion reports instead of the chain
    // dereferencing it.
    const Part* close = caption->part("Buttons") ? caption->part("Buttons")->part("Close") : nullptr;
    ASSERT_NE(close, nullptr);
    for (const char* state : { "Normal", "Hot", "Pressed", "Inactive" }) {
        // Two steps: the part gives the reference stored for the state, and the skin turns that
        // into the image.
        const skin::Image* face = skin.image_of(close->image(state));
        ASSERT_NE(face, nullptr) << state;
        EXPECT_EQ(face->width, 21u);
        EXPECT_EQ(face->height, 21u);
    }
}

TEST(SkinStore, ButtonAndPopupMenuObjects)
{
    const SkinData& skin = generated();
    const Part* button = skin.find_object("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(*button->text("FontName"), "Tahoma");
    EXPECT_EQ(*button->integer("FontHeight"), -11);
    struct State {
        const char* part;
        const char* text_colour;
    };
    // The first element names its type so that the braces form a list of State. The colours are
    // compared as stored, by name; look_test.cpp checks what they resolve to when drawn.
    for (auto [part, text_colour] :
        { State { "Normal", "clWindowText" }, State { "Hot", "clBlack" }, State { "Pressed", "clWindowText" },
            State { "Focused", "clWindowText" }, State { "Disabled", "clGray" } }) {
        const Part* state = button->part(part);
        ASSERT_NE(state, nullptr) << part;
        EXPECT_NE(skin.image_of(state->image("Image")), nullptr) << part;
        EXPECT_EQ(*state->text("TextColor"), text_colour) << part;
    }
    const Part* menu = skin.find_object("PopupMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(*menu->part("Item")->integer("Height"), 21);
    EXPECT_EQ(*menu->colour("OutlineColor"), (Colour { 0xFF828276 }));
    EXPECT_EQ(*menu->part("Highlight")->colour("Color"), (Colour { 0xFF3169C5 }));
    EXPECT_EQ(*menu->part("Highlight")->text("TextColor"), "clWhite");
    EXPECT_EQ(menu->integer("OutlineColor"), nullptr); // a lookup of the wrong type finds nothing
}

TEST(SkinStore, PixelsOfTheLook)
{
    const SkinData& skin = generated();
    struct Case {
        const char* image;
        uint32_t x, y;
        uint32_t argb;
    };
    // The values are ARGB, so alpha is compared too: 0x00000000 is a fully transparent pixel. Row
    // 28 is the last of the 29 caption rows, and its 0xFF0055E5 is the (0, 85, 229) that the frame
    // test expects on the borders. A change to the artwork has to be carried over to both tests.
    const Case cases[] = {
        { "form_caption_left_active", 0, 0, 0x00000000 }, // rounded corner: transparent
        { "form_caption_right_active", 7, 0, 0x00000000 },
        { "form_caption_left_active", 7, 28, 0xFF0055E5 }, // caption blue at the bottom
        { "form_caption_middle_active", 5, 28, 0xFF0055E5 },
        { "form_caption_middle_active", 5, 1, 0xFF3D95FF }, // the lighter line along the top
        { "form_caption_middle_inactive", 5, 28, 0xFF7A96DF },
        { "caption_close_normal", 10, 3, 0xFFE55F3B },
        { "caption_button_normal", 10, 3, 0xFF3B77F5 },
        { "caption_close_normal", 0, 0, 0x00000000 }, // the face's rounded corner
        { "glyph_close", 10, 10, 0xFFFFFFFF },
        { "glyph_close", 0, 0, 0x00000000 },
        { "button_normal", 9, 9, 0xFFF3F3EF },
        { "button_normal", 9, 0, 0xFF003C74 },
        { "button_hot", 9, 1, 0xFFFCCA69 },
        { "button_focused", 9, 1, 0xFFA0BEEC },
        { "button_disabled", 9, 0, 0xFFC9C7BA },
        { "menu_ground", 0, 5, 0xFF828276 },
        { "menu_ground", 5, 5, 0xFFFFFFFF },
        { "menu_item_highlight", 3, 10, 0xFF3169C5 },
    };
    for (const auto& c : cases) {
        const skin::Image* image = skin.find_image(c.image);
        // Stops at a missing image, naming it, before its pixels are read.
        ASSERT_NE(image, nullptr) << c.image;
        EXPECT_EQ(image->pixel(c.x, c.y), c.argb) << c.image << " at " << c.x << "," << c.y;
    }
}

// The frame's right-hand images are the left-hand ones mirrored, rounded corner included.
TEST(SkinStore, FrameImagesMirrorEachOther)
{
    const SkinData& skin = generated();
    // Two states and two kinds give four pairs of images, with names such as
    // form_caption_left_active.
    for (const char* state : { "active", "inactive" }) {
        for (const char* kind : { "caption", "border" }) {
            std::string left_name = std::string("form_") + kind + "_left_" + state;
            std::string right_name = std::string("form_") + kind + "_right_" + state;
            const skin::Image* left = skin.find_image(left_name);
            const skin::Image* right = skin.find_image(right_name);
            ASSERT_NE(left, nullptr) << left_name;
            ASSERT_NE(right, nullptr) << right_name;
            // Equal sizes are required first, because the right image is indexed with the left
            // one's width and height. In an image 8 wide, column 0 is compared with column 7 and
            // column 3 with column 4.
            ASSERT_EQ(left->width, right->width);
            ASSERT_EQ(left->height, right->height);
            for (uint32_t y = 0; y < left->height; ++y) {
                for (uint32_t x = 0; x < left->width; ++x)
                    ASSERT_EQ(left->pixel(x, y), right->pixel(left->width - 1 - x, y))
                        << left_name << " " << x << "," << y;
            }
        }
    }
}

TEST(SkinStore, NoSkinStore)
{
    // The braces make a vector of one byte with value 0, not an empty vector; an empty store is an
    // error, while this one is valid.
    const skintest::Bytes none { 0 };
    SkinData skin = skin::read_store(none);
    EXPECT_FALSE(skin.has_skin);
    EXPECT_TRUE(skin.images.empty());
    EXPECT_TRUE(skin.objects.empty());
    // Lookups need no check of has_skin first: with no objects they give null.
    EXPECT_EQ(skin.find_object("Form"), nullptr);
}

} // namespace
