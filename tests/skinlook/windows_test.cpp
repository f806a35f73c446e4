// Both windows on the headless desktop, as the user sees them: outer sizes, the corners cut from
// the shape, the client colour behind the controls, the about box's panel, the rate label with and
// without its engine, and reference screenshots of both windows.
//
// The references live in tests/skinlook/reference/; TM_UPDATE_REFERENCES=1 writes them anew
// (scripts/update-references.sh) when the look is meant to change.

#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/reader/resources.h"
#include "platform/graphics/graphics.h"
#include "tests/skinlook/look_fixture.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace skinlook;

// Each test gets a fresh desktop and application. app holds on to desk, so desk is declared first:
// members are destroyed in reverse order, and the application goes before the desktop it was built
// on.
struct SkinnedWindows : ::testing::Test {
    desktop::HeadlessDesktop desk;
    fw::TApplication app { desk };

    void SetUp() override
    {
        forms::InitializeUnits();
        app.SetTitle("Tickmeter");
        app.SetIcon(gfx::decode_ico(fw::RequireResource("MAINICON")));
        // CreateForm fills the global form pointers, through which the tests reach both windows.
        app.CreateForm(FormTickmeter);
        app.CreateForm(AboutBox);
    }
    // The form pointers are globals and outlive the fixture, so they are cleared once the
    // application is torn down; otherwise the next test would start with pointers from this one.
    void TearDown() override
    {
        app.Teardown();
        FormTickmeter = nullptr;
        AboutBox = nullptr;
    }

    // Pending messages are handled before the return, so a caller can read the window's pixels
    // straight away.
    void show(fw::TCustomForm& form)
    {
        form.Show();
        app.ProcessMessages();
    }
    // 0xRRGGBB on the screen at a point of the window (frame included).
    std::uint32_t screen(fw::TCustomForm& form, desktop::Point p)
    {
        return desk.pixel({ form.Left() + p.x, form.Top() + p.y });
    }
};

TEST_F(SkinnedWindows, OuterSizesFromTheSkinsFrame)
{
    for (fw::TCustomForm* form :
        { static_cast<fw::TCustomForm*>(FormTickmeter), static_cast<fw::TCustomForm*>(AboutBox) }) {
        show(*form);
        EXPECT_EQ(form->Insets(), (fw::FrameInsets { 5, 29, 5, 5 })) << form->Name();
    }
    // The outer size is the client area plus the insets checked above: 377 + 5 + 5 = 387 wide and
    // 203 + 29 + 5 = 237 high.
    EXPECT_EQ(desk.window(FormTickmeter->Handle())->bounds.width, 387);
    EXPECT_EQ(desk.window(FormTickmeter->Handle())->bounds.height, 237);
    EXPECT_EQ(desk.window(AboutBox->Handle())->bounds.width, 308);
    EXPECT_EQ(desk.window(AboutBox->Handle())->bounds.height, 247);
    EXPECT_EQ(FormTickmeter->ClientWidth(), 377);
    EXPECT_EQ(FormTickmeter->ClientHeight(), 203);
}

TEST_F(SkinnedWindows, TheDesktopShowsThroughTheRoundedTopCorners)
{
    TFormTickmeter& form = *FormTickmeter;
    show(form);
    EXPECT_FALSE(desk.window(form.Handle())->shape.empty());
    EXPECT_EQ(screen(form, { 0, 0 }), desktop::kDesktopColour);
    // In a window 387 by 237 the last column is 386 and the last row 236, so these four points are
    // its extreme corner pixels.
    EXPECT_EQ(screen(form, { 386, 0 }), desktop::kDesktopColour);
    EXPECT_NE(screen(form, { 0, 236 }), desktop::kDesktopColour) << "square bottom corners";
    EXPECT_NE(screen(form, { 386, 236 }), desktop::kDesktopColour);
    // Row 26 still lies within the top inset of 29 rows, so this reads the caption and not the
    // client area.
    EXPECT_TRUE(near(screen(form, { 150, 26 }), hex(0, 90, 240), 13)) << "the active caption";
}

