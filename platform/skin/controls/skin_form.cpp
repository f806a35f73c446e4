/*
 * Draws and runs a window's frame: caption, buttons, icon, sizing edges, system menu and tray
 * icon. The property table fills the component and Loaded attaches it to the owning form, which
 * then calls the Frame methods. HitTest turns a point into an area, FrameMouse turns areas into
 * drags, resizes and commands, and the commands change m_window_state through Push and Restore,
 * which keep a stack of states to go back to. A command sets the state before it moves, hides or
 * iconifies the window, because the desktop's answer comes back through FrameIconified. Sizes and
 * drawing come from the skin, or from plain constants without one.
 */
#include "platform/skin/controls/skin_form.h"

#include "platform/framework/application.h"
#include "platform/framework/controls/menu_window.h"
#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_menu.h"
#include "platform/skin/controls/skin_paint.h"
#include "platform/skin/controls/skin_properties.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace skin {

namespace {

// The frame's geometry when the engine gives no skin: the skin's sizes, drawn plainly.
constexpr fw::FrameInsets kPlainInsets { 5, 29, 5, 5 };
constexpr int kButtonSize = 21;
constexpr int kButtonGap = 2;
constexpr int kButtonTop = 4;
constexpr int kButtonRightMargin = 5;
constexpr desktop::Rect kPlainIcon { 7, 7, kSmallIconSize, kSmallIconSize };
// How far along an edge from a corner the corner's sizing place reaches.
constexpr int kCornerReach = 16;
// The tooltip of a notification-area icon holds at most this many characters.
constexpr std::size_t kTooltipMax = 63;

// False in both cases that matter to a delayed call: the flag has gone together with its frame, or
// the frame's destructor has already cleared it.
bool alive(const std::weak_ptr<bool>& flag)
{
    std::shared_ptr<bool> p = flag.lock();
    return p && *p;
}

// Finds the form again from a stored window id. The window lists keep ids instead of form
// pointers, so a form destroyed in the meantime shows up here as null; a target that is not a form
// gives null too.
fw::TCustomForm* form_of(desktop::WindowId id)
{
    return fw::Application ? dynamic_cast<fw::TCustomForm*>(fw::Application->TargetOf(id)) : nullptr;
}

// The values read through these name lists are cast straight to the enums, or tested as kbi bits,
// so the names must stay in the order of the enumerators.
constexpr std::array<std::string_view, 4> kBorderStyles { "kbsNone", "kbsStandard", "kbsDialog",
    "kbsToolWindow" };
constexpr std::array<std::string_view, 7> kBorderIcons { "kbiClose", "kbiSystemMenu", "kbiMinimize",
    "kbiMaximize", "kbiRollup", "kbiTray", "kbiHelp" };
constexpr std::array<std::string_view, 5> kAnimations { "kaNone", "kaRandom", "kaFade", "kaSlide", "kaRect" };
constexpr std::array<std::string_view, 5> kWindowStates { "kwsNormal", "kwsMaximized", "kwsMinimized",
    "kwsRollup", "kwsTray" };

// The cast is unchecked: it relies on this table being attached to TSeSkinForm's class description
// and to no unrelated class.
TSeSkinForm& frame(fw::TComponent& c)
{
    return static_cast<TSeSkinForm&>(c);
}

const fw::PropertyInfo kFormProperties[] = {
    { "SkinEngine",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext& ctx) {
            TSeSkinForm* self = &frame(c);
            link_reference<TSeSkinEngine>(v, ctx, [self](TSeSkinEngine* e) { self->SetSkinEngine(e); });
        } },
    { "SkinObject",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetSkinObject(fw::ReadString(v));
        } },
    { "TrayMenu",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext& ctx) {
            TSeSkinForm* self = &frame(c);
            link_reference<fw::TPopupMenu>(v, ctx, [self](fw::TPopupMenu* m) { self->SetTrayMenu(m); });
        } },
    { "Left",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).Design().left = fw::ReadInt(v);
        } },
    { "Top",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).Design().top = fw::ReadInt(v);
        } },
    { "BorderStyle",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetBorderStyle(static_cast<TSeBorderStyle>(fw::ReadEnum(v, kBorderStyles)));
        } },
    { "BorderIcons",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetBorderIcons(fw::ReadSet(v, kBorderIcons));
        } },
    { "CanMove",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetCanMove(fw::ReadBool(v));
        } },
    { "CanResize",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetCanResize(fw::ReadBool(v));
        } },
    { "Magnetic",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetMagnetic(fw::ReadBool(v));
        } },
    { "MagneticValue",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetMagneticValue(read_range(v, 0, 10000));
        } },
    { "DropShadow",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetDropShadow(fw::ReadBool(v));
        } },
    { "ShadowWidth",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetShadowWidth(read_range(v, 0, 100));
        } },
    { "Blend",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetBlend(fw::ReadBool(v));
        } },
    { "BlendValue",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetBlendValue(read_range(v, 0, 255));
        } },
    { "ShowAnimation",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetShowAnimation(static_cast<TSeAnimation>(fw::ReadEnum(v, kAnimations)));
        } },
    { "ShowAnimationTime",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetShowAnimationTime(read_range(v, 0, 60000));
        } },
    { "SimpleDrag",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetSimpleDrag(fw::ReadBool(v));
        } },
    { "StayOnTop",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetStayOnTop(fw::ReadBool(v));
        } },
    { "WindowState",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetWindowState(static_cast<TSeWindowState>(fw::ReadEnum(v, kWindowStates)));
        } },
    { "SysMenuBlend",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetSysMenuBlend(fw::ReadBool(v));
        } },
    { "SysMenuBlendValue",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetSysMenuBlendValue(read_range(v, 0, 255));
        } },
    { "SysMenuDropShadow",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetSysMenuDropShadow(fw::ReadBool(v));
        } },
    { "SysMenuShadowWidth",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetSysMenuShadowWidth(read_range(v, 0, 100));
        } },
    { "SysMenuShowAnimation",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetSysMenuShowAnimation(static_cast<TSeAnimation>(fw::ReadEnum(v, kAnimations)));
        } },
    { "SysMenuShowAnimationTime",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetSysMenuShowAnimationTime(read_range(v, 0, 60000));
        } },
    { "MinimizeApplication",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            frame(c).SetMinimizeApplication(fw::ReadBool(v));
        } },
};

} // namespace

