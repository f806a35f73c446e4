// The main window's look, read back from its presented pixels: its size and place, the rate label
// that sizes itself to its text, the glyph halves, the page, and the layout at another DPI.

#include "tests/layout/layout_fixture.h"

#include "platform/framework/reader/resources.h"
#include "platform/graphics/graphics.h"

#include <optional>

namespace {

using layout_test::MainWindow;

// Compares the window's presented pixels and control bounds with values worked out separately,
// from font measurements, the decoded glyph resources or fixed numbers. Pixels are addressed in a
// control's own coordinates through the fixture, and after each change the messages are dispatched
// first, so that the window has repainted before it is read. Text is found by its exact colour:
// columns_of gives the outermost columns of the blue ink, which are then held against the measured
// text width.
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kTeal = 0x008080;
constexpr std::uint32_t kFace = 0xD4D0C8;

// The columns (in the control's coordinates) of the pixels of one colour inside a rectangle of a
// control, the leftmost and rightmost; nullopt when there is none.
struct Span {
    int left, right;
};
// Visits every pixel of the rectangle, whose right and bottom edges are exclusive, and widens the
// span with each exact match. Ink at columns 5 and 9 gives { 5, 9 }, both inclusive, whatever lies
// between them. Blended edge pixels do not match, so callers allow a few pixels of slack.
std::optional<Span> columns_of(const MainWindow& w, const fw::TControl& c, fw::Rect r, std::uint32_t colour)
{
    std::optional<Span> span;
    for (int y = r.y; y < r.bottom(); ++y) {
        for (int x = r.x; x < r.right(); ++x) {
            if (w.pixel(c, { x, y }) != colour)
                continue;
            if (!span)
                span = Span { x, x };
            span->left = std::min(span->left, x);
            span->right = std::max(span->right, x);
        }
    }
    return span;
}

TEST(MainWindowLook, ClientAreaIs377By203CentredOnThePrimaryMonitorAtTheFirstShowingOnly)
{
    desktop::HeadlessConfig config;
    // With a second screen present, centring over the whole desktop would give a different x than
    // centring on the 1280 by 1024 primary one.
    config.second_screen = desktop::Size { 800, 600 };
    MainWindow w(config);
    EXPECT_EQ(w.form->ClientWidth(), 377);
    EXPECT_EQ(w.form->ClientHeight(), 203);
    fw::Rect b = w.desk.bounds(w.window());
    EXPECT_EQ(b.x, (1280 - b.width) / 2);
    EXPECT_EQ(b.y, (1024 - b.height) / 2);

    // Moved by the user, hidden and shown again (as from the tray): it stays where it was put.
    fw::Rect moved { 30, 40, b.width, b.height };
    w.desk.move_by_window_manager(w.window(), moved);
    w.app.ProcessMessages();
    w.form->Hide();
    // A second showing must not centre the window again.
    w.form->Show();
    w.app.ProcessMessages();
    EXPECT_EQ(w.desk.bounds(w.window()), moved);
}

TEST(MainWindowLook, ResizingMovesAndStretchesNothing)
{
    MainWindow w;
    std::vector<fw::Rect> before;
    for (int i = 0; i < w.form->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<fw::TControl*>(w.form->Components(i)))
            before.push_back(c->BoundsRect());
    fw::Rect b = w.desk.bounds(w.window());
    // One size is larger than the designed window and one is smaller than its 377 by 203 client
    // area, so that both stretching and squeezing would show up as changed bounds.
    for (fw::Rect r :
        { fw::Rect { b.x, b.y, b.width + 300, b.height + 200 }, fw::Rect { b.x, b.y, 120, 90 } }) {
        w.desk.move_by_window_manager(w.window(), r);
        w.app.ProcessMessages();
        std::vector<fw::Rect> after;
        for (int i = 0; i < w.form->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<fw::TControl*>(w.form->Components(i)))
                after.push_back(c->BoundsRect());
        EXPECT_EQ(after, before) << r.width << " x " << r.height;
    }
    EXPECT_FALSE(w.form->AutoScroll());
}

TEST(MainWindowLook, TheRateLabelStartsAt40AndIsExactlyAsWideAsItsTextAfterEveryCaption)
{
    MainWindow w;
    skin::TSeSkinLabel& rate = *w.form->SeSkinLabel1;
    fw::TTabSheet& page = *w.form->TabSheet;
    const gfx::Font& font = rate.Font().Handle();
    const char* captions[] = {
        nullptr, // as loaded
        "Tickmeter: 2793.58 MHz",
        "Tickmeter: 0.00 MHz",
        "Tickmeter: 8589.93 MHz",
        "Rate:\t1.00 MHz",
    };
    // The order matters: "0.00" follows a longer caption, so ink that was not erased would show to
    // the right of the new text.
    for (const char* caption : captions) {
        if (caption)
            rate.SetCaption(caption);
        w.app.ProcessMessages();
        SCOPED_TRACE(rate.Caption());
        gfx::TextExtent text = font.measure(rate.Caption());
        EXPECT_EQ(rate.BoundsRect(), (fw::Rect { 40, 72, text.width, text.height }));
        // The blue ink lies inside the label's box, and nothing of a longer caption before it stays.
        auto ink = columns_of(w, page, { 0, 72, page.Width(), text.height }, kBlue);
        ASSERT_TRUE(ink);
        EXPECT_GE(ink->left, 40);
        EXPECT_LT(ink->right, 40 + text.width);
        // The last glyph may end a little before its measured advance, hence the 4 pixels of
        // slack.
        EXPECT_GE(ink->right, 40 + text.width - 4);
    }
    EXPECT_EQ(w.form->SeSkinLabel1->Caption(), "Rate:\t1.00 MHz");
}

TEST(MainWindowLook, ALongRateCaptionIsCutAtThePageEdgeAndNeitherWrapsNorMovesLeft)
{
    MainWindow w;
    skin::TSeSkinLabel& rate = *w.form->SeSkinLabel1;
    rate.SetCaption("Tickmeter: 123456789012345678901234567890.00 MHz");
    w.app.ProcessMessages();
    int line = rate.Font().Handle().line_height();
    EXPECT_EQ(rate.Left(), 40);
    EXPECT_EQ(rate.Height(), line);
    // The label's box itself does grow past the page; it is the drawing that is cut at the page's
    // edge.
    EXPECT_GT(rate.Width(), w.form->TabSheet->Width());
    // Ink runs up to the page's right edge; the page control's frame and the form beyond show none.
    fw::TPageControl& control = *w.form->PageControl;
    // Reaches 8 pixels beyond the page control, so that ink on its frame or on the form would be
    // found too.
    auto ink = columns_of(w, control, { 0, 0, control.Width() + 8, control.Height() }, kBlue);
    ASSERT_TRUE(ink);
    // The 4 is the offset of the page inside the page control, because the columns are counted
    // from the control's edge.
    EXPECT_LT(ink->right, 4 + w.form->TabSheet->Width());
    EXPECT_GE(ink->right, 4 + w.form->TabSheet->Width() - 8);
}

TEST(MainWindowLook, ThePageShowsNoTabsAndARaisedFrameFilledInThePageColour)
{
    MainWindow w;
    fw::TPageControl& control = *w.form->PageControl;
    // The two outer rings form the raised edge, light at the top left and dark at the bottom
    // right. The pixel at 3,3 lies inside both rings and already has the page colour.
    EXPECT_EQ(w.pixel(control, { 0, 0 }), kFace);
    EXPECT_EQ(w.pixel(control, { 1, 1 }), 0xFFFFFFu);
    EXPECT_EQ(w.pixel(control, { control.Width() - 1, control.Height() - 1 }), 0x404040u);
    EXPECT_EQ(w.pixel(control, { control.Width() - 2, control.Height() - 2 }), 0x808080u);
    EXPECT_EQ(w.pixel(control, { 3, 3 }), kFace) << "no tab row";
    EXPECT_EQ(w.pixel(*w.form->TabSheet, { 2, 2 }), kFace);
}

TEST(MainWindowLook, TheInformationLabelWrapsCentredLinesWithinItsWidth)
{
    MainWindow w;
    fw::TLabel& info = *w.form->LabelInfo;
    const gfx::Font& font = info.Font().Handle();
    std::vector<std::string> lines = font.wrap(info.Caption(), info.Width());
    // Has to stop the test here, because the loop reads the first two lines.
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        int width = font.measure(lines[i]).width;
        int left = (info.Width() - width) / 2;
        int top = static_cast<int>(i) * font.line_height();
        auto ink = columns_of(w, info, { 0, top, info.Width(), font.line_height() }, kBlue);
        ASSERT_TRUE(ink) << lines[i];
        EXPECT_GE(ink->left, left) << lines[i];
        EXPECT_LE(ink->left, left + 3) << lines[i];
        EXPECT_LT(ink->right, left + width) << lines[i];
    }
}

