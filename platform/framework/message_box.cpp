// The tool's error box: a small modal form of its own with the message, an error icon drawn here
// and one OK button. Enter, Space on the button, Escape and a close request all end it.

#include "platform/framework/application.h"
#include "platform/framework/control.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <memory>

namespace fw {

namespace {

// Holds the hook that MessageBox calls; empty until SetMessageBoxObserver stores one.
std::function<void(const MessageBoxInfo&)>& observer()
{
    static std::function<void(const MessageBoxInfo&)> hook;
    return hook;
}

// Must name the same face and height as the constructor of TMessageForm sets on the form, since
// the text is measured and drawn with this one.
gfx::FontDesc message_font()
{
    return { "Tahoma", -11, 0 };
}

// Breaks at CR LF, a lone LF or a lone CR. "a\n\nb" gives "a", an empty line and "b"; a final line
// break adds no empty line after it.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the CR of a pair so that the LF alone ends the line; otherwise each pair would
        // yield two lines.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A plain push button: pressed look while the left button is held over it, a dotted focus frame.
class TBoxButton final : public TWinControl {
public:
    explicit TBoxButton(TComponent* owner)
        : TWinControl(owner)
    {
        SetTabStop(true);
    }

    void Paint(gfx::Canvas& canvas) override
    {
        Rect r { 0, 0, Width(), Height() };
        canvas.fill_rect(r, ColorToRGB(clBtnFace));
        // The button looks raised again when the pointer is dragged off it, though the press is
        // still remembered.
        bool down = m_pressed && m_over;
        if (down) {
            canvas.frame_rect(r, ColorToRGB(cl3DDkShadow));
            canvas.frame_rect({ 1, 1, r.width - 2, r.height - 2 }, ColorToRGB(clBtnShadow));
        } else {
            canvas.bevel(r, ColorToRGB(clBtnHighlight), ColorToRGB(cl3DDkShadow));
            canvas.bevel({ 1, 1, r.width - 2, r.height - 2 }, ColorToRGB(clBtnFace), ColorToRGB(clBtnShadow));
        }
        // The caption moves one pixel right and down while the button looks pressed.
        Rect text { down ? 1 : 0, down ? 1 : 0, r.width, r.height };
        const gfx::Font& font = Font().Handle();
        text.y += (r.height - font.line_height()) / 2;
        text.height = font.line_height();
        canvas.text_in(font, text, Caption(), ColorToRGB(clBtnText), gfx::Align::Center);
        if (Focused()) {
            Rect f { 4, 4, r.width - 8, r.height - 8 };
            // Steps of two pixels make the dots of the focus frame, which lies four pixels inside
            // the edge.
            for (int x = f.x; x < f.right(); x += 2) {
                canvas.fill_rect({ x, f.y, 1, 1 }, ColorToRGB(clBlack));
                canvas.fill_rect({ x, f.bottom() - 1, 1, 1 }, ColorToRGB(clBlack));
            }
            for (int y = f.y; y < f.bottom(); y += 2) {
                canvas.fill_rect({ f.x, y, 1, 1 }, ColorToRGB(clBlack));
                canvas.fill_rect({ f.right() - 1, y, 1, 1 }, ColorToRGB(clBlack));
            }
        }
    }

    void MouseDown(desktop::MouseButton button, TShiftState, Point) override
    {
        if (button != desktop::MouseButton::Left)
            return;
        m_pressed = true;
        m_over = true;
        Invalidate();
    }
    void MouseMove(TShiftState, Point p) override
    {
        bool over = Rect { 0, 0, Width(), Height() }.contains(p);
        // Repaints only when the pointer crosses the edge during a press, not on every move.
        if (m_pressed && over != m_over) {
            m_over = over;
            Invalidate();
        }
    }
    // The click counts only if the press began on this button and the release is inside it;
    // dragging off before letting go cancels it.
    void MouseUp(desktop::MouseButton button, TShiftState, Point p) override
    {
        if (button != desktop::MouseButton::Left || !m_pressed)
            return;
        m_pressed = false;
        Invalidate();
        if (Rect { 0, 0, Width(), Height() }.contains(p))
            Click();
    }
    // Drops a press in progress without clicking; a later release is then ignored because
    // m_pressed is false.
    void CancelMode() override
    {
        m_pressed = false;
        Invalidate();
    }
    // Space acts on release and does not change the pressed look.
    void KeyUp(desktop::Key& key, TShiftState) override
    {
        if (key == desktop::Key::Space)
            Click();
    }
    // The common end of the mouse, Space, Enter and Escape paths. The form's result is set before
    // the inherited Click runs.
    void Click() override
    {
        if (TCustomForm* form = ParentForm())
            form->SetModalResult(mrOk);
        TWinControl::Click();
    }

private:
    bool m_pressed = false;
    bool m_over = false;
};

// Lays itself out once, in the constructor, from the wrapped text; Paint then only draws the
// stored lines at the stored position.
class TMessageForm final : public TCustomForm {
public:
    TMessageForm(const std::string& text, const std::string& caption, bool owned)
        : TCustomForm(nullptr)
        , m_owned(owned)
    {
        SetBorderStyle(TFormBorderStyle::bsDialog);
        SetPosition(TPosition::poScreenCenter);
        SetCaption(caption);
        Font().SetName("Tahoma");
        Font().SetHeight(-11);
        gfx::Font font = gfx::Font::get(message_font());
        for (const std::string& line : split_lines(text)) {
            if (line.empty()) {
                // Keeps a blank line as an empty entry, so it still takes up one line height.
                m_lines.emplace_back();
                continue;
            }
            for (std::string& wrapped : font.wrap(line, kMaxTextWidth))
                m_lines.push_back(std::move(wrapped));
        }
        int text_width = 0;
        for (const std::string& line : m_lines)
            text_width = std::max(text_width, font.measure(line).width);
        int text_height = static_cast<int>(m_lines.size()) * font.line_height();
        // Centres short text against the icon; text taller than the icon starts at the top margin
        // instead.
        m_text_top = kMargin + std::max(0, (kIcon - text_height) / 2);
        int content_bottom = std::max(kMargin + kIcon, m_text_top + text_height);
        // The second operand keeps room for the button and its margins: empty text needs only 56 +
        // 0 + 12 = 68, so the width becomes 75 + 24 = 99.
        int client_width = std::max(kTextLeft + text_width + kMargin, kButtonWidth + 2 * kMargin);
        SetClientWidth(client_width);
        SetClientHeight(content_bottom + kMargin + kButtonHeight + kMargin);
        m_button = new TBoxButton(this);
        m_button->SetCaption("OK");
        m_button->SetBounds(
            (client_width - kButtonWidth) / 2, content_bottom + kMargin, kButtonWidth, kButtonHeight);
        m_button->SetParent(this);
        // Paint must use the font the layout was measured with, or lines could overlap or run past
        // the edge.
        m_font = font;
    }