const fw::ClassInfo& TSeSkinForm::StaticClass()
{
    static const fw::ClassInfo info { "TSeSkinForm", &fw::TComponent::StaticClass(),
        [](fw::TComponent* owner) -> fw::TComponent* { return new TSeSkinForm(owner); }, kFormProperties };
    return info;
}

// Moves a window onto an edge of the area when it is nearer than distance, on either side of that
// edge; its size stays. The axes are independent, and left and top win when both sides are near.
// With an area from 0 to 1000, a distance of 10 and a width of 300, x = 6 becomes 0, x = 10 stays
// because the comparison is strict, and x = 695 (right edge 995) becomes 700. A distance of 0
// snaps nothing.
desktop::Rect SnapToWorkArea(desktop::Rect w, desktop::Rect a, int distance)
{
    if (std::abs(w.left() - a.left()) < distance)
        w.x = a.left();
    else if (std::abs(w.right() - a.right()) < distance)
        w.x = a.right() - w.width;
    if (std::abs(w.top() - a.top()) < distance)
        w.y = a.top();
    else if (std::abs(w.bottom() - a.bottom()) < distance)
        w.y = a.bottom() - w.height;
    return w;
}

// Tray events reach the frame through the application's tray registry, as window events reach a form.
class TSeSkinForm::TrayTarget final : public fw::WindowTarget {
public:
    explicit TrayTarget(TSeSkinForm& frame)
        : m_frame(frame)
    {
    }
    void HandleEvent(const desktop::Event& e) override
    {
        // Exceptions stop here and go to the application's handler with the frame as sender, so a
        // failing tray command does not unwind into the code that delivers events.
        try {
            m_frame.TrayEvent(e);
        } catch (...) {
            if (fw::Application)
                fw::Application->HandleException(&m_frame);
        }
    }
    void PaintWindow() override { }

private:
    TSeSkinForm& m_frame;
};

TSeSkinForm::TSeSkinForm(fw::TComponent* AOwner)
    : fw::TComponent(AOwner)
    , m_tray_target(std::make_unique<TrayTarget>(*this))
{
}

TSeSkinForm::~TSeSkinForm()
{
    *m_alive = false;
    // Takes the icon and its registration away while m_tray_target still exists, since the
    // application's registry holds a plain pointer to it.
    RemoveTrayIcon();
    // Detaches only if the form still uses this frame; a frame that replaced it stays in place. A
    // drag, resize or button press under way is ended first, so that the captured pointer is
    // released.
    if (m_form && m_form->Frame() == this) {
        if (m_dragging || m_resizing || m_pressed >= 0)
            FrameCancelMode();
        m_form->SetFrame(nullptr);
    }
}

void TSeSkinForm::Loaded()
{
    fw::TComponent::Loaded();
    // An owner that is not a form leaves m_form null. The frame is then never attached, and the
    // entry points that test m_form do nothing.
    m_form = dynamic_cast<fw::TCustomForm*>(Owner());
    if (m_form)
        m_form->SetFrame(this);
}

// Asked for again at each use and not kept, so the order in which the engine and the frame are
// loaded does not matter. Null selects the plain sizes and PaintPlain.
const FrameSkin* TSeSkinForm::Skin() const
{
    return frame_skin(m_skin_engine, m_skin_object);
}

std::optional<gfx::Color> TSeSkinForm::ClientColor() const
{
    if (const FrameSkin* s = Skin())
        return s->ClientColor();
    return std::nullopt;
}

desktop::Size TSeSkinForm::WindowSize() const
{
    return m_form ? desktop::Size { m_form->Width(), m_form->Height() } : desktop::Size {};
}

fw::FrameInsets TSeSkinForm::Insets() const
{
    const FrameSkin* s = Skin();
    return s ? s->Insets() : kPlainInsets;
}

// The caption buttons that show, right-most first.
std::vector<TSeSkinForm::Command> TSeSkinForm::Buttons() const
{
    // The position in this list is the button's index in ButtonRect, m_hot and m_pressed. Icons
    // that are off leave no hole: with Close and Minimize alone, Close is 0 and Minimize is 1.
    // kbiHelp and kbiSystemMenu add no button.
    std::vector<Command> buttons;
    if (m_border_icons & kbiClose)
        buttons.push_back(Command::Close);
    if (m_border_icons & kbiMaximize)
        buttons.push_back(Command::Maximize);
    if (m_border_icons & kbiMinimize)
        buttons.push_back(Command::Minimize);
    if (m_border_icons & kbiRollup)
        buttons.push_back(Command::Rollup);
    if (m_border_icons & kbiTray)
        buttons.push_back(Command::Tray);
    return buttons;
}

desktop::Rect TSeSkinForm::ButtonRect(int index) const
{
    desktop::Size size = WindowSize();
    if (const FrameSkin* s = Skin())
        return s->CaptionButtonRect(size, index);
    // Counts leftwards from the right edge in steps of 23 pixels. In a window 300 wide, button 0
    // ends at 295 and starts at 274, and button 1 ends at 272 and starts at 251.
    int right = size.width - kButtonRightMargin - index * (kButtonSize + kButtonGap);
    return { right - kButtonSize, kButtonTop, kButtonSize, kButtonSize };
}

desktop::Rect TSeSkinForm::CaptionRect() const
{
    desktop::Size size = WindowSize();
    if (const FrameSkin* s = Skin())
        return s->CaptionRect(size);
    return { 0, 0, size.width, kPlainInsets.top };
}

// Without kbiSystemMenu the rectangle is empty, which leaves HitTest no place to report as the
// icon.
desktop::Rect TSeSkinForm::IconRect() const
{
    if (!(m_border_icons & kbiSystemMenu))
        return {};
    if (const FrameSkin* s = Skin())
        return s->SysMenuIconRect(WindowSize());
    return kPlainIcon;
}