bool grey(std::uint32_t rgb)
{
    // A shift binds tighter than the mask, so each term is one channel. 0xC0C0C0 is grey, 0xD4D0C8
    // is not.
    return (rgb >> 16 & 0xFF) == (rgb >> 8 & 0xFF) && (rgb >> 8 & 0xFF) == (rgb & 0xFF);
}

// The same strip with every pixel teal: the button lays out as with its glyph and draws none.
std::vector<std::uint8_t> all_teal(std::span<const std::uint8_t> bmp)
{
    std::vector<std::uint8_t> copy(bmp.begin(), bmp.end());
    // A BMP's file header and its basic information header take 14 + 40 bytes; anything shorter
    // has no pixel offset worth reading and is returned unchanged.
    if (copy.size() < 54)
        return copy;
    // The header stores the offset of the pixels low byte first; the two low bytes are enough for
    // offsets up to 65535.
    std::size_t offset = copy[10] | copy[11] << 8;
    if (offset >= copy.size())
        return copy;
    // Assumes 4-bit pixels, two to a byte with the left one in the high half. Palette index 3 thus
    // fills the data with 0x33. The headers and the palette stay as they are.
    std::uint8_t teal = copy[offset] >> 4; // the bottom row comes first; its first pixel is teal
    for (std::size_t i = offset; i < copy.size(); ++i)
        copy[i] = static_cast<std::uint8_t>(teal << 4 | teal);
    return copy;
}