    void Paint(gfx::Canvas& canvas) override
    {
        draw_error_icon(canvas, { kMargin, kMargin });
        int y = m_text_top;
        for (const std::string& line : m_lines) {
            canvas.text(m_font, { kTextLeft, y }, line, ColorToRGB(clWindowText));
            y += m_font.line_height();
        }
    }

    bool DialogKey(desktop::Key key, TShiftState shift) override
    {
        // Enter or Escape with Shift, Control or Alt held is left to the base form.
        if (shift & (desktop::kShift | desktop::kControl | desktop::kAlt))
            return TCustomForm::DialogKey(key, shift);
        // Works whichever control has the focus, and goes through Click so that the result is set
        // in one place.
        if (key == desktop::Key::Return || key == desktop::Key::Escape) {
            m_button->Click();
            return true;
        }
        return TCustomForm::DialogKey(key, shift);
    }

protected:
    // Without an owner the box becomes a normal top-level window instead of keeping the kind and
    // owner chosen by the base form.
    desktop::WindowParams CreateParams() const override
    {
        desktop::WindowParams params = TCustomForm::CreateParams();
        if (!m_owned) {
            params.kind = desktop::WindowKind::Normal;
            params.owner = 0;
        }
        return params;
    }

private:
    static void draw_error_icon(gfx::Canvas& canvas, Point at)
    {
        cairo_t* cr = canvas.cairo();
        // Saved and restored so that the colour, line width and round caps do not leak into later
        // drawing on the same canvas.
        cairo_save(cr);
        // For the icon at 12, 12 the centre is 28, 28 and the radius 15, one pixel inside the
        // 32-pixel square.
        double cx = at.x + kIcon / 2.0, cy = at.y + kIcon / 2.0, radius = kIcon / 2.0 - 1;
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.55, 0, 0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
        cairo_set_line_width(cr, 0);
        cairo_arc(cr, cx, cy, radius - 1.5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Half the extent of the cross on each axis: 15 * 0.45 = 6.75 pixels from the centre.
        double d = radius * 0.45;
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx - d, cy + d);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    static constexpr int kMargin = 12;
    static constexpr int kIcon = 32;
    // Comes to 56: the icon with a margin on either side.
    static constexpr int kTextLeft = kMargin + kIcon + kMargin;
    static constexpr int kMaxTextWidth = 480;
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 23;

    // Read by CreateParams, so it has to be set before the window handle is created.
    bool m_owned;
    // Lines after splitting and wrapping, one per row on screen.
    std::vector<std::string> m_lines;
    int m_text_top = 0;
    gfx::Font m_font;
    TBoxButton* m_button = nullptr;
};

} // namespace

// Replaces the previous hook; an empty function removes it.
void SetMessageBoxObserver(std::function<void(const MessageBoxInfo&)> hook)
{
    observer() = std::move(hook);
}

// Blocks in ShowModal until the box is closed and returns mrOk however that happened. Throws
// before building the form if there is no application object.
int MessageBox(const std::string& text, const std::string& caption, bool owned)
{
    if (!Application)
        throw EInvalidOperation("A message box needs the application object");
    TMessageForm box(text, caption, owned);
    // Creates the window early so that the observer receives a real handle. The observer has to
    // run before ShowModal, which does not return while the box is open.
    box.HandleNeeded();
    if (observer())
        observer()({ caption, text, box.HandleIfExists() });
    box.ShowModal();
    return mrOk;
}

} // namespace fw