// The order of the tests decides overlaps: client area, buttons, icon, sizing edges, caption. With
// the plain sizes, a button's first row (y = 4) lies inside the top sizing strip, and there the
// button wins. The index is written on every path, so button must not be null; it is -1 unless the
// answer is Area::Button.
TSeSkinForm::Area TSeSkinForm::HitTest(desktop::Point p, int* button) const
{
    *button = -1;
    desktop::Size size = WindowSize();
    if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height)
        return Area::None;
    if (m_form && m_form->ClientRect().contains(p))
        return Area::Client;
    std::vector<Command> buttons = Buttons();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (ButtonRect(i).contains(p)) {
            *button = i;
            return Area::Button;
        }
    }
    if (IconRect().contains(p))
        return Area::Icon;
    fw::FrameInsets in = Insets();
    // In other states, or with resizing off, the edges are not tested: the top strip then counts
    // as caption, and what lies outside the caption is None.
    if (m_window_state == TSeWindowState::kwsNormal && m_can_resize) {
        bool left = p.x < in.left, right = p.x >= size.width - in.right;
        // The top strip is as thick as the bottom inset, not the top one, which includes the
        // caption. With the plain insets, y from 0 to 4 resizes and y from 5 to 28 remains
        // caption; using in.top would leave nothing to drag the window by.
        bool top = p.y < in.bottom, bottom = p.y >= size.height - in.bottom;
        bool near_left = p.x < kCornerReach, near_right = p.x >= size.width - kCornerReach;
        bool near_top = p.y < kCornerReach, near_bottom = p.y >= size.height - kCornerReach;
        // A corner reaches 16 pixels along both of its edges, but no deeper than the edge itself.
        // With the plain insets, (3, 10) and (10, 2) are TopLeft, (3, 50) is Left, and (10, 10) is
        // no sizing place. Corners are tested before edges because a corner point satisfies an
        // edge test as well.
        if ((left && near_top) || (top && near_left))
            return Area::TopLeft;
        if ((right && near_top) || (top && near_right))
            return Area::TopRight;
        if ((left && near_bottom) || (bottom && near_left))
            return Area::BottomLeft;
        if ((right && near_bottom) || (bottom && near_right))
            return Area::BottomRight;
        if (left)
            return Area::Left;
        if (right)
            return Area::Right;
        if (top)
            return Area::Top;
        if (bottom)
            return Area::Bottom;
    }
    if (CaptionRect().contains(p))
        return Area::Caption;
    return Area::None;
}

// Painting.

// The system-menu icon: the window's icon, else the application's, at the small-icon size.
void TSeSkinForm::UpdateSmallIcon()
{
    const gfx::Image* source = m_form && !m_form->Icon().empty() ? &m_form->Icon()
        : fw::Application                                        ? &fw::Application->Icon()
                                                                 : nullptr;
    cairo_surface_t* surface = source && !source->empty() ? source->surface() : nullptr;
    // The icon is scaled again only when the source surface is a different one, because this runs
    // at each paint of the frame. A null surface equals the initial state or clears the previous
    // small icon.
    if (surface == m_small_icon_of)
        return;
    m_small_icon_of = surface;
    m_small_icon = gfx::Image();
    if (!surface)
        return;
    m_small_icon = gfx::Image(kSmallIconSize, kSmallIconSize);
    gfx::Canvas icon(m_small_icon.surface());
    icon.draw_image_scaled(*source, { 0, 0, kSmallIconSize, kSmallIconSize });
}

void TSeSkinForm::PaintFrame(gfx::Canvas& canvas, desktop::Rect window)
{
    // Shape and icon are brought up to date at painting, so changes of size or icon need no call
    // of their own.
    UpdateShape();
    UpdateSmallIcon();
    bool active = m_form && m_form->Active();
    std::vector<Command> buttons = Buttons();
    std::vector<CaptionButtonFace> faces;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        CaptionButtonFace face;
        // The command is cast straight to the face's kind, so Command and CaptionButtonKind must
        // number their common entries alike.
        face.kind = static_cast<CaptionButtonKind>(buttons[static_cast<std::size_t>(i)]);
        // Inactive outranks the rest. While one button is pressed no other shows as hot, and the
        // pressed one returns to its default look when the pointer slides off it.
        if (!active)
            face.state = CaptionButtonState::Inactive;
        else if (i == m_pressed && m_pressed_inside)
            face.state = CaptionButtonState::Pressed;
        else if (i == m_hot && m_pressed < 0)
            face.state = CaptionButtonState::Hot;
        faces.push_back(face);
    }
    FrameLookState look;
    look.active = active;
    look.caption = m_form ? std::string_view(m_form->Caption()) : std::string_view();
    look.icon = (m_border_icons & kbiSystemMenu) && !m_small_icon.empty() ? &m_small_icon : nullptr;
    look.buttons = faces;
    look.maximized = m_window_state == TSeWindowState::kwsMaximized;
    look.rolled_up = m_window_state == TSeWindowState::kwsRollup;
    if (const FrameSkin* s = Skin())
        s->Paint(canvas, window, look);
    else
        PaintPlain(canvas, window, look);
}

