/*
 * Shows a popup menu and runs it modally until an entry is chosen or the menu is dismissed.
 * TrackMenu builds a MenuWindow, whose Run places the window, grabs the input and pumps the
 * application's messages until Close clears m_open; Finish then takes the window down. Events pass
 * through HandleEvent to the mouse and key handlers, which move the highlight or close. Painting
 * is deferred: Invalidate collects a rectangle and PaintWindow draws and presents it. Entries and
 * layout rectangles share one index, which is also the result, with -1 for no choice.
 */
#include "platform/framework/controls/menu_window.h"

#include "platform/framework/application.h"
#include "platform/framework/control.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/window_target.h"

#include <algorithm>

namespace fw {

namespace {

constexpr gfx::Color kHighlight = gfx::Color::from_rgb(10, 36, 106);
constexpr gfx::Color kHighlightText = gfx::Color::from_rgb(255, 255, 255);

// How much of what lies beneath a shadow pixel stays, by its distance from the menu's edge.
double shadow_factor(int distance, int width)
{
    // The distance runs from 0 to width - 1, so with a width of 4 the factor goes from 0.5 at the
    // menu's edge to 0.8 at the outermost pixel.
    return 0.5 + 0.4 * distance / width;
}

// Scales each colour channel on its own and forces the result opaque: 0xFF808080 at 0.5 becomes
// 0xFF404040.
std::uint32_t darken(std::uint32_t argb, double factor)
{
    auto channel = [&](int shift) {
        return static_cast<std::uint32_t>(static_cast<double>(argb >> shift & 0xFF) * factor) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Prefers the monitor that holds the point, then the primary one, then the first. The fallback
// serves a desktop that reports no monitors; Run passes the menu's own rectangle there, which
// makes PlaceMenu keep the requested position.
Rect monitor_at(const desktop::Desktop& desk, Point at, Rect fallback)
{
    std::vector<desktop::Monitor> monitors = desk.monitors();
    for (const desktop::Monitor& m : monitors) {
        if (m.geometry.contains(at))
            return m.geometry;
    }
    for (const desktop::Monitor& m : monitors) {
        if (m.primary)
            return m.geometry;
    }
    return monitors.empty() ? fallback : monitors.front().geometry;
}

// Meant for a single Run. It keeps references to the entries and the style, so both must outlive
// it, and it is registered with the application by address, so it must not be copied.
class MenuWindow final : public WindowTarget {
public:
    MenuWindow(TApplication& app, const std::vector<MenuEntry>& entries, const MenuStyle& style)
        : m_app(app)
        , m_desk(app.Desktop())
        , m_entries(entries)
        , m_style(style)
        , m_layout(LayoutMenu(entries, style.metrics))
    {
    }
    // Covers the ways out of Run that skip an explicit cleanup: a failed grab, an exception from
    // the message loop and the normal return.
    ~MenuWindow() { Finish(); }
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    int Run(Point at);

    void HandleEvent(const desktop::Event&) override;
    void PaintWindow() override;
    // Another window's mode (a modal form, an error box) needs the input: the menu goes at once, not
    // only when its loop next looks, so that the grab is not held over a loop nested inside it.
    void CancelWindowMode() override
    {
        // Close makes the interrupted loop return -1 once it gets control back; the destructor's
        // later Finish then finds no window and does nothing.
        Close(-1);
        Finish();
    }

private:
    void Close(int choice);
    void Finish();
    void Invalidate(Rect);
    void SetHighlight(int);
    void MoveHighlight(int step);
    int EntryAt(Point) const;
    bool Selectable(int index) const;
    void PrepareShadow(std::vector<Rect>& shape);
    void Mouse(const desktop::Event&);
    void Key(const desktop::Event&);
    void Dispatch(const desktop::Event&);

    TApplication& m_app;
    desktop::Desktop& m_desk;
    const std::vector<MenuEntry>& m_entries;
    const MenuStyle& m_style;
    MenuLayout m_layout;
    Rect m_bounds; // on the screen, shadow included
    // Zero means no window; Finish, Invalidate and PaintWindow all return early on it.
    desktop::WindowId m_window = 0;
    bool m_grabbed = false;
    bool m_open = false;
    bool m_pressed = false; // a left press inside the menu since it opened
    int m_choice = -1;
    int m_highlight = -1;
    gfx::Image m_image;
    gfx::Image m_shadow; // the shadow strips over a transparent body
    // In window coordinates. While it is not empty, a paint has already been requested.
    Rect m_invalid;
};

int MenuWindow::Run(Point at)
{
    // The body is empty when there are no entries, so an empty menu never creates a window.
    if (m_app.Terminated() || m_layout.body.empty())
        return -1;
    m_app.CancelCapture();
    int shadow = std::max(0, m_style.shadow_width);
    desktop::Size size { m_layout.body.width + shadow, m_layout.body.height + shadow };
    // The size includes the shadow, so the shadow is kept on the monitor as well.
    m_bounds = PlaceMenu(at, size, monitor_at(m_desk, at, { at.x, at.y, size.width, size.height }));

    std::vector<Rect> shape;
    // Needs m_bounds, and fills the shape that is applied once the window exists.
    PrepareShadow(shape);
    m_image = gfx::Image(size.width, size.height);
    m_window = m_desk.create_window({ desktop::WindowKind::Popup, 0, m_bounds, {} });
    m_app.RegisterWindow(m_window, this);
    // Without a shadow the shape list is empty and must not be applied; the window stays a plain
    // rectangle.
    if (shadow > 0)
        m_desk.set_shape(m_window, shape);
    // Must follow the creation of the window, because Invalidate ignores requests while m_window
    // is 0.
    Invalidate({ 0, 0, size.width, size.height });
    m_desk.show_window(m_window, false);
    m_grabbed = m_desk.grab_input(m_window);
    // Without the grab, a press outside could go unnoticed and the menu would not close, so it
    // gives up; the destructor removes the window.
    if (!m_grabbed)
        return -1;
    m_app.SetInputPopup(m_window);

    // HandleEvent drops whatever arrives before this point.
    m_open = true;
    while (m_open) {
        m_app.HandleMessage();
        if (m_app.Terminated())
            m_open = false;
    }
    return m_choice;
}

// May be called repeatedly: the first call clears m_window and later ones return at once. The
// input popup is reset only if the grab succeeded, as Run sets it only then.
void MenuWindow::Finish()
{
    if (!m_window)
        return;
    if (m_grabbed) {
        m_desk.release_input();
        m_app.SetInputPopup(0);
    }
    m_grabbed = false;
    m_app.UnregisterWindow(m_window);
    m_desk.destroy_window(m_window);
    m_window = 0;
    // No backing store: what the menu covered is drawn again by its windows.
    for (TCustomForm* form : m_app.Forms()) {
        if (!form->HandleIfExists() || !form->Visible())
            continue;
        Rect bounds = form->BoundsRect();
        // Screen coordinates become the form's own: a form at (100, 50) covered from (120, 70) is
        // redrawn from (20, 20).
        Rect covered = m_bounds.intersected(bounds);
        if (!covered.empty())
            form->InvalidateWindowRect(covered.translated({ -bounds.x, -bounds.y }));
    }
}

// Builds the shadow once, before the menu shows, from the window images of the application's
// forms. The shape becomes the body plus the parts of the strips that lie over a form, so the
// shadow does not extend over anything else.
void MenuWindow::PrepareShadow(std::vector<Rect>& shape)
{
    int s = std::max(0, m_style.shadow_width);
    if (s == 0)
        return;
    const Rect body = m_layout.body;
    shape.push_back(body);
    m_shadow = gfx::Image(m_bounds.width, m_bounds.height);
    // Both strips start s pixels in, which offsets the shadow down and to the right. They overlap
    // in the bottom right corner; that is harmless, since each pixel is computed from the form's
    // image and not from the shadow already written.
    const Rect strips[] = { { body.right(), s, s, body.height }, { s, body.bottom(), body.width, s } };

    // The tool's windows that may lie beneath: the active one first, then the later created ones.
    std::vector<TCustomForm*> under;
    if (TCustomForm* active = m_app.ActiveForm())
        under.push_back(active);
    const std::vector<TCustomForm*>& forms = m_app.Forms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        if (*it != m_app.ActiveForm())
            under.push_back(*it);
    }
    // Forms without a window or not visible have nothing on the screen to darken.
    std::erase_if(under, [](TCustomForm* f) { return !f->HandleIfExists() || !f->Visible(); });

    for (const Rect& strip : strips) {
        for (TCustomForm* form : under) {
            Rect local = form->BoundsRect().translated({ -m_bounds.x, -m_bounds.y });
            Rect part = strip.intersected(local);
            if (!part.empty())
                shape.push_back(part);
        }
        for (int y = strip.top(); y < strip.bottom(); ++y) {
            for (int x = strip.left(); x < strip.right(); ++x) {
                Point screen { m_bounds.x + x, m_bounds.y + y };
                // The first form in the list that contains the pixel decides it; the search stops
                // there, so forms further down never show through.
                for (TCustomForm* form : under) {
                    Rect fb = form->BoundsRect();
                    if (!fb.contains(screen))
                        continue;
                    const gfx::Image& image = form->WindowImage();
                    Point p = screen - fb.origin();
                    if (image.empty() || p.x >= image.width() || p.y >= image.height())
                        break;
                    // The larger offset counts. For a body of 100 by 60, the pixel (102, 30) gives
                    // max(2, -30) = 2 and the corner pixel (101, 63) gives max(1, 3) = 3.
                    int distance = std::max(x - body.right(), y - body.bottom());
                    m_shadow.set_pixel(x, y, darken(image.pixel(p.x, p.y), shadow_factor(distance, s)));
                    break;
                }
            }
        }
    }
}

// Only records the result. The window stays until Finish, so a handler can call this in the middle
// of an event.
void MenuWindow::Close(int choice)
{
    m_choice = choice;
    m_open = false;
}

void MenuWindow::Invalidate(Rect r)
{
    r = r.intersected({ 0, 0, m_bounds.width, m_bounds.height });
    if (r.empty() || !m_window)
        return;
    // Only the first rectangle after a paint sends a request; later ones just enlarge the pending
    // area.
    bool was_empty = m_invalid.empty();
    m_invalid = m_invalid.united(r);
    if (was_empty)
        m_app.PaintRequested(this);
}

void MenuWindow::PaintWindow()
{
    m_app.PaintDone(this);
    if (m_invalid.empty() || !m_window)
        return;
    Rect r = m_invalid;
    // Cleared before drawing, so that an Invalidate made while painting finds it empty and
    // requests a new paint.
    m_invalid = {};
    {
        gfx::Canvas canvas(m_image.surface());
        canvas.clip(r);
        // The shadow pixels are opaque, so drawing them again over the kept image does not darken
        // them further.
        if (!m_shadow.empty())
            canvas.draw_image(m_shadow, Point { 0, 0 });
        canvas.save();
        // Confines the painter, which the style may supply, to the body, so that it cannot draw
        // over the shadow.
        canvas.clip(m_layout.body);
        MenuPaintInfo info { m_entries, m_layout, m_style.metrics, m_highlight };
        if (m_style.paint)
            m_style.paint(canvas, info);
        else
            PaintPlainMenu(canvas, info);
        canvas.restore();
    }
    m_desk.present(m_window, m_image.surface(), r);
}

// The index is not checked; callers pass one that lies within the entries.
bool MenuWindow::Selectable(int index) const
{
    const MenuEntry& e = m_entries[static_cast<std::size_t>(index)];
    return e.enabled && !e.separator;
}

// Gives -1 for the border, separators and disabled entries alike, so callers need no test of their
// own.
int MenuWindow::EntryAt(Point p) const
{
    for (std::size_t i = 0; i < m_layout.items.size(); ++i) {
        if (m_layout.items[i].contains(p))
            return Selectable(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    }
    return -1;
}

void MenuWindow::SetHighlight(int index)
{
    if (index == m_highlight)
        return;
    // Only the row that loses the highlight and the row that gains it are repainted.
    if (m_highlight >= 0)
        Invalidate(m_layout.items[static_cast<std::size_t>(m_highlight)]);
    m_highlight = index;
    if (index >= 0)
        Invalidate(m_layout.items[static_cast<std::size_t>(index)]);
}

void MenuWindow::MoveHighlight(int step)
{
    int count = static_cast<int>(m_entries.size());
    // With no highlight the start lies just outside the list, so Down lands on the first entry and
    // Up on the last.
    int start = m_highlight >= 0 ? m_highlight : (step > 0 ? -1 : count);
    for (int n = 1; n <= count; ++n) {
        // Adding count before the second remainder keeps the index from going negative: with 5
        // entries, Up from 0 gives -1 % 5 = -1, then 4. The loop tries each entry at most once, so
        // a menu with nothing selectable leaves the highlight alone.
        int i = ((start + step * n) % count + count) % count;
        if (Selectable(i)) {
            SetHighlight(i);
            return;
        }
    }
}

void MenuWindow::Mouse(const desktop::Event& e)
{
    using Type = desktop::Event::Type;
    switch (e.type) {
    case Type::MouseEnter:
    case Type::MouseMove:
        SetHighlight(EntryAt(e.pos));
        break;
    case Type::MouseLeave:
        SetHighlight(-1);
        break;
    case Type::MouseDown:
    case Type::MouseDoubleClick:
        // Tests the body and not the whole window, so a press on the shadow also dismisses the
        // menu, with whichever button.
        if (!m_layout.body.contains(e.pos))
            Close(-1);
        else if (e.button == desktop::MouseButton::Left)
            m_pressed = true;
        break;
    case Type::MouseUp:
        // A release counts only after a press inside, so letting go of the button that opened the
        // menu chooses nothing. A release over a separator or a disabled entry leaves the menu
        // open.
        if (e.button == desktop::MouseButton::Left && m_pressed) {
            int index = EntryAt(e.pos);
            if (index >= 0)
                Close(index);
        }
        break;
    default:
        break;
    }
}

void MenuWindow::Key(const desktop::Event& e)
{
    switch (e.key) {
    case desktop::Key::Down:
        MoveHighlight(1);
        break;
    case desktop::Key::Up:
        MoveHighlight(-1);
        break;
    case desktop::Key::Return:
        // Without a highlight, Return does nothing and the menu stays open.
        if (m_highlight >= 0)
            Close(m_highlight);
        break;
    case desktop::Key::Escape:
        Close(-1);
        break;
    default:
        break;
    }
}

void MenuWindow::HandleEvent(const desktop::Event& e)
{
    // Once a choice is made, events still in the queue cannot change it.
    if (!m_open)
        return;
    try {
        Dispatch(e);
    } catch (...) {
        // An exception is reported here and does not unwind the message loop, so it does not end
        // the menu.
        m_app.HandleException(nullptr);
    }
}

void MenuWindow::Dispatch(const desktop::Event& e)
{
    using Type = desktop::Event::Type;
    switch (e.type) {
    case Type::MouseMove:
    case Type::MouseEnter:
    case Type::MouseLeave:
    case Type::MouseDown:
    case Type::MouseDoubleClick:
    case Type::MouseUp:
        Mouse(e);
        break;
    case Type::KeyDown:
        Key(e);
        break;
    case Type::Expose:
        Invalidate(e.rect);
        break;
    default:
        break;
    }
}

} // namespace

// Stacks the entries inside the border. With border 2, text margins of 20 each and a widest
// caption of 80, the width is 4 + 20 + 80 + 20 = 124 unless min_width is larger. Item heights of
// 18 and a separator of 8 between two items put them at y 2, 20 and 28, and the body is 48 high.
MenuLayout LayoutMenu(const std::vector<MenuEntry>& entries, const MenuMetrics& m)
{
    MenuLayout layout;
    if (entries.empty())
        return layout;
    gfx::Font font = gfx::Font::get(m.font);
    int text = 0;
    for (const MenuEntry& e : entries) {
        if (!e.separator)
            text = std::max(text, font.measure(e.caption).width);
    }
    int width = std::max(m.min_width, 2 * m.border + m.text_left + text + m.text_right);
    int y = m.border;
    for (const MenuEntry& e : entries) {
        int h = e.separator ? m.separator_height : m.item_height;
        // Separators get a rectangle too, which keeps items parallel to the entries.
        layout.items.push_back({ m.border, y, width - 2 * m.border, h });
        y += h;
    }
    layout.body = { 0, 0, width, y + m.border };
    return layout;
}

Rect PlaceMenu(Point at, desktop::Size size, const Rect& monitor)
{
    // Works on one axis. On a monitor from 0 to 1000, a length of 200 at 900 would end at 1100, so
    // it flips to the other side of the point, at 700. Where flipping does not fit either, it is
    // pushed back to end at the far edge.
    auto place = [](int pos, int length, int low, int high) {
        if (pos + length > high)
            pos = pos - length >= low ? pos - length : high - length;
        // A menu longer than the monitor starts at the near edge and runs over the far one.
        return std::max(pos, low);
    };
    return { place(at.x, size.width, monitor.left(), monitor.right()),
        place(at.y, size.height, monitor.top(), monitor.bottom()), size.width, size.height };
}

void PaintPlainMenu(gfx::Canvas& canvas, const MenuPaintInfo& info)
{
    const Rect body = info.layout.body;
    // Ground and outline.
    canvas.fill_rect(body, ColorToRGB(clBtnFace));
    canvas.bevel(body, ColorToRGB(clBtnFace), ColorToRGB(cl3DDkShadow));
    canvas.bevel({ body.x + 1, body.y + 1, body.width - 2, body.height - 2 }, ColorToRGB(clBtnHighlight),
        ColorToRGB(clBtnShadow));
    // Entries, the highlighted one on its own ground.
    gfx::Font font = gfx::Font::get(info.metrics.font);
    for (std::size_t i = 0; i < info.entries.size(); ++i) {
        const MenuEntry& entry = info.entries[i];
        const Rect r = info.layout.items[i];
        if (entry.separator) {
            // A groove of two lines around the middle of the row: a separator at y 20 with height
            // 8 gets its dark line at 23 and its light one at 24.
            int y = r.y + r.height / 2 - 1;
            canvas.line({ r.x + 1, y }, { r.right() - 2, y }, ColorToRGB(clBtnShadow));
            canvas.line({ r.x + 1, y + 1 }, { r.right() - 2, y + 1 }, ColorToRGB(clBtnHighlight));
            continue;
        }
        Point text { r.x + info.metrics.text_left, r.y + (r.height - font.line_height()) / 2 };
        if (static_cast<int>(i) == info.highlight) {
            canvas.fill_rect(r, kHighlight);
            canvas.text(font, text, entry.caption, kHighlightText);
        } else if (!entry.enabled) {
            // The light copy, one pixel down and right, must come first so that the darker text
            // lies on top and looks engraved.
            canvas.text(font, text + Point { 1, 1 }, entry.caption, ColorToRGB(clBtnHighlight));
            canvas.text(font, text, entry.caption, ColorToRGB(clBtnShadow));
        } else {
            canvas.text(font, text, entry.caption, ColorToRGB(clBtnText));
        }
    }
}

// Blocks until the menu is finished, handling the application's messages meanwhile, and returns
// the chosen index or -1. The caller's entries must not change during the call, since the window
// refers to them and its layout is computed only once.
int TrackMenu(const std::vector<MenuEntry>& entries, Point screen, const MenuStyle& style)
{
    if (!Application)
        throw EInvalidOperation("A menu needs the application object");
    MenuWindow menu(*Application, entries, style);
    return menu.Run(screen);
}

} // namespace fw
