#include "platform/skin/controls/skin_form.h"

#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_properties.h"

#include <array>

namespace skin {

namespace {

constexpr std::array<std::string_view, 4> kBorderStyles { "kbsNone", "kbsStandard", "kbsDialog",
    "kbsToolWindow" };
constexpr std::array<std::string_view, 7> kBorderIcons { "kbiClose", "kbiSystemMenu", "kbiMinimize",
    "kbiMaximize", "kbiRollup", "kbiTray", "kbiHelp" };
constexpr std::array<std::string_view, 5> kAnimations { "kaNone", "kaRandom", "kaFade", "kaSlide", "kaRect" };
constexpr std::array<std::string_view, 5> kWindowStates { "kwsNormal", "kwsMaximized", "kwsMinimized",
    "kwsRollup", "kwsTray" };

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

TSeSkinForm::TSeSkinForm(fw::TComponent* AOwner)
    : fw::TComponent(AOwner)
{
}

} // namespace skin
