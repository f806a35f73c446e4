#pragma once

// The skinned popup menu and its items. TSeCustomPopupMenu is a TPopupMenu, so it fits wherever a
// popup menu is asked for (a form's PopupMenu, a frame's TrayMenu). Its items hang below a root item
// that the menu owns; each item is a component of the form, read nested in the menu (or in another
// item for a submenu) and kept in the stored order. Showing the menu belongs to the menu itself.
//
// An item or menu that is destroyed first unlinks itself: an item leaves its parent's list, and a
// parent forgets its items.
//
// Popup(X, Y) shows the visible items in a menu window of their own (fw::TrackMenu) and returns once
// the menu has closed. A choice does not call the item's OnClick from inside the menu: it is posted
// to run after the menu window has gone and the windows it covered have repainted, so the command
// starts with no grab or capture held (a menu that opened meanwhile is closed first). Only the
// menu's own settings count while it is open: it copies its blend settings onto its items each time
// it opens. The menu is always opaque and shown at once: the blend and show-effect settings are
// kept, not drawn.

#include "platform/framework/control.h"
#include "platform/framework/controls/menu.h"
#include "platform/framework/controls/menu_window.h"

#include <memory>
#include <string>
#include <vector>

namespace skin {

class TSeSkinEngine;
class TSeCustomPopupMenu;

class TSeCustomItem : public fw::TComponent {
public:
    explicit TSeCustomItem(fw::TComponent* AOwner);
    ~TSeCustomItem() override;

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption) { m_caption = caption; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool PopupBlend() const { return m_popup_blend; }
    void SetPopupBlend(bool blend) { m_popup_blend = blend; }
    int PopupBlendValue() const { return m_popup_blend_value; }
    void SetPopupBlendValue(int value); // 0 to 255

    int Count() const { return static_cast<int>(m_items.size()); }
    TSeCustomItem* Items(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    TSeCustomItem* Parent() const { return m_parent; }
    void Add(TSeCustomItem*);
    void Remove(TSeCustomItem*);

    // Read from a form inside a menu or an item: becomes its last item.
    void SetParentComponent(fw::TComponent*) override;

    fw::TNotifyEvent OnClick;
    void Click();

private:
    std::string m_caption;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_checked = false;
    bool m_popup_blend = false;
    int m_popup_blend_value = 150;
    TSeCustomItem* m_parent = nullptr;
    std::vector<TSeCustomItem*> m_items;
};

class TSeSkinItem : public TSeCustomItem {
public:
    explicit TSeSkinItem(fw::TComponent* AOwner);

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }
};

enum class TSeMenuAnimation { kaNone, kaRandom, kaFade, kaSlide, kaRect };

class TSeCustomPopupMenu : public fw::TPopupMenu, public fw::PopupTarget {
public:
    explicit TSeCustomPopupMenu(fw::TComponent* AOwner);
    ~TSeCustomPopupMenu() override;

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }

    // The root item, whose items are the menu's.
    TSeCustomItem& Items() { return *m_root; }
    const TSeCustomItem& Items() const { return *m_root; }

    TSeSkinEngine* SkinEngine() const { return m_skin_engine; }
    void SetSkinEngine(TSeSkinEngine* engine) { m_skin_engine = engine; }
    bool DropShadow() const { return m_drop_shadow; }
    void SetDropShadow(bool shadow) { m_drop_shadow = shadow; }
    int ShadowWidth() const { return m_shadow_width; }
    void SetShadowWidth(int width) { m_shadow_width = width; }
    TSeMenuAnimation ShowAnimation() const { return m_show_animation; }
    void SetShowAnimation(TSeMenuAnimation animation) { m_show_animation = animation; }
    int ShowAnimationTime() const { return m_show_animation_time; }
    void SetShowAnimationTime(int ms) { m_show_animation_time = ms; }
    bool PopupBlend() const { return m_popup_blend; }
    void SetPopupBlend(bool blend) { m_popup_blend = blend; }
    int PopupBlendValue() const { return m_popup_blend_value; }
    void SetPopupBlendValue(int value) { m_popup_blend_value = value; }

    // Shows the menu with its top-left corner at a screen point (moved to stay on the screen), lets
    // the user choose, and returns when it has closed; the chosen item's Click is posted.
    void Popup(int X, int Y) override;

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<TSeCustomItem> m_root;
    TSeSkinEngine* m_skin_engine = nullptr;
    bool m_drop_shadow = false;
    int m_shadow_width = 4;
    TSeMenuAnimation m_show_animation = TSeMenuAnimation::kaNone;
    int m_show_animation_time = 300;
    bool m_popup_blend = false;
    int m_popup_blend_value = 150;
};

class TSeSkinPopupMenu : public TSeCustomPopupMenu {
public:
    explicit TSeSkinPopupMenu(fw::TComponent* AOwner);

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }
};

// How a menu of the skin looks: its metrics and painter (the plain look while the engine holds no
// skin) and its drop shadow. The frame's system menu is drawn the same way.
fw::MenuStyle MenuStyleFor(const TSeSkinEngine*, bool drop_shadow, int shadow_width);

} // namespace skin