TEST_F(SkinnedWindows, ClientColourBehindTheControlsAndThePanelKeepsBtnFace)
{
    TFormTickmeter& form = *FormTickmeter;
    show(form);
    // Find a client pixel that no control covers.
    desktop::Point free { -1, -1 };
    // The break leaves only the current row; the outer loop then stops because free.x is no longer
    // negative. If every point is covered, free keeps its -1 and the assertion below reports it.
    for (int y = 0; y < form.ClientHeight() && free.x < 0; ++y)
        for (int x = 0; x < form.ClientWidth(); ++x)
            if (!form.ControlAtPos({ x, y }, true, true)) {
                free = { x, y };
                break;
            }
    ASSERT_GE(free.x, 0) << "the controls cover the whole client area";
    // free is in client coordinates, while screen() expects a point relative to the window's outer
    // corner, hence the added client origin.
    desktop::Point at = form.ClientOrigin() + free;
    EXPECT_EQ(screen(form, at), hex(234, 233, 215));
    // The skin's colour appears only in what is painted; the form's own Color property keeps its
    // value.
    EXPECT_EQ(form.Color(), fw::clBtnFace);

    TAboutBox& box = *AboutBox;
    show(box);
    ASSERT_NE(box.Panel1.get(), nullptr);
    desktop::Point panel
        = box.ClientOrigin() + desktop::Point { box.Panel1->Left() + 4, box.Panel1->Top() + 4 };
    // The sampled point must belong to the panel itself: a child control lying there would give
    // its own colour instead.
    ASSERT_EQ(box.Panel1->ControlAtPos({ 4, 4 }, true, true), nullptr);
    EXPECT_EQ(screen(box, panel), fw::ColorToRGB(fw::clBtnFace).rgb);
}

TEST_F(SkinnedWindows, TheRateLabelLooksTheSameWithAndWithoutItsEngine)
{
    skin::TSeSkinLabel& label = *FormTickmeter->SeSkinLabel1;
    ASSERT_NE(label.SkinEngine(), nullptr);
    // Every call paints into a new image, so nothing from the linked painting can carry over into
    // the unlinked one.
    auto paint = [&] {
        gfx::Image image(label.Width(), label.Height());
        gfx::Canvas canvas(image.surface());
        label.Paint(canvas);
        return image;
    };
    gfx::Image linked = paint();
    skin::TSeSkinEngine* engine = label.SkinEngine();
    label.SetSkinEngine(nullptr);
    gfx::Image unlinked = paint();
    // The engine is put back before anything is asserted, because a failing ASSERT leaves the test
    // at once and the form would be torn down with its label unlinked.
    label.SetSkinEngine(engine);
    ASSERT_FALSE(label.Caption().empty());
    int differing = 0, drawn = 0;
    for (int y = 0; y < linked.height(); ++y)
        for (int x = 0; x < linked.width(); ++x) {
            differing += linked.pixel(x, y) != unlinked.pixel(x, y);
            // The top byte is the alpha, so this counts the pixels the label touched. Without it,
            // two blank images would compare equal and the test would pass with nothing drawn.
            drawn += (linked.pixel(x, y) >> 24) != 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 0) << "the label drew its text";
}

TEST_F(SkinnedWindows, ButtonsAndTheMenuWearTheSkin)
{
    TFormTickmeter& form = *FormTickmeter;
    show(form);
    skin::TSeSkinButton& start = *form.BitBtnStart;
    desktop::Point at = form.ClientOrigin() + desktop::Point { start.Left(), start.Top() };
    // The dark-blue border and the almost white face; Stop is disabled: a grey border, a pale face.
    EXPECT_EQ(screen(form, at + desktop::Point { 0, start.Height() / 2 }), hex(0, 60, 116));
    EXPECT_EQ(screen(form, at + desktop::Point { 3, start.Height() - 4 }), hex(243, 243, 239));
    skin::TSeSkinButton& stop = *form.BitBtnStop;
    // The grey border expected below belongs to the disabled state, so that state is established
    // first.
    ASSERT_FALSE(stop.Enabled());
    desktop::Point stop_at = form.ClientOrigin() + desktop::Point { stop.Left(), stop.Top() };
    EXPECT_EQ(screen(form, stop_at + desktop::Point { 0, stop.Height() / 2 }), hex(201, 199, 186));

    fw::MenuStyle style = skin::MenuStyleFor(form.SeSkinEngine1, false, 4);
    EXPECT_EQ(style.metrics.item_height, 21);
    EXPECT_EQ(style.metrics.font, (gfx::FontDesc { "Tahoma", -11, 0 }));
    EXPECT_TRUE(static_cast<bool>(style.paint));
    // This engine is given no skin stream before it reads, so its menu style comes back with an
    // empty paint function.
    skin::TSeSkinEngine none(nullptr);
    none.ReadSkin();
    EXPECT_FALSE(static_cast<bool>(skin::MenuStyleFor(&none, false, 4).paint)) << "the plain look";
}

// ---- Reference screenshots.