// The pixels of the glyph's place with the glyph and with an all-teal one.
struct GlyphPixels {
    std::vector<std::uint32_t> with, without;
};
// Reads the glyph's place twice, and the second reading gives the button's face as it looks
// beneath the glyph. Pixels are stored row by row, so index i stands for column i % 16 and row i /
// 16. The button gets its own glyph back before the return, because the same window is read again
// in the next phase.
GlyphPixels glyph_pixels(MainWindow& w, skin::TSeSkinButton& b)
{
    GlyphPixels g;
    fw::Rect place = b.GlyphRect();
    EXPECT_EQ(place.size(), (desktop::Size { 16, 16 }));
    auto read = [&](std::vector<std::uint32_t>& out) {
        for (int y = place.y; y < place.bottom(); ++y)
            for (int x = place.x; x < place.right(); ++x)
                out.push_back(w.pixel(b, { x, y }));
    };
    read(g.with);
    std::vector<std::uint8_t> glyph(b.Glyph().begin(), b.Glyph().end());
    b.SetGlyph(all_teal(glyph));
    w.app.ProcessMessages();
    read(g.without);
    b.SetGlyph(glyph);
    w.app.ProcessMessages();
    return g;
}

TEST(MainWindowLook, EnabledButtonsShowTheLeftGlyphInColourDisabledOnesTheRightInPaleGrey)
{
    MainWindow w;
    gfx::Image ok = gfx::decode_bmp(fw::FindResource("SEBTN_OK"));
    gfx::Image cancel = gfx::decode_bmp(fw::FindResource("SEBTN_CANCEL"));
    struct Phase {
        const char* name;
        skin::TSeSkinButton* enabled;
        const gfx::Image* enabled_strip;
        skin::TSeSkinButton* disabled;
        const gfx::Image* disabled_strip;
    };
    for (int run = 0; run < 2; ++run) {
        Phase p = run == 0 ? Phase { "idle", w.form->BitBtnStart, &ok, w.form->BitBtnStop, &cancel }
                           : Phase { "measuring", w.form->BitBtnStop, &cancel, w.form->BitBtnStart, &ok };
        // Return clicks Start, whose handler swaps the enabled states; this gives the second
        // phase.
        if (run == 1)
            w.key(desktop::Key::Return);
        SCOPED_TRACE(p.name);
        // Enabled: the left image's own colours where it is not teal; the face where it is.
        GlyphPixels on = glyph_pixels(w, *p.enabled);
        for (int i = 0; i < 256; ++i) {
            std::uint32_t source = p.enabled_strip->pixel(i % 16, i / 16) & 0xFFFFFF;
            EXPECT_EQ(on.with[i], source == kTeal ? on.without[i] : source)
                << "at " << i % 16 << "," << i / 16;
        }
        // Disabled: the right image's mark in pale greys; teal pixels leave the face alone.
        GlyphPixels off = glyph_pixels(w, *p.disabled);
        int pale = 0;
        for (int i = 0; i < 256; ++i) {
            // Adding 16 moves into the right half of the strip. Index 35 reads column 19 of row 2.
            std::uint32_t source = p.disabled_strip->pixel(16 + i % 16, i / 16) & 0xFFFFFF;
            if (source == kTeal) {
                EXPECT_EQ(off.with[i], off.without[i]) << "at " << i % 16 << "," << i / 16;
                continue;
            }
            EXPECT_TRUE(grey(off.with[i])) << std::hex << off.with[i];
            // One channel is enough, as the check before has shown all three to be equal.
            EXPECT_GT(off.with[i] & 0xFF, 0x80u) << "lighter than the stored grey";
            ++pale;
        }
        // Without a minimum count, a right half that was entirely teal would pass without testing
        // any grey.
        EXPECT_GT(pale, 10);
    }
}

