#pragma once

// TSeSkinForm: the skinned frame of the form it lies on. Once the form is loaded it puts itself in
// place of the form's plain frame (before the window is first shown) and from then on draws the
// caption bar, borders and caption buttons, and runs them:
//   - caption buttons, right to left: close, maximise (restore), minimise, roll-up (roll-down),
//     tray; the left button only, acting on release over the button it was pressed on;
//   - the caption dragged moves the window, its edges snapping to the work area's (SnapToWorkArea);
//     borders and corners resize it in the normal state, never beyond the work area;
//   - a double-click on the caption maximises or restores; a right-click there, a click on the icon
//     and Alt+Space open the system menu; Alt+F4 runs the form's close;
//   - the window states: each command remembers the state it left, and restoring goes back to it
//     (with the place and size of the normal state). Minimising and the tray act on the whole
//     application and are refused while the form is shown modally. The state outlives hiding.
//   - the tray: the window and its taskbar entry go, an icon with the application's title comes;
//     a double-click on it restores, a right-button release opens TrayMenu (else the system menu)
//     at the pointer. Without a tray host the tray command minimises instead, and a host that dies
//     while the window is in the tray leaves it minimised with its taskbar entry, so the window can
//     always be brought back.

#include "platform/desktop/desktop.h"
#include "platform/framework/component.h"
#include "platform/framework/control.h"
#include "platform/framework/controls/menu.h"
#include "platform/framework/controls/menu_window.h"
#include "platform/framework/window_target.h"

#include <memory>
#include <string>
#include <vector>

namespace skin {

class TSeSkinEngine;

enum class TSeWindowState { kwsNormal, kwsMaximized, kwsMinimized, kwsRollup, kwsTray };
enum class TSeBorderStyle { kbsNone, kbsStandard, kbsDialog, kbsToolWindow };
enum TSeBorderIcon : unsigned {
    kbiClose = 1u << 0,
    kbiSystemMenu = 1u << 1,
    kbiMinimize = 1u << 2,
    kbiMaximize = 1u << 3,
    kbiRollup = 1u << 4,
    kbiTray = 1u << 5,
    kbiHelp = 1u << 6,
};
using TSeBorderIcons = unsigned;
enum class TSeAnimation { kaNone, kaRandom, kaFade, kaSlide, kaRect };

class FrameSkin;
struct FrameLookState;

// The proposed window rectangle moved onto the work area's edges that lie closer than distance
// (strictly, on either side of the edge): left before right, top before bottom, at most one shift
// each way; its size never changes.
desktop::Rect SnapToWorkArea(desktop::Rect proposed, desktop::Rect work_area, int distance);

class TSeSkinForm : public fw::TComponent, public fw::FormFrame {
public:
    explicit TSeSkinForm(fw::TComponent* AOwner);
    ~TSeSkinForm() override;

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }

    TSeSkinEngine* SkinEngine() const { return m_skin_engine; }
    void SetSkinEngine(TSeSkinEngine* engine) { m_skin_engine = engine; }
    const std::string& SkinObject() const { return m_skin_object; }
    void SetSkinObject(const std::string& name) { m_skin_object = name; }
    fw::TPopupMenu* TrayMenu() const { return m_tray_menu; }
    void SetTrayMenu(fw::TPopupMenu* menu) { m_tray_menu = menu; }