void TSeSkinForm::PaintPlain(gfx::Canvas& canvas, desktop::Rect window, const FrameLookState& look)
{
    fw::FrameInsets in = Insets();
    gfx::Color border = gfx::Color::from_rgb(0, 60, 116);
    gfx::Color bar = look.active ? gfx::Color::from_rgb(0, 84, 227) : gfx::Color::from_rgb(122, 150, 223);
    gfx::Color white = gfx::Color::from_rgb(255, 255, 255);
    // Fills the four border strips and leaves the client area between them untouched.
    canvas.fill_rect({ window.x, window.y, window.width, in.top }, bar);
    canvas.fill_rect({ window.x, window.y, in.left, window.height }, bar);
    canvas.fill_rect({ window.right() - in.right, window.y, in.right, window.height }, bar);
    canvas.fill_rect({ window.x, window.bottom() - in.bottom, window.width, in.bottom }, bar);
    canvas.frame_rect(window, border);
    if (look.icon)
        canvas.draw_image(*look.icon, IconRect().origin());
    gfx::Font font = gfx::Font::get({ "Tahoma", -13, gfx::kBold });
    int left = look.icon ? IconRect().right() + 4 : in.left + 4;
    // The last button in the list is the left-most, so the title ends at its left side. In a
    // window 300 wide with three buttons and no icon, that button starts at 228, the title starts
    // at 9, and its width is 228 - 9 - 2 = 217. The maximum with 0 covers windows too narrow for
    // any title.
    int right = look.buttons.empty() ? window.width - in.right
                                     : ButtonRect(static_cast<int>(look.buttons.size()) - 1).x;
    desktop::Rect title { left, 0, std::max(0, right - left - 2), in.top };
    // The clip must be undone before the buttons are drawn, since they lie outside the title's
    // rectangle.
    canvas.save();
    canvas.clip(title);
    canvas.text(font, { left, (in.top - font.line_height()) / 2 }, look.caption, white);
    canvas.restore();
    for (int i = 0; i < static_cast<int>(look.buttons.size()); ++i) {
        const CaptionButtonFace& face = look.buttons[static_cast<std::size_t>(i)];
        desktop::Rect r = ButtonRect(i);
        gfx::Color ground = face.kind == CaptionButtonKind::Close ? gfx::Color::from_rgb(224, 80, 40) : bar;
        // Halving and adding 127 moves a colour towards white, halving alone towards black: the
        // red part 224 of the Close button becomes 239 when hot and 112 when pressed.
        if (face.state == CaptionButtonState::Hot)
            ground = gfx::Color::from_rgb(ground.r() / 2 + 127, ground.g() / 2 + 127, ground.b() / 2 + 127);
        else if (face.state == CaptionButtonState::Pressed)
            ground = gfx::Color::from_rgb(ground.r() / 2, ground.g() / 2, ground.b() / 2);
        canvas.fill_rect(r, ground);
        canvas.frame_rect(r, white);
    }
}

void TSeSkinForm::UpdateShape()
{
    // Leaves m_shape_size alone until the window exists. Otherwise a size seen too early would
    // count as done and the window would never get its shape at that size.
    if (!m_form || !m_form->HandleIfExists() || !fw::Application)
        return;
    desktop::Size size = WindowSize();
    if (size == m_shape_size)
        return;
    m_shape_size = size;
    const FrameSkin* s = Skin();
    fw::Application->Desktop().set_shape(
        m_form->HandleIfExists(), s ? s->Shape(size) : std::vector<desktop::Rect> {});
}

void TSeSkinForm::InvalidateButton(int button)
{
    // An index of -1 means no button, so SetHot and SetPressed can pass their old and new values
    // unchecked.
    if (m_form && button >= 0)
        m_form->InvalidateWindowRect(ButtonRect(button));
}

void TSeSkinForm::SetHot(int button)
{
    if (button == m_hot)
        return;
    InvalidateButton(m_hot);
    m_hot = button;
    InvalidateButton(m_hot);
}

void TSeSkinForm::SetPressed(int button, bool inside)
{
    // Both values are compared, because sliding off a pressed button changes its look while the
    // index stays the same.
    if (button == m_pressed && inside == m_pressed_inside)
        return;
    InvalidateButton(m_pressed);
    m_pressed = button;
    m_pressed_inside = inside;
    InvalidateButton(m_pressed);
}

void TSeSkinForm::FrameStateChanged()
{
    if (!m_form)
        return;
    // A form is placed anew at each showing (centred, for instance); a maximised one fills the
    // work area again as soon as it is up.
    if (m_window_state == TSeWindowState::kwsMaximized && m_form->Visible()
        && m_form->BoundsRect() != WorkArea())
        PlaceWindow(WorkArea());
    // Repaints just the caption strip across the top; the caption and buttons are what shows
    // whether the window is active.
    m_form->InvalidateWindowRect({ 0, 0, m_form->Width(), Insets().top });
}

// Mouse and keys.

bool TSeSkinForm::FrameHoldsPointer() const
{
    // While a caption button is hot the frame hears every move too, so that leaving the button for
    // the client area clears it; after a right press on the frame it hears the next press and release
    // wherever they land, so that a press elsewhere cannot pair with a later release on the caption.
    return m_dragging || m_resizing || m_pressed >= 0 || m_hot >= 0 || m_press_area != Area::None;
}

void TSeSkinForm::EndTracking()
{
    // Must be worked out before the flags are cleared. The pointer is captured for a drag, a
    // resize or a button press, but not for a hot button, so in that last case there is nothing to
    // release.
    bool held = m_dragging || m_resizing || m_pressed >= 0;
    m_dragging = false;
    m_resizing = false;
    m_press_area = Area::None;
    SetPressed(-1, false);
    SetHot(-1);
    if (held && fw::Application)
        fw::Application->Desktop().release_pointer();
}

void TSeSkinForm::FrameCancelMode()
{
    // The window stays where the drag or resize had brought it: cancelling ends the tracking but
    // does not go back to m_press_bounds.
    EndTracking();
}

