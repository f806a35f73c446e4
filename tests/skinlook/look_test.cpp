// The skin's look, painted by the painters into images and read by pixels: the frame, the caption
// buttons, the push buttons and the menu, and how an engine finds (or does not find) its objects.

#include "tests/skinlook/look_fixture.h"

#include "platform/framework/control.h"
#include "platform/skin/store/store.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace skinlook;
using skin::ButtonState;
using skin::CaptionButtonFace;
using skin::CaptionButtonKind;
using skin::CaptionButtonState;

// Throws when the object is missing, because gtest's fatal assertions cannot be used in a function
// that returns a value; gtest reports the exception as a failure of the test. The tests hold the
// engine in a local for as long as they use the frame.
const skin::FrameSkin& frame_of(const skin::TSeSkinEngine& e)
{
    const skin::FrameSkin* frame = skin::frame_skin(&e, "Form");
    if (!frame)
        throw std::runtime_error("no Form object");
    return *frame;
}

// Paints a whole window frame into a fresh image of the window's size, with the origin at 0, 0, so
// window coordinates are also pixel coordinates. Pixels the painter leaves alone keep alpha 0,
// which the tests use to tell painted from unpainted areas.
gfx::Image paint_frame(const skin::FrameSkin& frame, desktop::Size size, const skin::FrameLookState& state)
{
    gfx::Image image(size.width, size.height);
    gfx::Canvas canvas(image.surface());
    frame.Paint(canvas, { 0, 0, size.width, size.height }, state);
    return image;
}

// The order matters: a button's place in this list is the index given to CaptionButtonRect, so
// Close is 0, the right-most, and Tray is 4, the left-most. All are Normal, so any dulling seen in
// an inactive window comes from the painter.
const CaptionButtonFace kAllButtons[] = { { CaptionButtonKind::Close, CaptionButtonState::Normal },
    { CaptionButtonKind::Maximize, CaptionButtonState::Normal },
    { CaptionButtonKind::Minimize, CaptionButtonState::Normal },
    { CaptionButtonKind::Rollup, CaptionButtonState::Normal },
    { CaptionButtonKind::Tray, CaptionButtonState::Normal } };

TEST(FrameLook, InsetsGiveTheWindowsTheirOuterSizesAndTheClientColourIsBeige)
{
    auto e = engine();
    const skin::FrameSkin& frame = frame_of(*e);
    fw::FrameInsets in = frame.Insets();
    // In the order left, top, right, bottom. A client area of 377 by 203 therefore becomes 377 + 5
    // + 5 = 387 by 203 + 29 + 5 = 237.
    EXPECT_EQ(in, (fw::FrameInsets { 5, 29, 5, 5 }));
    EXPECT_EQ(377 + in.left + in.right, 387);
    EXPECT_EQ(203 + in.top + in.bottom, 237);
    EXPECT_EQ(298 + in.left + in.right, 308);
    EXPECT_EQ(213 + in.top + in.bottom, 247);
    // The same colour as ClientColor 0xFFEAE9D7 in the store.
    EXPECT_EQ(frame.ClientColor(), gfx::Color::from_rgb(234, 233, 215));
}

TEST(FrameLook, ActiveAndInactiveBluesOnCaptionAndBorders)
{
    auto e = engine();
    const skin::FrameSkin& frame = frame_of(*e);
    struct Case {
        bool active;
        std::uint32_t caption, border;
    } cases[]
        = { { true, hex(0, 90, 240), hex(0, 85, 229) }, { false, hex(130, 158, 226), hex(122, 150, 223) } };
    for (const Case& c : cases) {
        skin::FrameLookState state;
        state.active = c.active;
        gfx::Image image = paint_frame(frame, { 387, 237 }, state);
        // The caption is shaded from top to bottom, so three rows are compared with one middle
        // colour and a wide tolerance. Even the active bar's bottom colour (0, 85, 229) is only 0,
        // 5 and 11 away from (0, 90, 240).
        for (int y : { 3, 14, 26 })
            EXPECT_TRUE(near(rgb(image, 150, y), c.caption, 13))
                << c.active << " y " << y << std::hex << " " << rgb(image, 150, y);
        // Only the blue channel is compared, row 1 against the middle of the bar.
        EXPECT_GT(rgb(image, 150, 1) & 0xFF, rgb(image, 150, 14) & 0xFF) << "a lighter line along the top";
        // The middle pixel of each 5-pixel border: column 2 on the left, column 384 of 382 to 386
        // on the right, and row 234 of 232 to 236 at the bottom.
        for (desktop::Point p : { desktop::Point { 2, 120 }, { 384, 120 }, { 190, 234 } })
            EXPECT_TRUE(near(rgb(image, p.x, p.y), c.border, 2)) << c.active << " " << p.x << "," << p.y;
        // The client area is the form's to paint.
        EXPECT_EQ(image.pixel(100, 100) >> 24, 0u);
    }
}