    TSeBorderStyle BorderStyle() const { return m_border_style; }
    void SetBorderStyle(TSeBorderStyle value) { m_border_style = value; }
    TSeBorderIcons BorderIcons() const { return m_border_icons; }
    void SetBorderIcons(TSeBorderIcons value) { m_border_icons = value; }
    bool CanMove() const { return m_can_move; }
    void SetCanMove(bool value) { m_can_move = value; }
    bool CanResize() const { return m_can_resize; }
    void SetCanResize(bool value) { m_can_resize = value; }
    bool Magnetic() const { return m_magnetic; }
    void SetMagnetic(bool value) { m_magnetic = value; }
    int MagneticValue() const { return m_magnetic_value; }
    void SetMagneticValue(int value) { m_magnetic_value = value; }
    bool DropShadow() const { return m_drop_shadow; }
    void SetDropShadow(bool value) { m_drop_shadow = value; }
    int ShadowWidth() const { return m_shadow_width; }
    void SetShadowWidth(int value) { m_shadow_width = value; }
    bool Blend() const { return m_blend; }
    void SetBlend(bool value) { m_blend = value; }
    int BlendValue() const { return m_blend_value; }
    void SetBlendValue(int value) { m_blend_value = value; }
    TSeAnimation ShowAnimation() const { return m_show_animation; }
    void SetShowAnimation(TSeAnimation value) { m_show_animation = value; }
    int ShowAnimationTime() const { return m_show_animation_time; }
    void SetShowAnimationTime(int value) { m_show_animation_time = value; }
    bool SimpleDrag() const { return m_simple_drag; }
    void SetSimpleDrag(bool value) { m_simple_drag = value; }
    bool StayOnTop() const { return m_stay_on_top; }
    void SetStayOnTop(bool value) { m_stay_on_top = value; }
    TSeWindowState WindowState() const { return m_window_state; }
    void SetWindowState(TSeWindowState value) { m_window_state = value; }
    bool SysMenuBlend() const { return m_sys_menu_blend; }
    void SetSysMenuBlend(bool value) { m_sys_menu_blend = value; }
    int SysMenuBlendValue() const { return m_sys_menu_blend_value; }
    void SetSysMenuBlendValue(int value) { m_sys_menu_blend_value = value; }
    bool SysMenuDropShadow() const { return m_sys_menu_drop_shadow; }
    void SetSysMenuDropShadow(bool value) { m_sys_menu_drop_shadow = value; }
    int SysMenuShadowWidth() const { return m_sys_menu_shadow_width; }
    void SetSysMenuShadowWidth(int value) { m_sys_menu_shadow_width = value; }
    TSeAnimation SysMenuShowAnimation() const { return m_sys_menu_show_animation; }
    void SetSysMenuShowAnimation(TSeAnimation value) { m_sys_menu_show_animation = value; }
    int SysMenuShowAnimationTime() const { return m_sys_menu_show_animation_time; }
    void SetSysMenuShowAnimationTime(int value) { m_sys_menu_show_animation_time = value; }
    bool MinimizeApplication() const { return m_minimize_application; }
    void SetMinimizeApplication(bool value) { m_minimize_application = value; }

    fw::DesignInfo& Design() { return m_design; }

    // The form it frames (its owner), or nullptr.
    fw::TCustomForm* Form() const { return m_form; }
    // The state that restoring goes back to.
    TSeWindowState PreviousState() const;
    // The window commands; each one in its own state restores instead.
    void Minimize();
    void Maximize();
    void Rollup();
    void MinimizeToTray();
    void Restore();
    // Opens the system menu with its top-left corner at a screen point, and returns once it has
    // closed; a chosen command runs after the area the menu covered has been repainted.
    void ShowSystemMenu(desktop::Point screen);
    // The notification-area icon while the window is in the tray, else 0.
    desktop::TrayIconId TrayIcon() const { return m_tray_icon; }

    void Loaded() override;

    // FormFrame
    fw::FrameInsets Insets() const override;
    void PaintFrame(gfx::Canvas&, desktop::Rect window) override;
    bool FrameMouse(const desktop::Event&) override;
    bool FrameHoldsPointer() const override;
    void FrameCancelMode() override;
    void FrameStateChanged() override;
    void FrameIconified(bool iconified) override;
    bool FrameKey(const desktop::Event&) override;
    // The skin's client colour behind the controls; none (the form's Color) without a skin.
    std::optional<gfx::Color> ClientColor() const override;

