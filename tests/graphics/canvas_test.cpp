/*
 * Checks drawing by reading pixels back: a test draws on a small image through a canvas, then
 * compares exact positions or colours. Paper supplies a white image, and its marked() collects the
 * positions holding one colour, to be compared with the sets that cells() builds from rectangles.
 * A separate count of non-white pixels catches stray marks in colours a test did not ask about.
 * The text tests make images of their own, with room around the text so that ink outside its cell
 * is seen.
 */
#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Image;
using gfx::Rect;

// Pixels read back as ARGB with the alpha in the top byte, while a Color is given as RGB. An
// opaque fill with kRedColor therefore reads back as kRed, 0xFFFF0000.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr Color kRedColor { 0xFF0000 };
constexpr Color kBlueColor { 0x0000FF };

// A white image to draw on, and the set of pixels that differ from white afterwards.
struct Paper {
    Image image { 12, 10 };
    Paper()
    {
        // This canvas ends with the constructor; a test opens its own on the same surface.
        Canvas c(image.surface());
        c.fill_rect({ 0, 0, image.width(), image.height() }, Color { 0xFFFFFF });
    }
    // Matches all 32 bits, so a pixel blended to a slightly different shade is not in the set.
    std::set<std::pair<int, int>> marked(std::uint32_t argb) const
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == argb)
                    out.insert({ x, y });
        return out;
    }
    int count_not_white() const
    {
        // The subtraction is unsigned, which holds because marked() returns at most one entry per
        // pixel. With 112 white pixels left the result is 120 - 112 = 8.
        return static_cast<int>(image.width() * image.height() - marked(kWhite).size());
    }
};

// The right and bottom edges are exclusive: { 2, 3, 4, 2 } gives x from 2 to 5 and y 3 and 4,
// eight cells. A rectangle without area gives an empty set.
std::set<std::pair<int, int>> cells(Rect r)
{
    std::set<std::pair<int, int>> out;
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            out.insert({ x, y });
    return out;
}

TEST(CanvasShapes, FillFrameAndLineCoverExactlyTheirPixels)
{
    {
        Paper p;
        Canvas(p.image.surface()).fill_rect({ 2, 3, 4, 2 }, kRedColor);
        EXPECT_EQ(p.marked(kRed), cells({ 2, 3, 4, 2 }));
        EXPECT_EQ(p.count_not_white(), 8);
    }
    {
        Paper p;
        Canvas(p.image.surface()).frame_rect({ 1, 1, 5, 4 }, kRedColor);
        // The frame is one pixel thick: 5 x 4 = 20 cells less the 3 x 2 = 6 inside leaves 14.
        auto expected = cells({ 1, 1, 5, 4 });
        for (auto inner : cells({ 2, 2, 3, 2 }))
            expected.erase(inner);
        EXPECT_EQ(p.marked(kRed), expected);
        EXPECT_EQ(p.count_not_white(), 14);
    }
    {
        Paper p;
        Canvas c(p.image.surface());
        c.line({ 5, 1 }, { 1, 1 }, kRedColor); // both ends included, either direction
        c.line({ 8, 2 }, { 8, 4 }, kRedColor);
        c.line({ 0, 6 }, { 3, 9 }, kRedColor);
        // The three lines do not touch, so their lengths add up: 5 + 3 + 4 = 12 pixels. The
        // diagonal takes one pixel per step.
        std::set<std::pair<int, int>> expected = cells({ 1, 1, 5, 1 });
        expected.merge(cells({ 8, 2, 1, 3 }));
        expected.merge(std::set<std::pair<int, int>> { { 0, 6 }, { 1, 7 }, { 2, 8 }, { 3, 9 } });
        EXPECT_EQ(p.marked(kRed), expected);
        EXPECT_EQ(p.count_not_white(), 12);
    }
}

TEST(CanvasShapes, BevelIsLightTopLeftAndDarkBottomRight)
{
    Paper p;
    Canvas(p.image.surface()).bevel({ 1, 1, 4, 3 }, kRedColor, kBlueColor);
    // The two corners where light and dark meet, (4, 1) and (1, 3), belong to the dark side. That
    // splits the 10 border pixels of a 4 x 3 rectangle into 4 light and 6 dark.
    EXPECT_EQ(p.marked(kRed), (std::set<std::pair<int, int>> { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 1, 2 } }));
    EXPECT_EQ(p.marked(kBlue),
        (std::set<std::pair<int, int>> { { 4, 1 }, { 4, 2 }, { 4, 3 }, { 1, 3 }, { 2, 3 }, { 3, 3 } }));
    EXPECT_EQ(p.count_not_white(), 10);
}

