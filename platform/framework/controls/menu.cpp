/*
 * Registers the menu base classes and their form properties. The tables turn form values into
 * calls or assignments on the menu, and each ClassInfo names its parent's, which links TPopupMenu
 * to the Left and Top entries of TMenu.
 */
#include "platform/framework/controls/menu.h"

#include "platform/framework/properties.h"

#include <array>

namespace fw {

namespace {

// Name number i must stand for bit i of TMenuAnimations, since the set is stored as read:
// maTopToBottom with maNone is 4 + 16 = 20.
constexpr std::array<std::string_view, 5> kMenuAnimations { "maLeftToRight", "maRightToLeft", "maTopToBottom",
    "maBottomToTop", "maNone" };

TMenu& menu(TComponent& c)
{
    return static_cast<TMenu&>(c);
}
TPopupMenu& popup(TComponent& c)
{
    return static_cast<TPopupMenu&>(c);
}

const PropertyInfo kMenuProperties[] = {
    { "Left", [](TComponent& c, const FormValue& v, ReadContext&) { menu(c).Design().left = ReadInt(v); } },
    { "Top", [](TComponent& c, const FormValue& v, ReadContext&) { menu(c).Design().top = ReadInt(v); } },
};

const PropertyInfo kPopupMenuProperties[] = {
    { "AutoPopup",
        [](TComponent& c, const FormValue& v, ReadContext&) { popup(c).SetAutoPopup(ReadBool(v)); } },
    { "MenuAnimation",
        [](TComponent& c, const FormValue& v, ReadContext&) {
            popup(c).SetMenuAnimation(ReadSet(v, kMenuAnimations));
        } },
    { "OnPopup",
        [](TComponent& c, const FormValue& v, ReadContext& ctx) {
            popup(c).OnPopup = ctx.method(ReadIdent(v));
        } },
};

} // namespace

const ClassInfo& TMenu::StaticClass()
{
    // A null creator: this class description offers no way to make a plain TMenu, while TPopupMenu
    // supplies a function for it.
    static const ClassInfo info { "TMenu", &TComponent::StaticClass(), nullptr, kMenuProperties };
    return info;
}

const ClassInfo& TPopupMenu::StaticClass()
{
    static const ClassInfo info { "TPopupMenu", &TMenu::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TPopupMenu(owner); }, kPopupMenuProperties };
    return info;
}

TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TMenu(AOwner)
{
}

} // namespace fw
