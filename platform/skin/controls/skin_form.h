#pragma once

// TSeSkinForm: the skinned frame of the form it lies on: its settings as the form stores them.
// Drawing the frame and running its caption buttons belong to the frame itself.

#include "platform/framework/component.h"
#include "platform/framework/controls/menu.h"

#include <string>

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

class TSeSkinForm : public fw::TComponent {
public:
    explicit TSeSkinForm(fw::TComponent* AOwner);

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