TEST(MainWindowLook, AtAnotherDpiTheLayoutAndFontsAreScaledOnce)
{
    {
        MainWindow plain; // at 96 nothing is scaled
        EXPECT_EQ(plain.form->LabelInfo->BoundsRect(), (fw::Rect { 42, 4, 265, 53 }));
        EXPECT_EQ(plain.form->LabelInfo->Font().Height(), -13);
    }
    desktop::HeadlessConfig config;
    config.dpi = 144;
    MainWindow w(config);
    TFormTickmeter& f = *w.form;
    // 377 * 1.5 is 565.5 and 203 * 1.5 is 304.5, and both halves round up. Scaling twice would
    // give about 848 by 457.
    EXPECT_EQ(f.ClientWidth(), 566);
    EXPECT_EQ(f.ClientHeight(), 305);
    struct Row {
        fw::TControl* control;
        fw::Rect bounds;
        int font_height;
    };
    // Halves in font heights round away from zero: -13 * 1.5 is -19.5 and becomes -20. The page
    // keeps its unscaled 4 pixel inset, so its width is 536 - 8 = 528 and its height 230 - 8 =
    // 222.
    const Row rows[] = {
        { f.PageControl, { 12, 12, 536, 230 }, -17 },
        { f.TabSheet, { 4, 4, 528, 222 }, -17 },
        { f.LabelInfo, { 63, 6, 398, 80 }, -20 },
        { f.LabelWeb, { 0, 168, 524, 38 }, -18 },
        { f.BitBtnStart, { 122, 252, 113, 38 }, -17 },
        { f.BitBtnStop, { 266, 252, 113, 38 }, -17 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.control->BoundsRect(), row.bounds) << row.control->Name();
        EXPECT_EQ(row.control->Font().Height(), row.font_height) << row.control->Name();
    }
    skin::TSeSkinLabel& rate = *f.SeSkinLabel1;
    EXPECT_EQ(rate.Font().Height(), -36);
    // Only the label's position is scaled, from 40,72 to 60,108. Its size is measured anew with
    // the larger font, not multiplied.
    gfx::TextExtent text = rate.Font().Handle().measure(rate.Caption());
    EXPECT_EQ(rate.BoundsRect(), (fw::Rect { 60, 108, text.width, text.height }));
    EXPECT_EQ(f.PixelsPerInch(), 144);
}

} // namespace