TEST(FrameLook, TopCornersAreCutFromTheShapeAndTransparentBottomCornersSquare)
{
    auto e = engine();
    const skin::FrameSkin& frame = frame_of(*e);
    const desktop::Size size { 387, 237 };
    std::vector<desktop::Rect> shape = frame.Shape(size);
    // The shape is a list of rectangles, and a point belongs to it when at least one of them
    // contains it.
    auto in_shape = [&](desktop::Point p) {
        for (const desktop::Rect& r : shape)
            if (r.contains(p))
                return true;
        return false;
    };
    gfx::Image image = paint_frame(frame, size, {});
    // Three pixels at each top corner, those on the right mirroring those on the left: 386 is the
    // last column.
    for (desktop::Point p :
        { desktop::Point { 0, 0 }, { 1, 0 }, { 0, 1 }, { 386, 0 }, { 385, 0 }, { 386, 1 } }) {
        EXPECT_FALSE(in_shape(p)) << p.x << "," << p.y;
        EXPECT_EQ(image.pixel(p.x, p.y) >> 24, 0u) << p.x << "," << p.y;
    }
    // Both bottom corners, the two ends of the first row below the caption, two points on the top
    // edge beyond the corners, and the middle.
    for (desktop::Point p : { desktop::Point { 0, 236 }, { 386, 236 }, { 0, 29 }, { 386, 29 }, { 10, 0 },
             { 376, 0 }, { 193, 100 } })
        EXPECT_TRUE(in_shape(p)) << p.x << "," << p.y;
    // The shape is exactly the opaque pixels of the painted frame across the top rows.
    for (int y = 0; y < 10; ++y)
        for (int x : { 0, 1, 2, 3, 4, 5, 6, 7, 380, 381, 382, 383, 384, 385, 386 })
            EXPECT_EQ(in_shape({ x, y }), (image.pixel(x, y) >> 24) != 0) << x << "," << y;
    // A rolled-up bar keeps the same corners.
    EXPECT_FALSE(frame.Shape({ 387, 34 }).empty());
    // 34 is the 29 of the caption plus the bottom border of 5. This also relies on the last
    // rectangle of the list being the one that reaches the bottom edge.
    EXPECT_EQ(frame.Shape({ 387, 34 }).back().bottom(), 34);
}