    // The smallest size a border drag leaves.
    static constexpr int kMinWidth = 160;
    static constexpr int kMinHeight = 60;

private:
    enum class Area {
        None,
        Client,
        Caption,
        Icon,
        Button,
        Left,
        Right,
        Top,
        Bottom,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };
    enum class Command { Close, Maximize, Minimize, Rollup, Tray, Help };
    class TrayTarget;

    const FrameSkin* Skin() const;
    desktop::Size WindowSize() const;
    std::vector<Command> Buttons() const;
    desktop::Rect ButtonRect(int index) const;
    desktop::Rect CaptionRect() const;
    desktop::Rect IconRect() const;
    Area HitTest(desktop::Point window, int* button) const;
    void SetHot(int button);
    void SetPressed(int button, bool inside);
    void InvalidateButton(int button);
    void RunButton(Command);
    void PaintPlain(gfx::Canvas&, desktop::Rect window, const FrameLookState&);
    void UpdateShape();
    void UpdateSmallIcon();
    desktop::Rect WorkArea() const;
    desktop::Rect PrimaryWorkArea() const;
    void EndTracking();
    void DragTo(desktop::Point screen);
    void ResizeTo(desktop::Point screen);
    bool Push(TSeWindowState to);
    void PlaceWindow(desktop::Rect);
    void MinimizeApplication();
    void RestoreApplication();
    void HideApplication();
    void ShowApplication(bool iconified);
    void TrayEvent(const desktop::Event&);
    void RemoveTrayIcon();
    void TrayHostLost();
    void ShowMenuAt(desktop::Point screen);
    fw::MenuStyle SystemMenuStyle() const;

    fw::TCustomForm* m_form = nullptr;
    std::unique_ptr<TrayTarget> m_tray_target;
    desktop::TrayIconId m_tray_icon = 0;
    // The states to go back to, the latest last; each state at most once.
    std::vector<TSeWindowState> m_previous;
    desktop::Rect m_normal_bounds;
    desktop::Rect m_rolled_bounds;
    // Windows of the application that a minimise or the tray took along, restored with this one.
    std::vector<desktop::WindowId> m_taken_along;
    int m_hot = -1;
    int m_pressed = -1;
    bool m_pressed_inside = false;
    Area m_press_area = Area::None;
    bool m_dragging = false;
    bool m_resizing = false;
    desktop::Point m_press_screen;
    desktop::Rect m_press_bounds;
    desktop::Size m_shape_size;
    gfx::Image m_small_icon;
    cairo_surface_t* m_small_icon_of = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    TSeSkinEngine* m_skin_engine = nullptr;
    std::string m_skin_object = "Form";
    fw::TPopupMenu* m_tray_menu = nullptr;
    fw::DesignInfo m_design;
    TSeBorderStyle m_border_style = TSeBorderStyle::kbsStandard;
    TSeBorderIcons m_border_icons
        = kbiClose | kbiSystemMenu | kbiMinimize | kbiMaximize | kbiRollup | kbiTray;
    bool m_can_move = true;
    bool m_can_resize = true;
    bool m_magnetic = true;
    int m_magnetic_value = 20;
    bool m_drop_shadow = false;
    int m_shadow_width = 4;
    bool m_blend = false;
    int m_blend_value = 150;
    TSeAnimation m_show_animation = TSeAnimation::kaNone;
    int m_show_animation_time = 400;
    bool m_simple_drag = false;
    bool m_stay_on_top = false;
    TSeWindowState m_window_state = TSeWindowState::kwsNormal;
    bool m_sys_menu_blend = false;
    int m_sys_menu_blend_value = 150;
    bool m_sys_menu_drop_shadow = false;
    int m_sys_menu_shadow_width = 4;
    TSeAnimation m_sys_menu_show_animation = TSeAnimation::kaNone;
    int m_sys_menu_show_animation_time = 300;
    bool m_minimize_application = true;
};

} // namespace skin
