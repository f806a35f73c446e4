// The composed screen: windows in stacking order with their shapes, over the taskbar and the
// desktop, read by pixel and saved as PNG.

#include "tests/desktop/headless_fixture.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace desktop::testing {
namespace {

// Checks what the headless screen shows, both point by point through desk.pixel and in the image
// that desk.compose returns. The fixture class lays a blue window with an L-shaped region over a
// red one, and each test starts from that scene built afresh. From there the tests change the
// stacking, present part of an image, press in the cut of the shape, and save the screen as a PNG
// that is read back.
constexpr std::uint32_t kRed = 0xff0000, kBlue = 0x0000ff, kGreen = 0x00ff00;

// Reads a pixel as a native 32-bit word, so s must be an image surface with four bytes a pixel and
// p must lie inside it; neither is checked here. Masking off the top byte lets the result be
// compared with plain RGB constants whatever the alpha is.
std::uint32_t surface_pixel(cairo_surface_t* s, Point p)
{
    // Cairo requires a flush before the pixel memory is read directly, or pending drawing may be
    // missing from it.
    cairo_surface_flush(s);
    std::uint32_t v;
    std::memcpy(
        &v, cairo_image_surface_get_data(s) + p.y * cairo_image_surface_get_stride(s) + p.x * 4, sizeof v);
    return v & 0xffffff;
}

class ComposeTest : public HeadlessTest {
protected:
    ComposeTest()
    {
        red = shown({ 100, 100, 200, 100 });
        SurfacePtr r = solid({ 200, 100 }, kRed);
        desk.present(red, r.get(), { 0, 0, 200, 100 });
        // An L-shaped blue window above it: its top band, and a column at its left.
        blue = shown({ 150, 120, 100, 60 });
        // On the screen the band covers x 150 to 249, y 120 to 139, and the column x 150 to 189, y
        // 140 to 179.
        desk.set_shape(blue, { { 0, 0, 100, 20 }, { 0, 20, 40, 40 } });
        SurfacePtr b = solid({ 100, 60 }, kBlue);
        desk.present(blue, b.get(), { 0, 0, 100, 60 });
    }

    WindowId red = 0, blue = 0;
};

TEST_F(ComposeTest, WindowsComposeInStackingOrderWithShapes)
{
    struct Case {
        const char* name;
        Point at;
        std::uint32_t colour;
    };
    // 220,160 is 70,40 within blue: right of the 40-pixel column and below the 20-pixel band, so
    // red shows.
    const Case cases[] = {
        { "red alone", { 110, 110 }, kRed },
        { "blue's band over red", { 200, 125 }, kBlue },
        { "blue's column", { 160, 170 }, kBlue },
        { "red through the cut of blue's shape", { 220, 160 }, kRed },
        { "the desktop", { 50, 50 }, kDesktopColour },
        { "the taskbar", { 10, 1010 }, kTaskbarColour },
    };
    SurfacePtr screen(desk.compose());
    ASSERT_EQ(cairo_image_surface_get_width(screen.get()), 1280);
    ASSERT_EQ(cairo_image_surface_get_height(screen.get()), 1024);
    for (const Case& c : cases) {
        EXPECT_EQ(desk.pixel(c.at), c.colour) << c.name;
        EXPECT_EQ(surface_pixel(screen.get(), c.at), c.colour) << c.name << " (composed image)";
    }

    desk.activate(red);
    EXPECT_EQ(desk.pixel({ 200, 125 }), kRed) << "raised above blue";
    desk.iconify(red);
    EXPECT_EQ(desk.pixel({ 110, 110 }), kDesktopColour) << "an iconified window is not drawn";
    EXPECT_EQ(desk.pixel({ 220, 160 }), kDesktopColour);
}

TEST_F(ComposeTest, PresentCopiesOnlyItsRectangleAndAShapeRoutesInput)
{
    SurfacePtr g = solid({ 200, 100 }, kGreen);
    desk.present(red, g.get(), { 0, 0, 10, 10 });
    EXPECT_EQ(desk.window_pixel(red, { 5, 5 }), kGreen);
    EXPECT_EQ(desk.window_pixel(red, { 15, 15 }), kRed);
    EXPECT_EQ(desk.pixel({ 105, 105 }), kGreen);
    // Two presents in the constructor plus the one above.
    EXPECT_EQ(desk.presents(), 3);

    // Less red's origin at 100,100, this press is at 120,60 in red.
    desk.click({ 220, 160 });
    Lines got = events();
    EXPECT_NE(std::find(got.begin(), got.end(), "Down 1 at 120,60"), got.end())
        << "a press in the cut of a shape reaches the window beneath";
}

TEST_F(ComposeTest, SavePngWritesAReadableImage)
{
    SurfacePtr art = solid({ 32, 32 }, kRed);
    desk.add_tray_icon(art.get(), "tip");
    const std::string path = ::testing::TempDir() + "headless_screen.png";
    desk.save_png(path);
    SurfacePtr back(cairo_image_surface_create_from_png(path.c_str()));
    ASSERT_EQ(cairo_surface_status(back.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back.get()), 1280);
    EXPECT_EQ(cairo_image_surface_get_height(back.get()), 1024);
    EXPECT_EQ(surface_pixel(back.get(), { 200, 125 }), kBlue);
    // A lone icon sits at 1256,998 and is 22 pixels square, so this is its centre.
    EXPECT_EQ(surface_pixel(back.get(), { 1267, 1009 }), kRed) << "the tray icon in the taskbar";
    EXPECT_EQ(desk.pixel({ 1267, 1009 }), kRed);
    std::filesystem::remove(path);

    EXPECT_THROW(desk.save_png("/nonexistent-folder/screen.png"), std::runtime_error);
}

} // namespace
} // namespace desktop::testing