TEST(FrameLook, CaptionButtonFacesInEachState)
{
    auto e = engine();
    const skin::FrameSkin& frame = frame_of(*e);
    struct Case {
        CaptionButtonKind kind;
        CaptionButtonState state;
        // The first three rows must stay Close in Normal, Hot and Pressed, because the brightness
        // checks at the end pick them by index. The eight rows cover each kind and each state,
        // though not every pairing.
        std::uint32_t face;
    } cases[] = {
        { CaptionButtonKind::Close, CaptionButtonState::Normal, hex(229, 95, 59) },
        { CaptionButtonKind::Close, CaptionButtonState::Hot, hex(240, 138, 104) },
        { CaptionButtonKind::Close, CaptionButtonState::Pressed, hex(184, 64, 31) },
        { CaptionButtonKind::Close, CaptionButtonState::Inactive, hex(208, 154, 139) },
        { CaptionButtonKind::Maximize, CaptionButtonState::Normal, hex(59, 119, 245) },
        { CaptionButtonKind::Minimize, CaptionButtonState::Hot, hex(106, 155, 250) },
        { CaptionButtonKind::Rollup, CaptionButtonState::Pressed, hex(32, 80, 200) },
        { CaptionButtonKind::Tray, CaptionButtonState::Inactive, hex(148, 171, 227) },
    };
    for (const Case& c : cases) {
        gfx::Image image(21, 21);
        {
            // The canvas has a scope of its own, so it is gone before the pixels are read.
            gfx::Canvas canvas(image.surface());
            frame.PaintCaptionButton(canvas, { 0, 0, 21, 21 }, { c.kind, c.state }, false, false);
        }
        // Column 3 lies just left of the area searched for the glyph below, so this reads the bare
        // face.
        EXPECT_EQ(rgb(image, 3, 10), c.face) << static_cast<int>(c.kind) << "/" << static_cast<int>(c.state);
        // Counts pure white pixels in the middle 13 by 13; each match adds 1. More than 4 are
        // needed, so a face painted without its glyph fails.
        int white = 0;
        for (int y = 4; y < 17; ++y)
            for (int x = 4; x < 17; ++x)
                white += rgb(image, x, y) == 0xFFFFFF;
        EXPECT_GT(white, 4) << "a white glyph";
    }
    // Lighter while hot, darker while pressed.
    auto brightness = [](std::uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
    // The channel sums are 482 hot, 383 normal and 279 pressed. They come from the table, which
    // the loop has already tied to the painted faces.
    EXPECT_GT(brightness(cases[1].face), brightness(cases[0].face));
    EXPECT_LT(brightness(cases[2].face), brightness(cases[0].face));
}

TEST(FrameLook, RestoreAndRollDownGlyphsReplaceMaximiseAndRollUp)
{
    auto e = engine();
    const skin::FrameSkin& frame = frame_of(*e);
    // Gives all 441 pixels of a painted button, alpha included, so two calls can be compared as a
    // whole and a difference anywhere counts.
    auto glyph = [&](CaptionButtonKind kind, bool maximized, bool rolled_up) {
        gfx::Image image(21, 21);
        gfx::Canvas canvas(image.surface());
        frame.PaintCaptionButton(
            canvas, { 0, 0, 21, 21 }, { kind, CaptionButtonState::Normal }, maximized, rolled_up);
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                px.push_back(image.pixel(x, y));
        return px;
    };
    EXPECT_NE(
        glyph(CaptionButtonKind::Maximize, false, false), glyph(CaptionButtonKind::Maximize, true, false));
    EXPECT_NE(glyph(CaptionButtonKind::Rollup, false, false), glyph(CaptionButtonKind::Rollup, false, true));
    // Each flag changes only its own button.
    EXPECT_EQ(glyph(CaptionButtonKind::Close, true, true), glyph(CaptionButtonKind::Close, false, false));
    // Being rolled up must leave the maximise button unchanged.
    EXPECT_EQ(
        glyph(CaptionButtonKind::Maximize, false, true), glyph(CaptionButtonKind::Maximize, false, false));
}

TEST(FrameLook, ButtonsStandFromTheRightAndAnInactiveWindowDullsThem)
{
    auto e = engine();
    const skin::FrameSkin& frame = frame_of(*e);
    const desktop::Size size { 387, 237 };
    desktop::Rect close = frame.CaptionButtonRect(size, 0);
    desktop::Rect next = frame.CaptionButtonRect(size, 1);
    EXPECT_EQ(close.width, 21);
    EXPECT_EQ(close.height, 21);
    // Column 382 is where the right border starts, so the close button must end before it.
    EXPECT_LE(close.right(), 387 - 5);
    // Strictly less, so at least one pixel of the bar shows between two neighbouring buttons.
    EXPECT_LT(next.right(), close.x);
    EXPECT_GE(close.y, 0);
    EXPECT_LE(close.bottom(), 29);
    skin::FrameLookState state;
    state.buttons = kAllButtons;
    for (bool active : { true, false }) {
        // Only the window's active flag changes; the buttons stay Normal. An inactive window must
        // still show the colours that the test above expects for the Inactive state.
        state.active = active;
        gfx::Image image = paint_frame(frame, size, state);
        EXPECT_EQ(rgb(image, close.x + 3, close.y + 10), active ? hex(229, 95, 59) : hex(208, 154, 139));
        // Starts at 1 because the other four share the blue face, while the close button's red one
        // was checked just before.
        for (int i = 1; i < 5; ++i) {
            desktop::Rect r = frame.CaptionButtonRect(size, i);
            EXPECT_EQ(rgb(image, r.x + 3, r.y + 10), active ? hex(59, 119, 245) : hex(148, 171, 227)) << i;
        }
    }
}

TEST(FrameLook, TitleIsWhiteOverABlackShadowAndCutBeforeTheButtons)
{
    auto e = engine();
    const skin::FrameSkin& frame = frame_of(*e);
    // The height matches the Title part's FontHeight in the store.
    EXPECT_EQ(frame.TitleFont().desc(), (gfx::FontDesc { "Tahoma", -13, gfx::kBold }));
    EXPECT_EQ(frame.FitTitle("About Tickmeter", 1000), "About Tickmeter");
    std::string cut = frame.FitTitle("About Tickmeter", 60);
    // At least one letter has to remain before the three dots. The assertion also keeps the
    // subtraction in the next line from going below zero.
    ASSERT_GE(cut.size(), 4u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // The width is measured with the dots included, so they have to fit in the 60 pixels too.
    EXPECT_LE(frame.TitleFont().measure(cut).width, 60);
    // With no room at all the result is empty, not a row of dots.
    EXPECT_EQ(frame.FitTitle("About Tickmeter", 0), "");

    // A narrow window: the title stops before the left-most button.
    const desktop::Size size { 220, 60 };
    skin::FrameLookState state;
    state.caption = "About Tickmeter";
    state.buttons = kAllButtons;
    gfx::Image image = paint_frame(frame, size, state);
    // The second argument is the number of buttons, which must agree with kAllButtons; the
    // left-most button then has index 4.
    desktop::Rect title = frame.TitleRect(size, 5);
    EXPECT_LE(title.right(), frame.CaptionButtonRect(size, 4).x);
    int white = 0;
    // Stops at row 27 so that the pixel one row down is still within the caption's 29 rows.
    for (int y = 0; y < 28; ++y)
        for (int x = title.x; x < title.right(); ++x)
            if (rgb(image, x, y) == 0xFFFFFF) {
                ++white;
                // The shadow lies one pixel right and one down, so the pixel there is either black
                // or covered by another white pixel of the text. Blended edges in between would
                // fail, so the text must be drawn without smoothing.
                std::uint32_t below = rgb(image, x + 1, y + 1);
                EXPECT_TRUE(below == 0 || below == 0xFFFFFF) << x << "," << y;
            }
    // Without this the loop above would also pass when no title was painted.
    EXPECT_GT(white, 20);
    // Nothing of the title beyond its rectangle: the pixels between it and the buttons are the bar's.
    for (int y = 0; y < 29; ++y)
        for (int x = title.right(); x < frame.CaptionButtonRect(size, 4).x; ++x)
            EXPECT_NE(rgb(image, x, y), 0xFFFFFFu) << x << "," << y;
}

TEST(FrameLook, WindowsOfAnySizePaintWithinTheirImage)
{
    auto e = engine();
    const skin::FrameSkin& frame = frame_of(*e);
    skin::FrameLookState state;
    state.caption = "Tickmeter ";
    state.buttons = kAllButtons;
    state.rolled_up = true;
    // Sizes where simple arithmetic would go negative: 12 by 3 is smaller than the caption and its
    // borders, and 40 is narrower than two buttons. The last two are a rolled-up bar and a very
    // wide window.
    for (desktop::Size size : { desktop::Size { 1, 1 }, { 12, 3 }, { 40, 34 }, { 387, 34 }, { 2000, 40 } }) {
        gfx::Image image = paint_frame(frame, size, state);
        EXPECT_EQ(image.width(), size.width);
        for (const desktop::Rect& r : frame.Shape(size)) {
            EXPECT_FALSE(r.empty());
            // Cutting a rectangle to the window leaves it unchanged only if it already lay inside.
            EXPECT_TRUE(r.intersected({ 0, 0, size.width, size.height }) == r)
                << size.width << "x" << size.height;
        }
        // When the buttons leave no room, the title's width must stop at 0.
        EXPECT_GE(frame.TitleRect(size, 5).width, 0);
    }
}

TEST(FrameLook, SystemMenuIconAtTheSmallIconSize)
{
    auto e = engine();
    const skin::FrameSkin& frame = frame_of(*e);
    gfx::Image icon(32, 32);
    {
        gfx::Canvas canvas(icon.surface());
        // Plain red, a colour that the checks below can tell from the caption around it.
        canvas.fill_rect({ 0, 0, 32, 32 }, gfx::Color::from_rgb(255, 0, 0));
    }
    skin::FrameLookState state;
    state.icon = &icon;
    gfx::Image image = paint_frame(frame, { 387, 237 }, state);
    desktop::Rect r = frame.SysMenuIconRect({ 387, 237 });
    EXPECT_EQ(r.width, skin::kSmallIconSize);
    EXPECT_EQ(r.height, skin::kSmallIconSize);
    // Two opposite corners are red while the pixels just past the right and bottom edges are not,
    // so the 32-pixel icon has been brought down to the rectangle's size. right() and bottom() are
    // one past the last pixel, hence the - 1.
    EXPECT_EQ(rgb(image, r.x, r.y), 0xFF0000u);
    EXPECT_EQ(rgb(image, r.right() - 1, r.bottom() - 1), 0xFF0000u);
    EXPECT_NE(rgb(image, r.right(), r.y + 2), 0xFF0000u);
    EXPECT_NE(rgb(image, r.x + 2, r.bottom()), 0xFF0000u);
}

TEST(ButtonLook, FacesBordersInnerEdgesAndCaptionColoursInEveryState)
{
    auto e = engine();
    const skin::ButtonSkin* button = skin::button_skin(e.get(), "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Font().desc(), (gfx::FontDesc { "Tahoma", -11, 0 }));
    struct Case {
        ButtonState state;
        std::uint32_t border, inner, face;
        fw::TColor text;
    } cases[] = {
        { ButtonState::Normal, hex(0, 60, 116), hex(243, 243, 239), hex(243, 243, 239), fw::clWindowText },
        { ButtonState::Hot, hex(0, 60, 116), hex(252, 202, 105), hex(243, 243, 239), fw::clBlack },
        { ButtonState::Pressed, hex(0, 60, 116), hex(226, 226, 218), hex(226, 226, 218), fw::clWindowText },
        { ButtonState::Focused, hex(0, 60, 116), hex(160, 190, 236), hex(243, 243, 239), fw::clWindowText },
        { ButtonState::Disabled, hex(201, 199, 186), hex(245, 244, 234), hex(245, 244, 234), fw::clGray },
    };
    for (const Case& c : cases) {
        gfx::Image image(75, 25);
        {
            gfx::Canvas canvas(image.surface());
            button->PaintFace(canvas, { 0, 0, 75, 25 }, c.state);
        }
        int s = static_cast<int>(c.state);
        // The samples are the left, right and bottom borders, the pixel just inside the left one,
        // and the centre. PaintFace is given no caption, so the centre shows the bare face.
        EXPECT_EQ(rgb(image, 0, 12), c.border) << s;
        EXPECT_EQ(rgb(image, 74, 12), c.border) << s;
        EXPECT_EQ(rgb(image, 37, 24), c.border) << s;
        EXPECT_EQ(rgb(image, 1, 12), c.inner) << s;
        EXPECT_EQ(rgb(image, 37, 12), c.face) << s;
        EXPECT_EQ(image.pixel(0, 0) >> 24, 0u) << s << ": a rounded corner";
        // Both sides are resolved colours, so the test does not depend on which number
        // clWindowText stands for.
        EXPECT_EQ(button->TextColor(c.state), fw::ColorToRGB(c.text)) << s;
    }
}

TEST(MenuLook, WhiteGroundGreyOutlineAndTheHighlightedItem)
{
    auto e = engine();
    const skin::MenuSkin* menu = skin::menu_skin(e.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->ItemHeight(), 21);
    EXPECT_EQ(menu->Margins(), (fw::FrameInsets { 1, 1, 1, 1 }));
    EXPECT_EQ(menu->Font().desc(), (gfx::FontDesc { "Tahoma", -11, 0 }));

    // Two items of 21 rows and a margin of one row above and below make 44. The items then cover
    // rows 1 to 21 and 22 to 42, and columns 1 to 118.
    gfx::Image image(120, 2 + 2 * 21);
    {
        gfx::Canvas canvas(image.surface());
        // The ground covers the whole image, so it has to be painted before the items.
        menu->PaintGround(canvas, { 0, 0, 120, image.height() });
        skin::MenuItemLook item;
        item.caption = "Start";
        menu->PaintItem(canvas, { 1, 1, 118, 21 }, item);
        // The same item is used again, so only what differs is set.
        item.caption = "Stop";
        item.highlighted = true;
        menu->PaintItem(canvas, { 1, 22, 118, 21 }, item);
    }
    EXPECT_EQ(rgb(image, 0, 0), hex(130, 130, 118));
    EXPECT_EQ(rgb(image, 119, 43), hex(130, 130, 118));
    EXPECT_EQ(rgb(image, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 2, 23), hex(49, 105, 197));
    EXPECT_EQ(rgb(image, 117, 42), hex(49, 105, 197));
    // Counts exact matches over one item's 21 rows, leaving out the outline columns 0 and 119.
    auto count = [&](int top, std::uint32_t colour) {
        int n = 0;
        for (int y = top; y < top + 21; ++y)
            for (int x = 1; x < 119; ++x)
                n += rgb(image, x, y) == colour;
        return n;
    };
    std::uint32_t text = fw::ColorToRGB(fw::clWindowText).rgb;
    EXPECT_GT(count(1, text), 10) << "the normal item's text";
    EXPECT_GT(count(22, 0xFFFFFF), 10) << "the highlighted item's white text";
    // The highlighted caption must change colour completely, with nothing of the normal text
    // colour left.
    EXPECT_EQ(count(22, text), 0);
}

TEST(SkinLookup, ObjectsMatchWithoutCaseAndMissingOnesDrawPlainly)
{
    auto e = engine();
    EXPECT_NE(skin::frame_skin(e.get(), "form"), nullptr);
    // Different spellings give the same pointer, so both lead to one object.
    EXPECT_EQ(skin::frame_skin(e.get(), "FORM"), skin::frame_skin(e.get(), "Form"));
    EXPECT_NE(skin::button_skin(e.get(), "bUtToN"), nullptr);
    EXPECT_NE(skin::menu_skin(e.get(), "popupmenu"), nullptr);
    EXPECT_EQ(skin::button_skin(e.get(), "Label"), nullptr);
    EXPECT_EQ(skin::frame_skin(e.get(), "Button"), nullptr) << "an object of another kind";
    // A null engine is allowed and gives no skin, so a control without an engine needs no check of
    // its own.
    EXPECT_EQ(skin::frame_skin(nullptr, "Form"), nullptr);

    // This engine is given no stream. Reading it succeeds, but there is no skin, and each of the
    // three lookups gives null.
    skin::TSeSkinEngine none(nullptr);
    none.ReadSkin(); // the default store: the single byte 0
    EXPECT_EQ(none.Skin(), nullptr);
    EXPECT_EQ(skin::frame_skin(&none, "Form"), nullptr);
    EXPECT_EQ(skin::button_skin(&none, "Button"), nullptr);
    EXPECT_EQ(skin::menu_skin(&none), nullptr);
}

TEST(SkinEngine, ReadsTheSkinWithItsHeaderAndDeltaHueTurnsEveryImage)
{
    auto plain = engine();
    ASSERT_NE(plain->Skin(), nullptr);
    EXPECT_EQ(plain->Skin()->header.name, "Blue Skin II");
    EXPECT_EQ(plain->Skin()->images.size(), 53u);
    EXPECT_EQ(std::string(skin::TSeSkinEngine::Version()), "2.8.9");

    // engine() sets the hue before ReadSkin, so the skin is read with the turn already in place.
    auto turned = engine(120);
    gfx::Image a = paint_frame(frame_of(*plain), { 100, 60 }, {});
    gfx::Image b = paint_frame(frame_of(*turned), { 100, 60 }, {});
    // The middle of the active caption. A turn of 120 moves each channel on by one place, so a
    // blue near (0, 90, 240) becomes about (240, 0, 90), with red above blue.
    std::uint32_t pa = rgb(a, 50, 14), pb = rgb(b, 50, 14);
    EXPECT_NE(pa, pb);
    EXPECT_GT(pa & 0xFF, pa >> 16 & 0xFF) << "blue";
    EXPECT_LT(pb & 0xFF, pb >> 16 & 0xFF) << "no longer blue";
    EXPECT_EQ(a.pixel(0, 0) >> 24, b.pixel(0, 0) >> 24) << "alpha kept";
}

TEST(SkinEngine, AMalformedStoreRaisesAndLeavesNoSkin)
{
    // One store for each stage of reading: an unknown first byte, a tag ending in Y, and a correct
    // tag and zlib header followed by a stream that ends within its first block.
    const std::vector<std::vector<std::uint8_t>> stores = {
        { 7 },
        { 2, 'S', 'E', 'L', 'Y', 0x78, 0x01 },
        { 2, 'S', 'E', 'L', 'Z', 0x78, 0x01, 0x00, 0x00 },
    };
    for (const auto& store : stores) {
        // The engine already holds a good skin, so this shows that a failed read discards the
        // earlier skin too.
        auto e = engine();
        e->SetSkinStream(store);
        EXPECT_THROW(e->ReadSkin(), skin::SkinError) << int(store.size());
        EXPECT_EQ(e->Skin(), nullptr);
        // Lookups after the failure act as if there were no skin, so controls holding this engine
        // can keep drawing plainly.
        EXPECT_EQ(skin::frame_skin(e.get(), "Form"), nullptr);
    }
}

} // namespace