// Returns true when the frame has used the event and false when the form should handle it. Presses
// and moves over the client area go to the form unless a drag, a resize or a pressed button has
// the pointer.
bool TSeSkinForm::FrameMouse(const desktop::Event& e)
{
    using Type = desktop::Event::Type;
    if (!m_form)
        return false;
    // An application that is shutting down ends a drag or resize at the next mouse event instead
    // of moving the window further.
    if ((m_dragging || m_resizing) && fw::Application && fw::Application->Terminated()) {
        EndTracking();
        return true;
    }
    int button = -1;
    Area area = HitTest(e.pos, &button);
    switch (e.type) {
    case Type::MouseLeave:
        // With the pointer captured it may leave the window in the middle of a drag or press, so
        // the tracking state stays until the release.
        if (m_pressed < 0 && !m_dragging && !m_resizing)
            SetHot(-1);
        return true;
    case Type::MouseEnter:
    case Type::MouseMove:
        // Tracking in progress is looked at before the area: the pointer may be over the client
        // area or outside the window and still belong to the drag, the resize or the pressed
        // button.
        if (m_dragging) {
            DragTo(e.screen_pos);
            return true;
        }
        if (m_resizing) {
            ResizeTo(e.screen_pos);
            return true;
        }
        if (m_pressed >= 0) {
            SetPressed(m_pressed, ButtonRect(m_pressed).contains(e.pos));
            return true;
        }
        SetHot(area == Area::Button ? button : -1);
        // Over the client area a leftover hot button has just been cleared, and the form still
        // gets the move.
        return area != Area::Client;
    case Type::MouseDown:
    case Type::MouseDoubleClick:
        if (area == Area::Client) {
            // m_press_area also names the edge being dragged during a resize, so a press over the
            // client area must not erase it then. Otherwise clearing it keeps an earlier right
            // press on the caption from pairing with a later release there.
            if (!m_resizing)
                m_press_area = Area::None;
            SetHot(-1);
            return false;
        }
        if (e.button != desktop::MouseButton::Left) {
            // Remembers where a press of another button began, which the release of the right
            // button is compared with before the system menu opens.
            m_press_area = area;
            return true;
        }
        if (area == Area::Button) {
            // The command waits for the release. Capturing the pointer lets the frame hear that
            // release outside the window too, so the user can slide off the button to change their
            // mind.
            SetPressed(button, true);
            fw::Application->Desktop().capture_pointer(m_form->Handle());
        } else if (area == Area::Icon) {
            SetHot(-1);
            // The menu opens on the press, with its corner at the top-left of the client area and
            // so below the caption.
            ShowSystemMenu(m_form->ClientToScreen({ 0, 0 }));
        } else if (area == Area::Caption) {
            if (e.type == Type::MouseDoubleClick) {
                if (m_window_state == TSeWindowState::kwsMaximized)
                    Restore();
                else
                    Maximize();
            } else if (m_can_move && m_window_state != TSeWindowState::kwsMaximized) {
                m_dragging = true;
                // The start point and start bounds are kept for the whole drag, and DragTo works
                // from them at each move.
                m_press_screen = e.screen_pos;
                m_press_bounds = m_form->BoundsRect();
                fw::Application->Desktop().capture_pointer(m_form->Handle());
            }
        } else if (area != Area::None) {
            // What remains here are the edges and corners. m_press_area tells ResizeTo which sides
            // follow the pointer.
            m_resizing = true;
            m_press_area = area;
            m_press_screen = e.screen_pos;
            m_press_bounds = m_form->BoundsRect();
            fw::Application->Desktop().capture_pointer(m_form->Handle());
        }
        return true;
    case Type::MouseUp:
        if (e.button == desktop::MouseButton::Left) {
            if (m_dragging || m_resizing) {
                EndTracking();
                return true;
            }
            if (m_pressed >= 0) {
                // Copied out, together with the inside test, before EndTracking resets m_pressed
                // to -1.
                int pressed = m_pressed;
                bool inside = ButtonRect(pressed).contains(e.pos);
                EndTracking();
                SetHot(area == Area::Button ? button : -1);
                std::vector<Command> buttons = Buttons();
                // The range check covers border icons that were switched off during the press.
                // Running the command comes last because Close may end the form, and nothing of
                // the frame is used after it.
                if (inside && pressed < static_cast<int>(buttons.size()))
                    RunButton(buttons[static_cast<std::size_t>(pressed)]);
                return true;
            }
        } else if (e.button == desktop::MouseButton::Right) {
            // Both the press and the release must be on the caption. The comparison is made before
            // m_press_area is cleared for the next pair.
            bool on_caption = area == Area::Caption && m_press_area == Area::Caption;
            m_press_area = Area::None;
            if (on_caption) {
                ShowSystemMenu(e.screen_pos);
                return true;
            }
        }
        if (!m_resizing)
            m_press_area = Area::None;
        return area != Area::Client;
    default:
        return false;
    }
}

bool TSeSkinForm::FrameKey(const desktop::Event& e)
{
    // Takes Alt alone: with Ctrl or Shift held as well, the key goes on to the form. Returning
    // false for other keys leaves Alt combinations such as accelerators to it too.
    if (!m_form || !(e.modifiers & desktop::kAlt) || (e.modifiers & (desktop::kControl | desktop::kShift)))
        return false;
    if (e.key == desktop::Key::Space) {
        ShowSystemMenu(m_form->ClientToScreen({ 0, 0 }));
        return true;
    }
    if (e.key == desktop::Key::F4) {
        m_form->Close();
        return true;
    }
    return false;
}

void TSeSkinForm::RunButton(Command command)
{
    switch (command) {
    case Command::Close:
        m_form->Close();
        break;
    case Command::Maximize:
        Maximize();
        break;
    case Command::Minimize:
        Minimize();
        break;
    case Command::Rollup:
        Rollup();
        break;
    case Command::Tray:
        MinimizeToTray();
        break;
    // Buttons never lists Help, so this case exists just to complete the switch.
    case Command::Help:
        break;
    }
}

// Moving and resizing.

desktop::Rect TSeSkinForm::PrimaryWorkArea() const
{
    std::vector<desktop::Monitor> monitors = fw::Application->Desktop().monitors();
    for (const desktop::Monitor& m : monitors) {
        if (m.primary)
            return m.work_area;
    }
    // Falls back to the first monitor when none is marked primary, and to an empty rectangle when
    // there is no monitor at all.
    return monitors.empty() ? desktop::Rect {} : monitors.front().work_area;
}

// The work area of the monitor that shows the window's centre, else the primary one's.
desktop::Rect TSeSkinForm::WorkArea() const
{
    desktop::Rect b = m_form->BoundsRect();
    desktop::Point centre { b.x + b.width / 2, b.y + b.height / 2 };
    for (const desktop::Monitor& m : fw::Application->Desktop().monitors()) {
        // Tests the monitor's full geometry, so a centre under a panel still finds its monitor. A
        // window at x = 900 with a width of 400 has its centre at 1100 and belongs to a second
        // monitor that starts at 1000, although its left part is on the first.
        if (m.geometry.contains(centre))
            return m.work_area;
    }
    return PrimaryWorkArea();
}

