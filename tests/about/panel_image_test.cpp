// TPanel's bevels and TImage's placement of its picture, read back from the window's pixels.

#include "forms/embedded.h"
#include "platform/framework/controls/image.h"
#include "platform/framework/controls/panel.h"
#include "platform/framework/reader/resources.h"
#include "tests/framework/fixture.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

using fw::Point;
using fw::TBevelCut;

// Resolves a symbolic colour such as clBtnFace to its plain 0xRRGGBB value, the form in which
// window pixels are compared below.
std::uint32_t rgb(fw::TColor c)
{
    return fw::ColorToRGB(c).rgb;
}

// The form is shown before a test body runs, so a test only has to parent its control to it and
// read pixels.
struct Surface : fw::testing::AppFixture {
    fw::testing::TestForm* form = nullptr;

    void SetUp() override
    {
        app.CreateForm(form);
        form->SetBounds(20, 20, form->Width(), form->Height());
        form->Show();
        app.ProcessMessages();
    }
    // The presented pixel at a point of a control.
    std::uint32_t pixel(const fw::TControl& c, Point p)
    {
        // Handles pending messages first, so a property set just before the call is painted by the
        // time the pixel is read. That is why the tests can change a control and check it without
        // pumping messages themselves.
        app.ProcessMessages();
        // p counts from the control's own top-left corner. A point outside its bounds would
        // silently read whatever lies beside it.
        return desk.window_pixel(form->Handle(), c.WindowOrigin() + p);
    }
};

TEST_F(Surface, PanelDrawsItsBevelsFromTheEdgeInwards)
{
    const std::uint32_t hi = rgb(fw::clBtnHighlight), sh = rgb(fw::clBtnShadow), face = rgb(fw::clBtnFace);
    // In the last case the outer bevel takes rings 0 and 1 (width 2), the border ring 2 in the
    // face colour, the inner bevel rings 3 and 4, and the face starts at ring 5. bvSpace takes up
    // its width in the face colour, while bvNone takes none.
    struct Case {
        TBevelCut outer, inner;
        int bevel_width, border_width;
        // The colours met along the diagonal, ring by ring, from the top-left corner and from the
        // bottom-right corner; the last is the face.
        std::vector<std::uint32_t> from_top_left, from_bottom_right;
    } const cases[] = {
        { TBevelCut::bvLowered, TBevelCut::bvRaised, 1, 0, { sh, hi, face }, { hi, sh, face } },
        { TBevelCut::bvRaised, TBevelCut::bvNone, 1, 0, { hi, face }, { sh, face } },
        { TBevelCut::bvNone, TBevelCut::bvNone, 1, 0, { face }, { face } },
        { TBevelCut::bvSpace, TBevelCut::bvLowered, 1, 0, { face, sh, face }, { face, hi, face } },
        { TBevelCut::bvRaised, TBevelCut::bvLowered, 2, 1, { hi, hi, face, sh, sh, face },
            { sh, sh, face, hi, hi, face } },
    };
    auto* panel = new fw::TPanel(form);
    panel->SetBounds(10, 10, 40, 30);
    panel->SetParent(form);
    for (const Case& c : cases) {
        // One panel serves all cases, so each sets all four properties and inherits nothing from
        // the case before.
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        panel->SetBevelWidth(c.bevel_width);
        panel->SetBorderWidth(c.border_width);
        std::string name = std::to_string(static_cast<int>(c.outer)) + "/"
            + std::to_string(static_cast<int>(c.inner)) + " width " + std::to_string(c.bevel_width);
        for (std::size_t i = 0; i < c.from_top_left.size(); ++i) {
            int d = static_cast<int>(i);
            // The point (d, d) lies in ring d. The panel is 40 by 30, so the matching point from
            // the opposite corner is (39 - d, 29 - d).
            EXPECT_EQ(pixel(*panel, { d, d }), c.from_top_left[i]) << name << ", ring " << i;
            EXPECT_EQ(pixel(*panel, { 39 - d, 29 - d }), c.from_bottom_right[i]) << name << ", ring " << i;
        }
        // The dark side owns the top-right and bottom-left corners of each bevel.
        EXPECT_EQ(pixel(*panel, { 39, 0 }), c.from_bottom_right[0]) << name;
        EXPECT_EQ(pixel(*panel, { 0, 29 }), c.from_bottom_right[0]) << name;
    }
    EXPECT_FALSE(panel->TabStop());
    EXPECT_TRUE(panel->Caption().empty());

    // The face follows the parent's colour.
    form->SetColor(fw::clWhite);
    // The last case leaves frames 5 pixels deep on each side, so (20, 15) is well inside the face.
    EXPECT_EQ(pixel(*panel, { 20, 15 }), 0xFFFFFFu);
}