TEST(CanvasClip, DrawingStaysInsideTheClipUntilRestored)
{
    Paper p;
    Canvas c(p.image.surface());
    // Saved before both the translation and the clip, so that one restore undoes the two together.
    c.save();
    c.translate({ 1, 1 });
    c.clip({ 2, 2, 3, 3 }); // (3, 3) to (5, 5) on the image
    c.fill_rect({ 0, 0, 12, 10 }, kRedColor);
    c.restore();
    // Checks both halves of the restore: a leftover translation would put this pixel at (1, 1),
    // and a leftover clip would swallow it.
    c.fill_rect({ 0, 0, 1, 1 }, kBlueColor);
    EXPECT_EQ(p.marked(kRed), cells({ 3, 3, 3, 3 }));
    EXPECT_EQ(p.marked(kBlue), cells({ 0, 0, 1, 1 }));
}

TEST(CanvasColor, TranslucentColoursBlendOverWhatIsThere)
{
    Paper p;
    // Black at alpha 0x80 over white leaves 255 - 128 = 127, or 0x7F, in a channel. The check
    // allows one either way for rounding, and the result must still be opaque.
    Canvas(p.image.surface()).fill_rect({ 0, 0, 1, 1 }, Color { 0x000000, 0x80 });
    std::uint32_t px = p.image.pixel(0, 0);
    EXPECT_EQ(px >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>(px & 0xFF), 0x7F, 1);
}

// A 4 x 2 picture: teal key, red, blue, and a half-transparent black; second row all teal.
Image picture()
{
    const std::uint32_t teal = 0xFF008080;
    const std::uint32_t px[] = { teal, kRed, kBlue, 0x80000000, teal, teal, teal, teal };
    return Image::from_argb(4, 2, px);
}

TEST(CanvasImages, ImagesDrawWithAlphaAndKeyedColourLeftUndrawn)
{
    {
        Paper p;
        // Without a key the teal is drawn like any other colour, and the half-transparent black
        // turns white to grey, so all 4 x 2 = 8 pixels count as marked.
        Canvas(p.image.surface()).draw_image(picture(), { 5, 5 });
        EXPECT_EQ(p.image.pixel(5, 5), 0xFF008080u);
        EXPECT_EQ(p.image.pixel(6, 5), kRed);
        EXPECT_EQ(p.image.pixel(7, 5), kBlue);
        EXPECT_NEAR(static_cast<int>(p.image.pixel(8, 5) & 0xFF), 0x7F, 1);
        EXPECT_EQ(p.count_not_white(), 8);
    }
    {
        Paper p;
        // Five of the eight source pixels are teal and stay undrawn, which leaves red, blue and
        // the grey. Red is at (1, 0) in the picture, so drawing at (1, 1) puts it at (2, 1).
        Canvas(p.image.surface()).draw_image_keyed(picture(), { 0, 0, 4, 2 }, { 1, 1 }, Color { 0x008080 });
        EXPECT_EQ(p.marked(kRed), cells({ 2, 1, 1, 1 }));
        EXPECT_EQ(p.marked(kBlue), cells({ 3, 1, 1, 1 }));
        EXPECT_EQ(p.count_not_white(), 3);
    }
    {
        Paper p; // a source rectangle that starts at the red pixel and runs past the image
        // Only columns 1 to 3 and rows 0 and 1 of the source exist. The part beyond them draws
        // nothing and does not shift the rest, so red lands exactly at the destination.
        Canvas(p.image.surface()).draw_image_keyed(picture(), { 1, 0, 5, 5 }, { 0, 0 }, Color { 0x008080 });
        EXPECT_EQ(p.marked(kRed), cells({ 0, 0, 1, 1 }));
        EXPECT_EQ(p.marked(kBlue), cells({ 1, 0, 1, 1 }));
        EXPECT_EQ(p.count_not_white(), 3);
    }
    {
        Paper p;
        Canvas(p.image.surface()).draw_image(picture(), { 1, 0, 2, 1 }, { 0, 0 });
        EXPECT_EQ(p.marked(kRed), cells({ 0, 0, 1, 1 }));
        EXPECT_EQ(p.marked(kBlue), cells({ 1, 0, 1, 1 }));
        EXPECT_EQ(p.count_not_white(), 2);
    }
    {
        Paper p; // doubled by nearest pixel
        // Each source pixel becomes a 2 x 2 block, so red at (1, 0) covers x 2 and 3, y 0 and 1.
        // Smoothing would mix colours at the block edges and break the exact match.
        Canvas(p.image.surface()).draw_image_scaled(picture(), { 0, 0, 8, 4 });
        EXPECT_EQ(p.marked(kRed), cells({ 2, 0, 2, 2 }));
        EXPECT_EQ(p.marked(kBlue), cells({ 4, 0, 2, 2 }));
    }
}