void TSeSkinForm::PlaceWindow(desktop::Rect r)
{
    m_form->SetBounds(r.x, r.y, r.width, r.height);
}

void TSeSkinForm::DragTo(desktop::Point screen)
{
    // Computed from the start of the drag, not from the last position: pressed at x = 100 with the
    // window at 50, a pointer at 130 puts it at 80. Snapping changes this result but not the start
    // values, so a window held at an edge comes free once the pointer has gone far enough.
    desktop::Rect w = m_press_bounds.translated(screen - m_press_screen);
    if (m_magnetic)
        w = SnapToWorkArea(w, PrimaryWorkArea(), m_magnetic_value);
    PlaceWindow(w);
}

void TSeSkinForm::ResizeTo(desktop::Point screen)
{
    desktop::Point d = screen - m_press_screen;
    desktop::Rect r = m_press_bounds;
    desktop::Rect a = WorkArea();
    // Keeps the upper limit when the two limits cross, which std::clamp does not allow. With a
    // minimum of 200 and a work area 150 wide, the result is 150 for any v; with limits of 100 and
    // 1000, 50 gives 100 and 1200 gives 1000.
    auto clamp = [](int v, int lo, int hi) { return std::max(std::min(lo, hi), std::min(v, hi)); };
    int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    Area k = m_press_area;
    // The size is limited first and the moving side is then derived from the fixed one, so the
    // opposite edge stays still even at a limit. With sides at 100 and 400 and the left edge
    // pulled 30 to the right, the width is 270 and the left side 130, as long as the limits allow
    // it.
    if (k == Area::Left || k == Area::TopLeft || k == Area::BottomLeft)
        left = right - clamp(r.width - d.x, kMinWidth, a.width);
    if (k == Area::Right || k == Area::TopRight || k == Area::BottomRight)
        right = left + clamp(r.width + d.x, kMinWidth, a.width);
    if (k == Area::Top || k == Area::TopLeft || k == Area::TopRight)
        top = bottom - clamp(r.height - d.y, kMinHeight, a.height);
    if (k == Area::Bottom || k == Area::BottomLeft || k == Area::BottomRight)
        bottom = top + clamp(r.height + d.y, kMinHeight, a.height);
    PlaceWindow({ left, top, right - left, bottom - top });
}

// Window states.

TSeWindowState TSeSkinForm::PreviousState() const
{
    // An empty stack means the present state was not entered through Push; going back from it
    // leads to normal.
    return m_previous.empty() ? TSeWindowState::kwsNormal : m_previous.back();
}

// Leaves the current state for another, remembering it (and the place that the normal and rolled
// states had) for restoring. Returns false when the command goes back to a state already on the way.
bool TSeSkinForm::Push(TSeWindowState to)
{
    // Going to a state that is already on the stack returns to it and does not stack it twice.
    // From normal to rolled up to maximised the stack is normal, rolled up; Rollup then finds its
    // state there, and Restore pops it and puts the window at m_rolled_bounds. The caller must
    // stop on false, because Restore has already placed the window.
    if (std::find(m_previous.begin(), m_previous.end(), to) != m_previous.end()) {
        while (m_previous.size() > 1 && m_previous.back() != to) {
            m_previous.pop_back();
        }
        Restore();
        return false;
    }
    // Runs while the window still has the old state's bounds. A maximised place is not kept, since
    // Restore works it out again from the work area.
    if (m_window_state == TSeWindowState::kwsNormal)
        m_normal_bounds = m_form->BoundsRect();
    else if (m_window_state == TSeWindowState::kwsRollup)
        m_rolled_bounds = m_form->BoundsRect();
    m_previous.push_back(m_window_state);
    m_window_state = to;
    return true;
}

void TSeSkinForm::Maximize()
{
    if (!m_form)
        return;
    if (m_window_state == TSeWindowState::kwsMaximized) {
        Restore();
        return;
    }
    // A window that is minimised or in the tray must be restored first; its state on the stack
    // decides how it comes back.
    if (m_window_state == TSeWindowState::kwsMinimized || m_window_state == TSeWindowState::kwsTray)
        return;
    EndTracking();
    if (!Push(TSeWindowState::kwsMaximized))
        return;
    PlaceWindow(WorkArea());
    m_form->Invalidate();
}

void TSeSkinForm::Rollup()
{
    if (!m_form)
        return;
    if (m_window_state == TSeWindowState::kwsRollup) {
        Restore();
        return;
    }
    if (m_window_state == TSeWindowState::kwsMinimized || m_window_state == TSeWindowState::kwsTray)
        return;
    EndTracking();
    desktop::Rect b = m_form->BoundsRect();
    if (!Push(TSeWindowState::kwsRollup))
        return;
    fw::FrameInsets in = Insets();
    // Keeps the place and width and leaves just the frame's top and bottom, 29 + 5 = 34 pixels
    // with the plain insets. The place is stored now so that a later Restore to the rolled-up
    // state can use it.
    m_rolled_bounds = { b.x, b.y, b.width, in.top + in.bottom };
    PlaceWindow(m_rolled_bounds);
    m_form->Invalidate();
}

void TSeSkinForm::Minimize()
{
    if (!m_form || m_form->Modal())
        return;
    if (m_window_state == TSeWindowState::kwsMinimized) {
        Restore();
        return;
    }
    if (m_window_state == TSeWindowState::kwsTray)
        return;
    EndTracking();
    // The state must be Minimized before the window is iconified: the desktop's report then
    // reaches FrameIconified, which finds nothing left to do instead of pushing a second time.
    if (!Push(TSeWindowState::kwsMinimized))
        return;
    MinimizeApplication();
}

