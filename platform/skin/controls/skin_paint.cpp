/*
 * Turns the parts of a loaded skin into painters for window frames, push buttons and menus. The
 * small property readers accept a missing part and yield a default or an empty image, so the
 * builders can ask for everything and refuse only when an essential piece is absent. SkinLook
 * caches one painter, or a null, per object name and kind. Controls reach a painter through their
 * engine with the free functions at the end, and a null there means that the skin offers no such
 * look.
 */
#include "platform/skin/controls/skin_paint.h"

#include "platform/skin/controls/skin_engine.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace skin {

using desktop::Point;
using DRect = desktop::Rect;
using desktop::Size;

namespace {

gfx::Color to_color(Colour c)
{
    return gfx::Color::from_rgb(c.red(), c.green(), c.blue());
}

gfx::Image to_image(const Image& image)
{
    return gfx::Image::from_argb(static_cast<int>(image.width), static_cast<int>(image.height), image.pixels);
}

// The image that a part's property names, converted; empty when missing.
gfx::Image image_prop(const SkinData& skin, const Part* part, std::string_view key)
{
    // Builders pass on the result of part() unchecked, so a missing part has to end as an empty
    // image here; the drawing helpers skip empty images.
    if (!part)
        return {};
    const Image* image = skin.image_of(part->image(key));
    return image ? to_image(*image) : gfx::Image {};
}

int int_prop(const Part* part, std::string_view key, int fallback)
{
    const int32_t* v = part ? part->integer(key) : nullptr;
    // A missing part and a missing property both give the fallback, while a stored 0 counts as a
    // value.
    return v ? *v : fallback;
}

gfx::Color colour_prop(const Part* part, std::string_view key, gfx::Color fallback)
{
    const Colour* v = part ? part->colour(key) : nullptr;
    return v ? to_color(*v) : fallback;
}

// A colour named as forms name them ("clWindowText"); the fallback for a name that is not one.
gfx::Color named_colour(const Part* part, std::string_view key, fw::TColor fallback)
{
    const std::string* name = part ? part->text(key) : nullptr;
    std::optional<fw::TColor> c = name ? fw::IdentToColor(*name) : std::nullopt;
    // System colours are resolved to RGB at this moment, so a painter keeps the colours it was
    // built with.
    return fw::ColorToRGB(c.value_or(fallback));
}

gfx::Font font_of(const Part* part, int default_height, bool bold)
{
    const std::string* name = part ? part->text("FontName") : nullptr;
    // The caller's bold and the skin's FontBold add up: the skin can make a font bold, but cannot
    // take away bold that the caller asked for.
    gfx::FontDesc desc { name ? *name : "Tahoma", int_prop(part, "FontHeight", default_height),
        bold || int_prop(part, "FontBold", 0) ? static_cast<unsigned>(gfx::kBold) : 0u };
    return gfx::Font::get(desc);
}

// Repeats the image across the rectangle, starting at its top-left corner.
void tile(gfx::Canvas& canvas, const gfx::Image& image, DRect r)
{
    if (image.empty() || r.empty())
        return;
    cairo_t* cr = canvas.cairo();
    cairo_save(cr);
    // A path left over from earlier drawing would otherwise become part of the clip.
    cairo_new_path(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    // The repeating source has no end of its own, so this clip alone confines the paint to the
    // rectangle. An image 10 wide over a rectangle 25 wide gives two full copies and half of a
    // third.
    cairo_clip(cr);
    cairo_set_source_surface(cr, image.surface(), r.x, r.y);
    // Extend and filter belong to the pattern that cairo has just made for this surface, so they
    // have to be set after the source.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Draws the source rectangle of an image stretched over the target (nearest pixel).
void stretch(gfx::Canvas& canvas, const gfx::Image& image, DRect source, DRect target)
{
    if (image.empty() || source.empty() || target.empty())
        return;
    cairo_t* cr = canvas.cairo();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, target.x, target.y, target.width, target.height);
    cairo_clip(cr);
    // From here on one unit is one source pixel. A source 10 wide at x 20, drawn over a target 30
    // wide, is scaled by 3, and its pixel 20 lands on the target's left edge. The clip was set
    // before the scaling and stays in target coordinates.
    cairo_translate(cr, target.x, target.y);
    cairo_scale(cr, static_cast<double>(target.width) / source.width,
        static_cast<double>(target.height) / source.height);
    cairo_set_source_surface(cr, image.surface(), -source.x, -source.y);
    // Samples that fall just outside the image repeat its edge pixel instead of fading to
    // transparent.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Nine tiles: the corners as they are, the edges and middle stretched. Margins that do not fit
// the target are shrunk so that the tiles never overlap.
void nine_slice(gfx::Canvas& canvas, const gfx::Image& image, fw::FrameInsets m, DRect target)
{
    if (image.empty() || target.empty())
        return;
    int w = image.width(), h = image.height();
    // Leaves at least one source column and row for the middle. An image 20 wide with margins of
    // 12 on both sides gets 10 on the left and 9 on the right. The left limit also keeps the upper
    // bound of the right clamp from going below 0.
    m.left = std::clamp(m.left, 0, w / 2);
    m.right = std::clamp(m.right, 0, w - m.left - 1);
    m.top = std::clamp(m.top, 0, h / 2);
    m.bottom = std::clamp(m.bottom, 0, h - m.top - 1);
    // The same for the target, where the middle may vanish: margins of 8 and 8 on a target 12 wide
    // become 6 and 6. The source corners keep their 8 columns and are squeezed into the 6.
    int tl = std::min(m.left, target.width / 2), tr = std::min(m.right, target.width - tl);
    int tt = std::min(m.top, target.height / 2), tb = std::min(m.bottom, target.height - tt);
    // Four cut lines per axis, in the image and in the target; tile n lies between lines n and n +
    // 1. Tiles without width or height are skipped by stretch.
    const std::array<int, 4> sx { 0, m.left, w - m.right, w }, sy { 0, m.top, h - m.bottom, h };
    const std::array<int, 4> dx { target.x, target.x + tl, target.right() - tr, target.right() };
    const std::array<int, 4> dy { target.y, target.y + tt, target.bottom() - tb, target.bottom() };
    for (size_t row = 0; row < 3; ++row)
        for (size_t col = 0; col < 3; ++col)
            stretch(canvas, image, { sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row] },
                { dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row] });
}

fw::FrameInsets margins_of(const Part* part)
{
    const skin::Rect* r = part ? part->rect("Margins") : nullptr;
    if (!r)
        return {};
    // The stored rectangle carries four margins, not a place and size: its width is the right
    // margin and its height the bottom one.
    return { r->x, r->y, r->width, r->height };
}

// Whether a UTF-8 byte starts a character.
bool starts_char(char c)
{
    // Continuation bytes have the form 10xxxxxx. An e with an acute accent is C3 A9: C3 starts the
    // character, A9 does not.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

} // namespace

// ---- The frame.

struct FrameSkin::Images {
    struct Bar {
        gfx::Image left, middle, right;
    };
    struct Sides {
        gfx::Image left, right, bottom;
    };
    struct Button {
        std::array<gfx::Image, 4> faces; // by CaptionButtonState
        gfx::Image glyph, alternate; // alternate: restore or roll-down
    };
    std::array<Bar, 2> caption; // [0] inactive, [1] active
    std::array<Sides, 2> borders;
    std::array<Button, 6> buttons; // by CaptionButtonKind
    // From here on the initial values are the defaults for whatever the skin leaves out;
    // build_frame passes many of them back in as fallbacks.
    DRect icon_rect { 6, 6, kSmallIconSize, kSmallIconSize };
    int title_left = 26;
    gfx::Color title_colour = gfx::Color::from_rgb(255, 255, 255);
    gfx::Color shadow_colour = gfx::Color::from_rgb(0, 0, 0);
    Point shadow_offset { 1, 1 };
    std::string ellipsis = "...";
    gfx::FontDesc title_font { "Tahoma", -13, gfx::kBold };
    int button_size = 21;
    int button_top = 4;
    int button_right = 5;
    int button_spacing = 2;
    // The transparent pixels of the top corners, per row from the top: how many on the left, how
    // many on the right.
    std::vector<std::pair<int, int>> corner_cuts;
};

// The title font is read through m_images because the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so m_images has to be declared before
// m_title_font.
FrameSkin::FrameSkin(std::shared_ptr<const Images> images, fw::FrameInsets insets, gfx::Color client)
    : m_images(std::move(images))
    , m_insets(insets)
    , m_client_colour(client)
    , m_title_font(gfx::Font::get(m_images->title_font))
{
}

namespace {

// Collects the frame's images and measures into one shared block. It gives null when the caption,
// the borders or the active caption's middle image is missing; other gaps are filled with defaults
// or left undrawn.
std::unique_ptr<FrameSkin> build_frame(const SkinData& skin, const Part& form)
{
    const Part* caption = form.part("Caption");
    const Part* borders = form.part("Borders");
    if (!caption || !borders)
        return nullptr;
    auto images = std::make_shared<FrameSkin::Images>();
    const char* states[2] = { "Inactive", "Active" };
    for (size_t i = 0; i < 2; ++i) {
        const Part* bar = caption->part(states[i]);
        const Part* sides = borders->part(states[i]);
        images->caption[i] = { image_prop(skin, bar, "Left"), image_prop(skin, bar, "Middle"),
            image_prop(skin, bar, "Right") };
        images->borders[i] = { image_prop(skin, sides, "Left"), image_prop(skin, sides, "Right"),
            image_prop(skin, sides, "Bottom") };
    }
    if (images->caption[1].middle.empty())
        return nullptr;
    // The three caption images are replaced as a set, so ends and middle never come from different
    // looks. Borders get no such substitute: an absent side is simply not drawn.
    for (size_t i = 0; i < 2; ++i)
        if (images->caption[i].middle.empty()) // no inactive look: the active one
            images->caption[i] = { images->caption[1].left.copy(), images->caption[1].middle.copy(),
                images->caption[1].right.copy() };

    if (const Part* icon = caption->part("SysMenuIcon"))
        if (const skin::Rect* r = icon->rect("Rect"))
            images->icon_rect = { r->x, r->y, r->width, r->height };
    if (const Part* title = caption->part("Title")) {
        images->title_left = int_prop(title, "Left", images->title_left);
        images->title_colour = colour_prop(title, "Color", images->title_colour);
        images->shadow_colour = colour_prop(title, "ShadowColor", images->shadow_colour);
        // Only the position of this rectangle is used, as the shadow's distance from the text.
        if (const skin::Rect* off = title->rect("ShadowOffset"))
            images->shadow_offset = { off->x, off->y };
        if (const std::string* e = title->text("Ellipsis"))
            images->ellipsis = *e;
        const std::string* name = title->text("FontName");
        // The title is bold unless FontBold is 0, whereas font_of is plain unless asked, so the
        // description is put together here.
        images->title_font = { name ? *name : "Tahoma", int_prop(title, "FontHeight", -13),
            int_prop(title, "FontBold", 1) ? static_cast<unsigned>(gfx::kBold) : 0u };
    }
    if (const Part* buttons = caption->part("Buttons")) {
        images->button_size = int_prop(buttons, "Size", images->button_size);
        images->button_top = int_prop(buttons, "Top", images->button_top);
        images->button_right = int_prop(buttons, "Right", images->button_right);
        images->button_spacing = int_prop(buttons, "Spacing", images->button_spacing);
        // Both name lists have to follow the order of CaptionButtonKind and CaptionButtonState,
        // since PaintCaptionButton indexes the arrays with those values.
        const char* kinds[6] = { "Close", "Maximize", "Minimize", "Rollup", "Tray", "Help" };
        const char* faces[4] = { "Normal", "Hot", "Pressed", "Inactive" };
        for (size_t k = 0; k < 6; ++k) {
            const Part* button = buttons->part(kinds[k]);
            auto& b = images->buttons[k];
            for (size_t f = 0; f < 4; ++f)
                b.faces[f] = image_prop(skin, button, faces[f]);
            b.glyph = image_prop(skin, button, "Glyph");
            // Index 1 is Maximize. The remaining kinds all look for a roll-down glyph, but
            // PaintCaptionButton uses it for Rollup alone.
            b.alternate = image_prop(skin, button, k == 1 ? "RestoreGlyph" : "RolldownGlyph");
        }
    }

    // The corners' cut-outs come from the active caption's end images.
    const gfx::Image& left = images->caption[1].left;
    const gfx::Image& right = images->caption[1].right;
    // The end images may differ in height; below the shorter one its side counts as uncut.
    int rows = std::max(left.empty() ? 0 : left.height(), right.empty() ? 0 : right.height());
    for (int y = 0; y < rows; ++y) {
        // Counts from each outer edge inwards up to the first pixel that is not fully transparent,
        // so a half-transparent pixel already belongs to the window.
        int l = 0, r = 0;
        if (!left.empty() && y < left.height())
            while (l < left.width() && (left.pixel(l, y) >> 24) == 0)
                ++l;
        if (!right.empty() && y < right.height())
            while (r < right.width() && (right.pixel(right.width() - 1 - r, y) >> 24) == 0)
                ++r;
        // The first row without a cut ends the corners, and everything below is taken as full
        // width. Rows with 3, 1 and 0 clear pixels on both sides give the cuts (3, 3) and (1, 1).
        if (l == 0 && r == 0)
            break;
        images->corner_cuts.emplace_back(l, r);
    }

    // The order is left, top, right, bottom: the caption's height serves as the top inset.
    fw::FrameInsets insets { int_prop(borders, "Left", 5), int_prop(caption, "Height", 29),
        int_prop(borders, "Right", 5), int_prop(borders, "Bottom", 5) };
    gfx::Color client = colour_prop(&form, "ClientColor", fw::ColorToRGB(fw::clBtnFace));
    return std::make_unique<FrameSkin>(std::move(images), insets, client);
}

} // namespace

// Describes the window's outline as rectangles: one per cut row, then a single one for the rest. A
// window 200 wide with the cut (3, 3) begins with a row at x 3 that is 194 wide.
std::vector<DRect> FrameSkin::Shape(Size window) const
{
    std::vector<DRect> shape;
    const auto& cuts = m_images->corner_cuts;
    // A window lower than the corners uses only the rows it has, which also keeps the rest from
    // getting a negative height.
    int rows = std::min(static_cast<int>(cuts.size()), window.height);
    for (int y = 0; y < rows; ++y) {
        auto [l, r] = cuts[static_cast<size_t>(y)];
        DRect row { l, y, window.width - l - r, 1 };
        // In a very narrow window the two cuts can swallow the whole row, and then it adds nothing
        // to the outline.
        if (!row.empty())
            shape.push_back(row);
    }
    DRect rest { 0, rows, window.width, window.height - rows };
    if (!rest.empty())
        shape.push_back(rest);
    return shape;
}

DRect FrameSkin::CaptionRect(Size window) const
{
    // In a window lower than the caption, the caption is the whole window.
    return { 0, 0, window.width, std::min(m_insets.top, window.height) };
}

DRect FrameSkin::SysMenuIconRect(Size) const
{
    // The icon is placed from the top-left corner, so the window's size does not matter.
    return m_images->icon_rect;
}

DRect FrameSkin::CaptionButtonRect(Size window, int index) const
{
    const Images& im = *m_images;
    // Index 0 is the rightmost button and higher ones go left. With the default measures and a
    // window 300 wide, button 0 starts at 300 - 5 - 21 = 274 and button 1 at 300 - 5 - 42 - 2 =
    // 251.
    int x = window.width - im.button_right - (index + 1) * im.button_size - index * im.button_spacing;
    return { x, im.button_top, im.button_size, im.button_size };
}

DRect FrameSkin::TitleRect(Size window, int button_count) const
{
    int left = m_images->title_left;
    // The last index is the leftmost button, and the title stops one spacing before it. With two
    // default buttons in a window 300 wide it runs from 26 to 251 - 2 = 249. Where nothing is left
    // the width is 0, and Paint then draws no title.
    int right = button_count > 0 ? CaptionButtonRect(window, button_count - 1).x - m_images->button_spacing
                                 : window.width - m_images->button_right;
    return { left, 0, std::max(0, right - left), m_insets.top };
}

std::string FrameSkin::FitTitle(std::string_view caption, int width) const
{
    if (m_title_font.measure(caption).width <= width)
        return std::string(caption);
    const std::string& ellipsis = m_images->ellipsis;
    // The longest start of the caption (whole characters) that fits with the ellipsis after it.
    size_t n = caption.size();
    // Drops one character per round and measures again, so "Settings" is tried as "Setting...",
    // then "Settin...", and the first that fits is the longest. At n 0 the ellipsis stands alone.
    while (n > 0) {
        // Steps back over continuation bytes to the start of a character, so that a UTF-8 sequence
        // is never split.
        do
            --n;
        while (n > 0 && !starts_char(caption[n]));
        std::string cut = std::string(caption.substr(0, n)) + ellipsis;
        if (m_title_font.measure(cut).width <= width)
            return cut;
    }
    // If not even the ellipsis fits, the title is left empty.
    return m_title_font.measure(ellipsis).width <= width ? ellipsis : std::string();
}

void FrameSkin::PaintCaptionButton(
    gfx::Canvas& canvas, DRect place, CaptionButtonFace face, bool maximized, bool rolled_up) const
{
    const Images::Button& b = m_images->buttons[static_cast<size_t>(face.kind)];
    const gfx::Image* image = &b.faces[static_cast<size_t>(face.state)];
    // A state without a face of its own uses the Normal face; if that is missing too, stretch
    // draws nothing.
    if (image->empty())
        image = &b.faces[0];
    stretch(canvas, *image, { 0, 0, image->width(), image->height() }, place);
    // The other glyph shows what a click will do now: restore a maximised window or roll down a
    // rolled-up one. If the skin has none, the ordinary glyph stays.
    bool alternate = (face.kind == CaptionButtonKind::Maximize && maximized)
        || (face.kind == CaptionButtonKind::Rollup && rolled_up);
    const gfx::Image& glyph = alternate && !b.alternate.empty() ? b.alternate : b.glyph;
    // The glyph is stretched over the whole button like the face, not centred at its own size.
    stretch(canvas, glyph, { 0, 0, glyph.width(), glyph.height() }, place);
}

// Draws from back to front: caption bar, borders, icon, title, buttons. After the translation,
// coordinates count from the window's corner, as the rectangles from TitleRect and
// CaptionButtonRect do.
void FrameSkin::Paint(gfx::Canvas& canvas, DRect window, const FrameLookState& state) const
{
    const Images& im = *m_images;
    const Images::Bar& bar = im.caption[state.active ? 1 : 0];
    const Images::Sides& sides = im.borders[state.active ? 1 : 0];
    Size size { window.width, window.height };
    canvas.save();
    canvas.translate(window.origin());

    // Caption bar: its ends as they are, the middle repeated between them.
    int caption_h = std::min(m_insets.top, window.height);
    // In a narrow window the ends share the width. With ends 60 wide in a window 100 wide, both
    // get 50 and the middle gets nothing.
    int lw = bar.left.empty() ? 0 : std::min(bar.left.width(), window.width / 2);
    int rw = bar.right.empty() ? 0 : std::min(bar.right.width(), window.width - lw);
    tile(canvas, bar.middle, { lw, 0, window.width - lw - rw, caption_h });
    stretch(
        canvas, bar.left, { 0, 0, lw, bar.left.empty() ? 0 : bar.left.height() }, { 0, 0, lw, caption_h });
    // Takes the outer columns of the right end, so that the corner survives when the image is cut;
    // the left end likewise keeps its left columns.
    if (rw > 0)
        stretch(canvas, bar.right, { bar.right.width() - rw, 0, rw, bar.right.height() },
            { window.width - rw, 0, rw, caption_h });

    // Borders: the sides between the caption and the bottom border, the bottom across the width.
    int bottom_y = std::max(caption_h, window.height - m_insets.bottom);
    // In a rolled-up window only as high as the caption, bottom_y equals caption_h. With height
    // and caption both 29 and a bottom border of 5 it is max(29, 24) = 29, so sides and bottom
    // have no height and tile skips them.
    tile(canvas, sides.left, { 0, caption_h, m_insets.left, bottom_y - caption_h });
    tile(canvas, sides.right,
        { window.width - m_insets.right, caption_h, m_insets.right, bottom_y - caption_h });
    tile(canvas, sides.bottom, { 0, bottom_y, window.width, window.height - bottom_y });

    // System-menu icon, at the small-icon size.
    if (state.icon && !state.icon->empty())
        stretch(canvas, *state.icon, { 0, 0, state.icon->width(), state.icon->height() }, im.icon_rect);

    // Title: a shadow beneath, cut before the caption buttons.
    int count = static_cast<int>(state.buttons.size());
    DRect title = TitleRect(size, count);
    if (!title.empty() && !state.caption.empty()) {
        std::string text = FitTitle(state.caption, title.width);
        int top = (caption_h - m_title_font.line_height()) / 2;
        canvas.save();
        // FitTitle measures the text without its shadow, so the offset shadow could otherwise
        // reach beyond the title's rectangle.
        canvas.clip(title);
        canvas.text(
            m_title_font, { title.x + im.shadow_offset.x, top + im.shadow_offset.y }, text, im.shadow_colour);
        canvas.text(m_title_font, { title.x, top }, text, im.title_colour);
        canvas.restore();
    }

    for (int i = 0; i < count; ++i) {
        CaptionButtonFace face = state.buttons[static_cast<size_t>(i)];
        // An inactive window shows its buttons inactive, even one under the pointer.
        if (!state.active)
            face.state = CaptionButtonState::Inactive;
        PaintCaptionButton(canvas, CaptionButtonRect(size, i), face, state.maximized, state.rolled_up);
    }
    canvas.restore();
}

// ---- Push buttons.

struct ButtonSkin::Images {
    std::array<gfx::Image, 5> faces; // by ButtonState
    std::array<gfx::Color, 5> text;
    fw::FrameInsets margins;
};

ButtonSkin::ButtonSkin(std::shared_ptr<const Images> images, gfx::Font font)
    : m_images(std::move(images))
    , m_font(std::move(font))
{
}

void ButtonSkin::PaintFace(gfx::Canvas& canvas, DRect r, ButtonState state) const
{
    const gfx::Image* face = &m_images->faces[static_cast<size_t>(state)];
    // build_button refuses a skin without a Normal image, so faces[0] can stand in for any missing
    // state.
    if (face->empty())
        face = &m_images->faces[0];
    nine_slice(canvas, *face, m_images->margins, r);
}

gfx::Color ButtonSkin::TextColor(ButtonState state) const
{
    // The colour does not follow the substituted face: each state has its own colour, with its own
    // default.
    return m_images->text[static_cast<size_t>(state)];
}

namespace {

std::unique_ptr<ButtonSkin> build_button(const SkinData& skin, const Part& object)
{
    auto images = std::make_shared<ButtonSkin::Images>();
    // Names and default colours have to follow the order of ButtonState, which indexes both arrays
    // when painting.
    const char* states[5] = { "Normal", "Hot", "Pressed", "Focused", "Disabled" };
    const fw::TColor fallback[5]
        = { fw::clWindowText, fw::clBlack, fw::clWindowText, fw::clWindowText, fw::clGray };
    for (size_t i = 0; i < 5; ++i) {
        const Part* part = object.part(states[i]);
        images->faces[i] = image_prop(skin, part, "Image");
        images->text[i] = named_colour(part, "TextColor", fallback[i]);
    }
    if (images->faces[0].empty())
        return nullptr;
    images->margins = margins_of(&object);
    return std::make_unique<ButtonSkin>(std::move(images), font_of(&object, -11, false));
}

} // namespace

// ---- Menus.

struct MenuSkin::Images {
    gfx::Color ground;
    gfx::Color outline;
    gfx::Color highlight;
    gfx::Color text;
    gfx::Color disabled_text;
    gfx::Color highlight_text;
    gfx::Image check;
    gfx::Image arrow;
    gfx::Image separator;
};

MenuSkin::MenuSkin(std::shared_ptr<const Images> images, gfx::Font font, int item_height,
    int separator_height, int text_left, fw::FrameInsets margins)
    : m_images(std::move(images))
    , m_font(std::move(font))
    , m_item_height(item_height)
    , m_separator_height(separator_height)
    , m_text_left(text_left)
    , m_margins(margins)
{
}

void MenuSkin::PaintGround(gfx::Canvas& canvas, DRect menu) const
{
    canvas.fill_rect(menu, m_images->ground);
    // The outline goes over the ground, which would otherwise cover it.
    canvas.frame_rect(menu, m_images->outline);
}

void MenuSkin::PaintItem(gfx::Canvas& canvas, DRect item, const MenuItemLook& look) const
{
    const Images& im = *m_images;
    // A separator is only ever its image, centred in the row's height and stretched across it;
    // without an image the menu's ground shows. Highlight and caption do not apply to it.
    if (look.separator) {
        if (!im.separator.empty())
            stretch(canvas, im.separator, { 0, 0, im.separator.width(), im.separator.height() },
                { item.x, item.y + (item.height - im.separator.height()) / 2, item.width,
                    im.separator.height() });
        return;
    }
    // A disabled item under the pointer gets neither the highlight bar nor the highlighted text
    // colour.
    bool lit = look.highlighted && look.enabled;
    if (lit)
        canvas.fill_rect(item, im.highlight);
    gfx::Color text = !look.enabled ? im.disabled_text : lit ? im.highlight_text : im.text;
    int top = item.y + (item.height - m_font.line_height()) / 2;
    // The check mark is centred in the column before the text: with the text at 24, a mark 10 wide
    // starts 7 pixels in.
    if (look.checked && !im.check.empty())
        canvas.draw_image(im.check,
            { item.x + (m_text_left - im.check.width()) / 2,
                item.y + (item.height - im.check.height()) / 2 });
    canvas.save();
    // A caption longer than the row must not run over the outline or beyond the menu.
    canvas.clip(item);
    canvas.text(m_font, { item.x + m_text_left, top }, look.caption, text);
    // The free right edge moves left as things are placed. In an item ending at 200, an arrow 5
    // wide covers 187 to 192, and a shortcut beside it ends at 183.
    int right = item.right() - 8;
    if (look.submenu && !im.arrow.empty()) {
        canvas.draw_image(
            im.arrow, { right - im.arrow.width(), item.y + (item.height - im.arrow.height()) / 2 });
        right -= im.arrow.width() + 4;
    }
    if (!look.shortcut.empty()) {
        int w = m_font.measure(look.shortcut).width;
        canvas.text(m_font, { right - w, top }, look.shortcut, text);
    }
    canvas.restore();
}

namespace {

std::unique_ptr<MenuSkin> build_menu(const SkinData& skin, const Part& object)
{
    // Only Item and Highlight are required. A missing Separator part leaves the row empty at the
    // default height.
    const Part* item = object.part("Item");
    const Part* highlight = object.part("Highlight");
    if (!item || !highlight)
        return nullptr;
    auto images = std::make_shared<MenuSkin::Images>();
    images->ground = colour_prop(&object, "GroundColor", gfx::Color::from_rgb(255, 255, 255));
    images->outline = colour_prop(&object, "OutlineColor", gfx::Color::from_rgb(130, 130, 118));
    images->highlight = colour_prop(highlight, "Color", gfx::Color::from_rgb(49, 105, 197));
    images->text = named_colour(item, "TextColor", fw::clWindowText);
    images->disabled_text = named_colour(item, "DisabledTextColor", fw::clGray);
    images->highlight_text = named_colour(highlight, "TextColor", fw::clWhite);
    images->check = image_prop(skin, item, "Check");
    images->arrow = image_prop(skin, item, "SubmenuArrow");
    const Part* separator = object.part("Separator");
    images->separator = image_prop(skin, separator, "Image");
    // margins_of would give zeros for a missing property, so its presence is tested first: a menu
    // then keeps a margin of 1 on every side.
    fw::FrameInsets margins = object.rect("Margins") ? margins_of(&object) : fw::FrameInsets { 1, 1, 1, 1 };
    return std::make_unique<MenuSkin>(std::move(images), font_of(&object, -11, false),
        int_prop(item, "Height", 21), int_prop(separator, "Height", 3), int_prop(item, "TextLeft", 24),
        margins);
}

// Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters stay as
// they are.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

// ---- The look: painters built on first use, one per object name and kind.

struct SkinLook::Entries {
    // Borrowed, not owned: the data has to live as long as the look, because painters are built
    // from it on later calls.
    const SkinData* skin;
    std::map<std::string, std::unique_ptr<FrameSkin>> frames;
    std::map<std::string, std::unique_ptr<ButtonSkin>> buttons;
    std::map<std::string, std::unique_ptr<MenuSkin>> menus;
};

SkinLook::SkinLook(const SkinData& skin)
    : m_entries(std::make_unique<Entries>())
{
    // Has to be set before the calls below, which read the skin through it.
    m_entries->skin = &skin;
    // The objects that the tool's windows name are built now, so that painting never builds.
    (void)Frame("Form");
    (void)Button("Button");
    (void)Menu("PopupMenu");
}

// Defined here because the entries can only be destroyed where their type is complete.
SkinLook::~SkinLook() = default;

namespace {

// Finds the painter for a name, building it on the first request. A const call may therefore still
// add an entry. Nothing is taken out again, so the pointers handed out stay valid as long as the
// look does.
template <class T, class Build>
const T* lookup(std::map<std::string, std::unique_ptr<T>>& cache, const SkinData& skin, std::string_view name,
    Build build)
{
    // Names that differ only in case share one entry, and the first request decides what it holds.
    std::string key = lower(name);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const Part* object = skin.find_object(name);
        // A missing object, or one that its builder refuses, is stored as null, so it is not
        // searched for or built again.
        it = cache.emplace(key, object ? build(skin, *object) : nullptr).first;
    }
    return it->second.get();
}

} // namespace

const FrameSkin* SkinLook::Frame(std::string_view object) const
{
    return lookup(m_entries->frames, *m_entries->skin, object, build_frame);
}

const ButtonSkin* SkinLook::Button(std::string_view object) const
{
    return lookup(m_entries->buttons, *m_entries->skin, object, build_button);
}

const MenuSkin* SkinLook::Menu(std::string_view object) const
{
    return lookup(m_entries->menus, *m_entries->skin, object, build_menu);
}

// A missing engine, an engine without a look and an object without a usable frame all give null,
// so the caller has a single case to check. The painter belongs to the look; the caller only
// borrows it.
const FrameSkin* frame_skin(const TSeSkinEngine* engine, std::string_view object)
{
    const SkinLook* look = engine ? engine->Look() : nullptr;
    return look ? look->Frame(object) : nullptr;
}

const ButtonSkin* button_skin(const TSeSkinEngine* engine, std::string_view object)
{
    const SkinLook* look = engine ? engine->Look() : nullptr;
    return look ? look->Button(object) : nullptr;
}

const MenuSkin* menu_skin(const TSeSkinEngine* engine, std::string_view object)
{
    const SkinLook* look = engine ? engine->Look() : nullptr;
    return look ? look->Menu(object) : nullptr;
}

// Copies the skin's menu measures into the style and installs a painter that draws with them.
// Without a menu look it returns false and leaves the style as it was.
bool apply_menu_skin(const TSeSkinEngine* engine, fw::MenuStyle& style)
{
    const MenuSkin* look = menu_skin(engine);
    if (!look)
        return false;
    // The style has a single border width, so the left margin stands for all four sides.
    style.metrics.border = look->Margins().left;
    style.metrics.item_height = look->ItemHeight();
    style.metrics.separator_height = look->SeparatorHeight();
    style.metrics.text_left = look->TextLeft();
    // The menu has to be measured with the font that PaintItem draws with, or the captions would
    // not fit their rows.
    style.metrics.font = look->Font().desc();
    // The engine outlives every menu that it dresses: the painter keeps only the pointer.
    style.paint = [look](gfx::Canvas& canvas, const fw::MenuPaintInfo& info) {
        look->PaintGround(canvas, info.layout.body);
        // Entries and item rectangles are matched by index, and the loop stops at the shorter
        // list.
        for (size_t i = 0; i < info.entries.size() && i < info.layout.items.size(); ++i) {
            const fw::MenuEntry& entry = info.entries[i];
            std::string_view caption = entry.caption;
            MenuItemLook item;
            // The first tab separates the shortcut: "Open\tCtrl+O" becomes the caption "Open" and
            // the shortcut "Ctrl+O" at the right edge. Both are views into the entry's own text,
            // which stays alive during this call.
            if (size_t tab = caption.find('\t'); tab != std::string_view::npos) {
                item.shortcut = caption.substr(tab + 1);
                caption = caption.substr(0, tab);
            }
            item.caption = caption;
            item.enabled = entry.enabled;
            item.separator = entry.separator;
            item.highlighted = static_cast<int>(i) == info.highlight;
            look->PaintItem(canvas, info.layout.items[i], item);
        }
    };
    return true;
}

} // namespace skin