struct Surface {
    // Owned: the constructor takes over the caller's reference and the destructor releases it.
    // Copying is deleted because two owners would release the same reference twice.
    cairo_surface_t* s;
    explicit Surface(cairo_surface_t* adopted)
        : s(adopted)
    {
    }
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// The window as it stands on the screen, corners included.
std::unique_ptr<Surface> window_shot(const desktop::HeadlessDesktop& desk, desktop::Rect bounds)
{
    Surface screen(desk.compose());
    auto shot = std::make_unique<Surface>(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, bounds.width, bounds.height));
    cairo_t* cr = cairo_create(shot->s);
    // The negative offset moves the window's corner to the shot's origin: for a window at (40,
    // 40), screen pixel (40, 40) lands on (0, 0), and whatever lies outside the shot is clipped.
    cairo_set_source_surface(cr, screen.s, -bounds.x, -bounds.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Drawing must be flushed before the pixel data is read directly, as differing_pixels does.
    cairo_surface_flush(shot->s);
    return shot;
}

// Pixels whose channels differ by more than 8, counted; a reference of another size is all wrong.
long differing_pixels(cairo_surface_t* a, cairo_surface_t* b)
{
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    // One more than the pixel count, so a size mismatch exceeds every real result and is never
    // zero: for a 387 by 237 shot it returns 91720.
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b))
        return static_cast<long>(w) * h + 1;
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    long n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t ca, cb;
            // Rows are found by the stride, which may be larger than four bytes times the width,
            // and each surface has its own.
            std::memcpy(&ca, pa + y * sa + x * 4, 4);
            std::memcpy(&cb, pb + y * sb + x * 4, 4);
            // The top byte of an RGB24 pixel is unused and its content undefined, so it is masked
            // off before comparing.
            n += !near(ca & 0xFFFFFF, cb & 0xFFFFFF, 8);
        }
    return n;
}

// Either rewrites the reference or compares with it. A failing ASSERT returns from this function
// only, so the calling test still goes on to its next screenshot.
void compare_with_reference(
    const desktop::HeadlessDesktop& desk, fw::TCustomForm& form, const std::string& name)
{
    std::string path = std::string(TM_REFERENCE_DIR) + "/" + name + ".png";
    auto shot = window_shot(desk, { form.Left(), form.Top(), form.Width(), form.Height() });
    const char* update = std::getenv("TM_UPDATE_REFERENCES");
    // Only the exact value "1" selects writing; nothing is compared then, so the call passes
    // whatever the window looks like.
    if (update && std::string(update) == "1") {
        ASSERT_EQ(cairo_surface_write_to_png(shot->s, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
        return;
    }
    Surface png(cairo_image_surface_create_from_png(path.c_str()));
    // For an unreadable file cairo returns a surface in an error state, not a null pointer, so the
    // status has to be checked before use.
    ASSERT_EQ(cairo_surface_status(png.s), CAIRO_STATUS_SUCCESS)
        << path << " is missing: run scripts/update-references.sh";
    // The loaded PNG may have another pixel format, so it is redrawn as RGB24 to match the shot.
    // It keeps its own size, which lets differing_pixels notice a mismatch.
    Surface ref(cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(png.s), cairo_image_surface_get_height(png.s)));
    cairo_t* cr = cairo_create(ref.s);
    cairo_set_source_surface(cr, png.s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(ref.s);
    long bad = differing_pixels(shot->s, ref.s);
    // A little room for a font's hinting; a changed look moves far more pixels than this.
    EXPECT_LE(bad, 40) << name << ": " << bad << " pixels differ from " << path;
    // The check above is an EXPECT so that a failure still gets here and saves the actual picture,
    // for example main_active.actual.png, to set beside the reference.
    if (bad > 40)
        cairo_surface_write_to_png(
            shot->s, (std::string(::testing::TempDir()) + name + ".actual.png").c_str());
}

TEST_F(SkinnedWindows, ReferenceScreenshots)
{
    TFormTickmeter& form = *FormTickmeter;
    form.SetBounds(40, 40, form.Width(), form.Height());
    show(form);
    compare_with_reference(desk, form, "main_active");

    TAboutBox& box = *AboutBox;
    show(box);
    // Beside the main window (the box centres itself when shown), so that both can be seen whole.
    box.SetBounds(500, 40, box.Width(), box.Height());
    // Handles what the move queued before the shot is taken. The main window spans columns 40 to
    // 426, so the box at 500 does not overlap it.
    app.ProcessMessages();
    ASSERT_TRUE(box.Active());
    compare_with_reference(desk, box, "about_active");
    // The main window is shot a second time, now that the box has taken the activation; this must
    // follow the check that the box is active.
    compare_with_reference(desk, form, "main_inactive");
}

} // namespace