void TSeSkinForm::MinimizeToTray()
{
    if (!m_form || m_form->Modal())
        return;
    if (m_window_state == TSeWindowState::kwsTray) {
        Restore();
        return;
    }
    if (m_window_state == TSeWindowState::kwsMinimized)
        return;
    desktop::Desktop& d = fw::Application->Desktop();
    // Without a notification area the window would be lost to the user: minimise instead.
    if (!d.tray_host_present()) {
        Minimize();
        return;
    }
    const gfx::Image& icon = m_form->Icon().empty() ? fw::Application->Icon() : m_form->Icon();
    std::string tip = m_minimize_application ? fw::Application->Title() : m_form->Caption();
    // A window and application without an icon still get a (blank) one: the host needs a picture.
    gfx::Image blank;
    if (icon.empty())
        blank = gfx::Image(kSmallIconSize, kSmallIconSize);
    // The icon is added before the state changes, so a refusal (id 0) can still fall back to
    // Minimize with the stack untouched.
    desktop::TrayIconId id
        = d.add_tray_icon(icon.empty() ? blank.surface() : icon.surface(), tip.substr(0, kTooltipMax));
    if (id == 0) {
        Minimize();
        return;
    }
    EndTracking();
    // Stored before Push so that RemoveTrayIcon can take back both the icon and its registration
    // if the state change does not go through.
    m_tray_icon = id;
    fw::Application->RegisterTray(id, m_tray_target.get());
    if (!Push(TSeWindowState::kwsTray)) {
        RemoveTrayIcon();
        return;
    }
    HideApplication();
}

void TSeSkinForm::Restore()
{
    if (!m_form || m_window_state == TSeWindowState::kwsNormal)
        return;
    EndTracking();
    TSeWindowState from = m_window_state;
    TSeWindowState to = PreviousState();
    if (!m_previous.empty())
        m_previous.pop_back();
    // Set before any window is shown or restored. The report that the window is no longer
    // iconified then finds another state in FrameIconified and does not pop the stack a second
    // time. From normal, maximised, minimised, one call leads to maximised with normal left on the
    // stack, and the next to normal.
    m_window_state = to;
    switch (from) {
    // Minimising and hiding did not change the window's bounds, so these two cases bring the
    // windows back without placing them.
    case TSeWindowState::kwsMinimized:
        RestoreApplication();
        break;
    case TSeWindowState::kwsTray:
        RemoveTrayIcon();
        ShowApplication(false);
        break;
    case TSeWindowState::kwsRollup:
    case TSeWindowState::kwsMaximized: {
        if (to == TSeWindowState::kwsNormal) {
            // Back to the place and size the window had before it left the normal state, even if it
            // was moved while rolled up.
            PlaceWindow(m_normal_bounds);
        } else if (to == TSeWindowState::kwsRollup) {
            PlaceWindow(m_rolled_bounds);
        } else if (to == TSeWindowState::kwsMaximized) {
            // The work area is asked for again, as it may have changed since the window was
            // maximised.
            PlaceWindow(WorkArea());
        }
        break;
    }
    case TSeWindowState::kwsNormal:
        break;
    }
    m_form->Invalidate();
}

// The whole application: every window of the tool that shows goes with this one.

void TSeSkinForm::MinimizeApplication()
{
    desktop::Desktop& d = fw::Application->Desktop();
    // Starts a new list of the windows that go along. Windows already hidden are not put on it, so
    // restoring does not bring up a window that the user had not had open.
    m_taken_along.clear();
    if (m_minimize_application) {
        for (fw::TCustomForm* f : fw::Application->Forms()) {
            if (f != m_form && f->Visible() && f->HandleIfExists()) {
                m_taken_along.push_back(f->HandleIfExists());
                d.iconify(f->HandleIfExists());
            }
        }
    }
    d.iconify(m_form->Handle());
}

void TSeSkinForm::RestoreApplication()
{
    desktop::Desktop& d = fw::Application->Desktop();
    d.restore(m_form->Handle());
    // The member is emptied before the loop, which then walks a list of its own that calls made
    // during the restoring cannot alter.
    std::vector<desktop::WindowId> taken = std::move(m_taken_along);
    m_taken_along.clear();
    for (desktop::WindowId id : taken) {
        // A form may have been destroyed or hidden while the application was minimised; its id is
        // then passed over.
        if (fw::TCustomForm* f = form_of(id); f && f->Visible())
            d.restore(id);
    }
    // Activated last, so that this window gets the focus after the others have come back.
    d.activate(m_form->Handle());
}

void TSeSkinForm::HideApplication()
{
    m_taken_along.clear();
    if (m_minimize_application) {
        // Walks a copy, because hiding a form runs its handlers and these may change the
        // application's list of forms.
        std::vector<fw::TCustomForm*> forms = fw::Application->Forms();
        for (fw::TCustomForm* f : forms) {
            if (f != m_form && f->Visible() && f->HandleIfExists()) {
                m_taken_along.push_back(f->HandleIfExists());
                f->Hide();
            }
        }
    }
    m_form->Hide();
}

// Shows the windows that went to the tray again where they were, or on the taskbar only.
void TSeSkinForm::ShowApplication(bool iconified)
{
    desktop::Desktop& d = fw::Application->Desktop();
    // This window comes first and the ones that went with it follow in the order they were hidden.
    std::vector<desktop::WindowId> ids { m_form->Handle() };
    ids.insert(ids.end(), m_taken_along.begin(), m_taken_along.end());
    m_taken_along.clear();
    for (desktop::WindowId id : ids) {
        fw::TCustomForm* f = form_of(id);
        if (!f || f->Visible())
            continue;
        fw::TPosition position = f->Position();
        // Shown with its usual position a form could be centred anew, so poDesigned stands in for
        // the time of showing and the form's own setting is put back afterwards.
        f->SetPosition(fw::TPosition::poDesigned);
        if (iconified) {
            f->SetVisible(true);
            d.iconify(id);
            // The list is filled again here, because RestoreApplication needs these ids when the
            // now minimised window is restored.
            if (f != m_form)
                m_taken_along.push_back(id);
        } else {
            f->Show();
        }
        f->SetPosition(position);
    }
}