// A bitmap file of 2 x 2 pixels, 24 bits, rows bottom-up: red, green over blue, white.
std::vector<std::uint8_t> two_by_two_bitmap()
{
    // The file size 70 is the 54 bytes of headers plus two rows of 8 bytes: 2 pixels of 3 bytes
    // make 6, padded to a multiple of 4.
    std::vector<std::uint8_t> f = { 'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0,
        2, 0, 0, 0, 1, 0, 24, 0 };
    // The header fields left at zero include the compression, which means uncompressed rows.
    f.resize(54, 0);
    const std::uint8_t rows[] = {
        0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, // bottom row: blue, white (BGR), padding
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0, // top row: red, green
    };
    f.insert(f.end(), std::begin(rows), std::end(rows));
    return f;
}

// Builds the stored form of a picture: a length byte, the class name, then the file. The length
// byte limits the name to 255 characters.
std::vector<std::uint8_t> picture_data(const std::string& graphic_class, std::span<const std::uint8_t> file)
{
    std::vector<std::uint8_t> data;
    data.reserve(1 + graphic_class.size() + 4 + file.size());
    data.push_back(static_cast<std::uint8_t>(graphic_class.size()));
    for (char c : graphic_class)
        data.push_back(static_cast<std::uint8_t>(c));
    // Only a bitmap has its file size between name and file, low byte first: 70 becomes 70, 0, 0,
    // 0. An icon's bytes follow its name directly.
    if (graphic_class == "TBitmap") {
        auto n = static_cast<std::uint32_t>(file.size());
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    }
    for (std::uint8_t b : file)
        data.push_back(b);
    return data;
}

TEST_F(Surface, ImageDrawsAnIconAtItsOwnSizeAndStretchesOnlyBitmaps)
{
    forms::InitializeUnits();
    auto ico = fw::FindResource("MAINICON");
    // Expected pixels come from the same icon bytes the control is given, so the test compares
    // placement and transparency rather than fixed colours.
    gfx::Image icon = gfx::decode_ico(ico);
    const std::uint32_t face = rgb(fw::clBtnFace);
    auto bmp = two_by_two_bitmap();

    auto* image = new fw::TImage(form);
    image->SetBounds(4, 4, 64, 56);
    image->SetParent(form);

    // The icon where it lies: its opaque pixels, the form through the rest.
    auto icon_at = [&](Point origin) {
        for (int y = 0; y < 56; ++y) {
            for (int x = 0; x < 64; ++x) {
                Point p { x - origin.x, y - origin.y };
                bool inside = p.x >= 0 && p.y >= 0 && p.x < 32 && p.y < 32;
                std::uint32_t want = face;
                // The top byte is alpha. Anything less than fully opaque is expected to show the
                // form's face.
                if (inside && icon.pixel(p.x, p.y) >> 24 == 0xFF)
                    want = icon.pixel(p.x, p.y) & 0xFFFFFFu;
                // A failed ASSERT returns from this lambda only, so one misplaced icon reports a
                // single pixel and the remaining cases still run.
                ASSERT_EQ(pixel(*image, { x, y }), want) << "at " << x << "," << y;
            }
        }
    };
    struct Case {
        const char* name;
        bool icon, stretch, center;
        std::function<void()> check;
    } const cases[] = {
        { "icon, stretched", true, true, false,
            [&] {
                icon_at({ 0, 0 });
            } },
        { "icon, plain", true, false, false,
            [&] {
                icon_at({ 0, 0 });
            } },
        { "icon, centred", true, false, true,
            [&] {
                // Centring a 32 by 32 icon in 64 by 56 leaves (64 - 32) / 2 = 16 and (56 - 32) / 2
                // = 12.
                icon_at({ 16, 12 });
            } },
        { "bitmap, stretched", false, true, false,
            [&] {
                EXPECT_EQ(pixel(*image, { 0, 0 }), 0xFF0000u);
                EXPECT_EQ(pixel(*image, { 63, 0 }), 0x00FF00u);
                EXPECT_EQ(pixel(*image, { 0, 55 }), 0x0000FFu);
                EXPECT_EQ(pixel(*image, { 63, 55 }), 0xFFFFFFu);
                // Each source pixel covers 32 by 28 when stretched, so (20, 20) is still in the
                // red quarter and must be pure red, not a blend with its neighbours.
                EXPECT_EQ(pixel(*image, { 20, 20 }), 0xFF0000u);
            } },
        { "bitmap, plain", false, false, false,
            [&] {
                EXPECT_EQ(pixel(*image, { 1, 1 }), 0xFFFFFFu);
                // The first column past the unstretched bitmap already shows the form.
                EXPECT_EQ(pixel(*image, { 2, 0 }), face);
                EXPECT_EQ(pixel(*image, { 40, 40 }), face);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetPictureData(c.icon ? picture_data("TIcon", ico) : picture_data("TBitmap", bmp));
        image->SetStretch(c.stretch);
        image->SetCenter(c.center);
        c.check();
    }
}

} // namespace