TEST(Images, PixelAccessIsCheckedAndCopiesAreIndependent)
{
    Image a = picture();
    Image b = a.copy();
    b.set_pixel(1, 0, 0x40FFFFFF);
    EXPECT_EQ(a.pixel(1, 0), kRed);
    EXPECT_EQ(b.pixel(1, 0), 0x40FFFFFFu);
    // A part has its own origin: its (1, 0) is (2, 0) in the source, the blue pixel.
    Image part = a.sub_image({ 1, 0, 2, 1 });
    EXPECT_EQ(part.width(), 2);
    EXPECT_EQ(part.pixel(1, 0), kBlue);
    EXPECT_THROW(a.pixel(4, 0), gfx::GraphicsError);
    EXPECT_THROW(a.set_pixel(0, -1, 0), gfx::GraphicsError);
    // Columns 3 and 4 are asked for but the last is 3. Unlike drawing, which cuts a source
    // rectangle to the image, sub_image refuses it.
    EXPECT_THROW(a.sub_image({ 3, 0, 2, 1 }), gfx::GraphicsError);
    EXPECT_THROW(Image(0, 5), gfx::GraphicsError);
    EXPECT_THROW(Image::from_argb(2, 2, std::vector<std::uint32_t>(3)), gfx::GraphicsError);
}

TEST(CanvasText, TextIsDrawnInWholePixelsOfItsColourInsideItsCell)
{
    const gfx::FontDesc fonts[] = { {}, { "MS Sans Serif", -13, gfx::kBold }, { "Tahoma", -11, 0 } };
    for (const auto& desc : fonts) {
        SCOPED_TRACE(desc.family + " " + std::to_string(desc.height));
        gfx::Font font = gfx::Font::get(desc);
        auto extent = font.measure("Tickmeter");
        // Five spare pixels on each side of the cell let ink that leaves it show up instead of
        // falling off the image.
        Image image(extent.width + 10, extent.height + 10);
        {
            Canvas c(image.surface());
            c.fill_rect({ 0, 0, image.width(), image.height() }, Color { 0xFFFFFF });
            c.text(font, { 5, 5 }, "Tickmeter", kRedColor);
        }
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                std::uint32_t px = image.pixel(x, y);
                // Any third colour would mean smoothed glyph edges.
                ASSERT_TRUE(px == kWhite || px == kRed) << x << "," << y;
                if (px == kRed) {
                    ++red;
                    EXPECT_TRUE((Rect { 5, 5, extent.width, extent.height }.contains({ x, y })))
                        << x << "," << y;
                }
            }
        // Without this, an image with no text at all would pass the checks above.
        EXPECT_GT(red, 20);
    }
}

TEST(CanvasText, UnderlineRunsBelowTheBaselineAcrossTheText)
{
    // The text starts at y 0, so the baseline is at ascent() and the underline in the row after
    // it. The two spare columns on either side must stay clear.
    gfx::Font font = gfx::Font::get({ "MS Sans Serif", -11, gfx::kUnderline });
    int width = font.measure("Tick").width;
    Image image(width + 4, 20);
    Canvas(image.surface()).text(font, { 2, 0 }, "Tick", kRedColor);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(image.pixel(x, font.ascent() + 1) == kRed, x >= 2 && x < 2 + width) << x;
}

TEST(CanvasText, TextInIsAlignedAndClippedToItsRectangle)
{
    gfx::Font font = gfx::Font::get({});
    int width = font.measure("Tick").width;
    struct Case {
        gfx::Align align;
        int left; // where the text's cell starts
    };
    // The rectangle spans x 10 to 49. Centring halves the free space, 40 - width, and right
    // alignment ends the cell at 50.
    const Case cases[] = { { gfx::Align::Left, 10 }, { gfx::Align::Center, 10 + (40 - width) / 2 },
        { gfx::Align::Right, 50 - width } };
    for (const auto& c : cases) {
        Image image(60, 20);
        Canvas(image.surface()).text_in(font, { 10, 2, 40, 8 }, "Tick", kRedColor, c.align);
        // Start values no pixel can have: if nothing is drawn, min_x stays 1000 and max_y stays
        // -1, and the checks fail.
        int min_x = 1000, max_x = -1, max_y = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                if (image.pixel(x, y) == kRed) {
                    min_x = std::min(min_x, x);
                    max_x = std::max(max_x, x);
                    max_y = std::max(max_y, y);
                }
        EXPECT_GE(min_x, c.left);
        EXPECT_LE(min_x, c.left + 1); // "T" starts at or next to its origin
        EXPECT_LT(max_x, c.left + width);
        EXPECT_EQ(max_y, 9); // cut at the rectangle's bottom, though the cell is 13 high
    }
}

} // namespace