void TSeSkinForm::FrameIconified(bool iconified)
{
    if (!m_form)
        return;
    if (iconified) {
        // These are reports of a change that a command of the frame made itself; the state was set
        // before, so there is nothing to record.
        if (m_window_state == TSeWindowState::kwsMinimized || m_window_state == TSeWindowState::kwsTray)
            return;
        EndTracking();
        if (!Push(TSeWindowState::kwsMinimized))
            return;
        // Minimised from the taskbar entry: the application's other windows go with it.
        if (m_minimize_application && fw::Application->MainForm() == m_form)
            MinimizeApplication();
    } else if (m_window_state == TSeWindowState::kwsMinimized) {
        Restore();
    }
}

// The notification area.

void TSeSkinForm::TrayEvent(const desktop::Event& e)
{
    using Type = desktop::Event::Type;
    // The menu and the double click need the tray state, so an event that arrives after the window
    // has come back does nothing.
    switch (e.type) {
    case Type::TrayDoubleClick:
        if (e.button == desktop::MouseButton::Left && m_window_state == TSeWindowState::kwsTray)
            Restore();
        break;
    case Type::TrayMouseUp:
        if (e.button == desktop::MouseButton::Right && m_window_state == TSeWindowState::kwsTray)
            ShowMenuAt(e.screen_pos);
        break;
    case Type::TrayHostChanged:
        if (!fw::Application->Desktop().tray_host_present())
            TrayHostLost();
        break;
    default:
        break;
    }
}

void TSeSkinForm::ShowMenuAt(desktop::Point screen)
{
    // A tray menu that is not set, or that is no PopupTarget, gives null here and the system menu
    // opens in its place.
    if (auto* menu = dynamic_cast<fw::PopupTarget*>(m_tray_menu))
        menu->Popup(screen.x, screen.y);
    else
        ShowSystemMenu(screen);
}

// The host went away with the icon: the window comes back minimised, with its taskbar entry, so
// that the user can still reach it.
void TSeSkinForm::TrayHostLost()
{
    if (m_window_state != TSeWindowState::kwsTray)
        return;
    RemoveTrayIcon();
    // Set directly, without Push or Restore, so that the stack keeps the state from before the
    // tray: from normal to tray to minimised, Restore still leads to normal. It also comes before
    // the windows are iconified, for the reason given in Minimize.
    m_window_state = TSeWindowState::kwsMinimized;
    ShowApplication(true);
}

void TSeSkinForm::RemoveTrayIcon()
{
    if (!m_tray_icon)
        return;
    // The member is cleared first, so a second or nested call finds no icon. The target is
    // unregistered before the icon is removed, and without an application there is nothing left to
    // tell.
    desktop::TrayIconId id = m_tray_icon;
    m_tray_icon = 0;
    if (fw::Application) {
        fw::Application->UnregisterTray(id);
        fw::Application->Desktop().remove_tray_icon(id);
    }
}

// The system menu.

void TSeSkinForm::ShowSystemMenu(desktop::Point screen)
{
    if (!m_form || !fw::Application)
        return;
    // The menu runs its own loop, so a drag, press or hot button is ended first and the pointer
    // released.
    EndTracking();
    using S = TSeWindowState;
    S state = m_window_state;
    bool modal = m_form->Modal();
    struct Entry {
        std::string caption;
        void (TSeSkinForm::*command)();
    };
    std::vector<Entry> commands;
    // Each entry is offered under the conditions its command checks: a modal form gets no minimise
    // or tray entry, and a window that is not shown gets just Restore besides Close.
    if (state != S::kwsNormal)
        commands.push_back({ "Restore", &TSeSkinForm::Restore });
    bool shown = state != S::kwsMinimized && state != S::kwsTray;
    if (shown && !modal && (m_border_icons & kbiMinimize))
        commands.push_back({ "Minimize", &TSeSkinForm::Minimize });
    if (shown && state != S::kwsMaximized && (m_border_icons & kbiMaximize))
        commands.push_back({ "Maximize", &TSeSkinForm::Maximize });
    if (shown && state != S::kwsRollup && (m_border_icons & kbiRollup))
        commands.push_back({ "Roll Up", &TSeSkinForm::Rollup });
    if (shown && !modal && (m_border_icons & kbiTray))
        commands.push_back({ "Minimize to Tray", &TSeSkinForm::MinimizeToTray });

    std::vector<fw::MenuEntry> entries;
    // The commands go in first, so the index chosen in the menu is also the index in commands.
    // With Minimize and Maximize offered, they are 0 and 1, the separator is 2 and Close is 3;
    // index 2 matches neither branch below.
    for (const Entry& c : commands)
        entries.push_back({ c.caption, true, false });
    fw::MenuEntry separator;
    separator.separator = true;
    entries.push_back(separator);
    fw::MenuEntry close;
    close.caption = "Close\tAlt+F4";
    entries.push_back(close);
    int close_index = static_cast<int>(entries.size()) - 1;

    // The menu's loop dispatches other messages, which may destroy this frame.
    std::weak_ptr<bool> self = m_alive;
    int chosen = fw::TrackMenu(entries, screen, SystemMenuStyle());
    // The flag is tested before any member is used, because the frame may be gone after the loop.
    // A negative result means that nothing was chosen.
    if (!alive(self) || chosen < 0)
        return;
    if (chosen == close_index) {
        // Posted instead of called, so the command runs after the menu has closed. The frame can
        // be destroyed in between as well, so the flag is tested again before this is used.
        fw::Application->PostAfterPaint([this, self] {
            if (alive(self) && m_form)
                m_form->Close();
        });
    } else if (chosen < static_cast<int>(commands.size())) {
        // The method pointer is copied out of the local list, which no longer exists when the
        // posted call runs.
        auto command = commands[static_cast<std::size_t>(chosen)].command;
        fw::Application->PostAfterPaint([this, self, command] {
            if (!alive(self))
                return;
            // Delivered inside another menu's loop, the command still runs with no menu open.
            fw::Application->CancelCapture();
            (this->*command)();
        });
    }
}

fw::MenuStyle TSeSkinForm::SystemMenuStyle() const
{
    return MenuStyleFor(m_skin_engine, m_sys_menu_drop_shadow, m_sys_menu_shadow_width);
}

} // namespace skin
