/*
 * Builds a popup menu from a tree of items, shows it and delivers the chosen command. Two property
 * tables let a form reader fill items and menus, and SetParentComponent hangs each item that is
 * read below its menu's root or below another item. The tree links are plain pointers that own
 * nothing, so adding, removing and destroying must keep both ends in step. Popup flattens the
 * visible top-level items into entries, runs the menu until it closes, and posts the click, which
 * looks the item up again before calling it.
 */
#include "platform/skin/controls/skin_menu.h"

#include "platform/framework/application.h"
#include "platform/framework/exceptions.h"
#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_paint.h"
#include "platform/skin/controls/skin_properties.h"

#include <algorithm>
#include <array>

namespace skin {

namespace {

// ReadEnum's result is cast straight to TSeMenuAnimation, so these names must keep the order of
// that enumeration.
constexpr std::array<std::string_view, 5> kAnimations { "kaNone", "kaRandom", "kaFade", "kaSlide", "kaRect" };

TSeCustomItem& item(fw::TComponent& c)
{
    return static_cast<TSeCustomItem&>(c);
}
TSeCustomPopupMenu& menu(fw::TComponent& c)
{
    return static_cast<TSeCustomPopupMenu&>(c);
}

const fw::PropertyInfo kItemProperties[] = {
    { "Caption",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            item(c).SetCaption(fw::ReadString(v));
        } },
    { "Enabled",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            item(c).SetEnabled(fw::ReadBool(v));
        } },
    { "Visible",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            item(c).SetVisible(fw::ReadBool(v));
        } },
    { "Checked",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            item(c).SetChecked(fw::ReadBool(v));
        } },
    { "PopupBlend",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            item(c).SetPopupBlend(fw::ReadBool(v));
        } },
    { "PopupBlendValue",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            item(c).SetPopupBlendValue(read_range(v, 0, 255));
        } },
    { "OnClick",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext& ctx) {
            item(c).OnClick = ctx.method(fw::ReadIdent(v));
        } },
};

const fw::PropertyInfo kMenuProperties[] = {
    { "SkinEngine",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext& ctx) {
            TSeCustomPopupMenu* self = &menu(c);
            link_reference<TSeSkinEngine>(v, ctx, [self](TSeSkinEngine* e) { self->SetSkinEngine(e); });
        } },
    { "DropShadow",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            menu(c).SetDropShadow(fw::ReadBool(v));
        } },
    { "ShadowWidth",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            menu(c).SetShadowWidth(read_range(v, 0, 100));
        } },
    { "ShowAnimation",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            menu(c).SetShowAnimation(static_cast<TSeMenuAnimation>(fw::ReadEnum(v, kAnimations)));
        } },
    { "ShowAnimationTime",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            menu(c).SetShowAnimationTime(read_range(v, 0, 60000));
        } },
    { "PopupBlend",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            menu(c).SetPopupBlend(fw::ReadBool(v));
        } },
    { "PopupBlendValue",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            // Popup hands this value to every top-level item's SetPopupBlendValue, which refuses
            // anything outside 0 to 255, so the range here has to stay the same.
            menu(c).SetPopupBlendValue(read_range(v, 0, 255));
        } },
};

} // namespace

const fw::ClassInfo& TSeCustomItem::StaticClass()
{
    static const fw::ClassInfo info { "TSeCustomItem", &fw::TComponent::StaticClass(),
        [](fw::TComponent* owner) -> fw::TComponent* { return new TSeCustomItem(owner); }, kItemProperties };
    return info;
}

const fw::ClassInfo& TSeSkinItem::StaticClass()
{
    static const fw::ClassInfo info { "TSeSkinItem", &TSeCustomItem::StaticClass(),
        [](fw::TComponent* owner) -> fw::TComponent* { return new TSeSkinItem(owner); }, {} };
    return info;
}

const fw::ClassInfo& TSeCustomPopupMenu::StaticClass()
{
    static const fw::ClassInfo info { "TSeCustomPopupMenu", &fw::TPopupMenu::StaticClass(),
        [](fw::TComponent* owner) -> fw::TComponent* { return new TSeCustomPopupMenu(owner); },
        kMenuProperties };
    return info;
}

const fw::ClassInfo& TSeSkinPopupMenu::StaticClass()
{
    static const fw::ClassInfo info { "TSeSkinPopupMenu", &TSeCustomPopupMenu::StaticClass(),
        [](fw::TComponent* owner) -> fw::TComponent* { return new TSeSkinPopupMenu(owner); }, {} };
    return info;
}

TSeCustomItem::TSeCustomItem(fw::TComponent* AOwner)
    : fw::TComponent(AOwner)
{
}

TSeCustomItem::~TSeCustomItem()
{
    // The items belong to their own owners and are only unlinked here. A parent pointer left
    // behind would make a child's destructor call Remove on a destroyed item.
    for (TSeCustomItem* child : m_items)
        child->m_parent = nullptr;
    if (m_parent)
        m_parent->Remove(this);
}

void TSeCustomItem::SetPopupBlendValue(int value)
{
    if (value < 0 || value > 255)
        fw::InvalidPropertyValue();
    m_popup_blend_value = value;
}

// Makes the child the last item of this one, taking it from its former parent; a child already
// here moves to the end. The child must not be null.
void TSeCustomItem::Add(TSeCustomItem* child)
{
    // Walks from this item up to its root. If A holds B, then B.Add(A) meets A on the second step
    // and is refused before either list has changed.
    for (TSeCustomItem* p = this; p; p = p->m_parent) {
        if (p == child)
            throw fw::EInvalidOperation("A menu item cannot contain itself");
    }
    if (child->m_parent)
        child->m_parent->Remove(child);
    m_items.push_back(child);
    child->m_parent = this;
}

void TSeCustomItem::Remove(TSeCustomItem* child)
{
    auto it = std::find(m_items.begin(), m_items.end(), child);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    child->m_parent = nullptr;
}

void TSeCustomItem::SetParentComponent(fw::TComponent* parent)
{
    // A menu is not an item itself, so what lies directly in it goes below its root item.
    if (auto* popup = dynamic_cast<TSeCustomPopupMenu*>(parent))
        popup->Items().Add(this);
    else if (auto* owner_item = dynamic_cast<TSeCustomItem*>(parent))
        owner_item->Add(this);
    else
        throw fw::EInvalidOperation("A menu item must lie in a menu or another item");
}

void TSeCustomItem::Click()
{
    if (m_enabled && OnClick)
        OnClick(this);
}

TSeSkinItem::TSeSkinItem(fw::TComponent* AOwner)
    : TSeCustomItem(AOwner)
{
}

TSeCustomPopupMenu::TSeCustomPopupMenu(fw::TComponent* AOwner)
    : fw::TPopupMenu(AOwner)
    , m_root(std::make_unique<TSeCustomItem>(nullptr))
{
}

// Members go in reverse order of declaration: the root unlinks its items first, then m_alive
// expires and silences a click still waiting to be delivered.
TSeCustomPopupMenu::~TSeCustomPopupMenu() = default;

void TSeCustomPopupMenu::Popup(int X, int Y)
{
    // Runs before the items are read, so the handler can still change captions, visibility or the
    // items themselves.
    if (OnPopup)
        OnPopup(this);
    std::vector<fw::MenuEntry> entries;
    // Runs parallel to entries, since hidden items shift the numbering: with Open, a hidden Save
    // and Exit, choice 1 means Exit, which is item 2 of the root.
    std::vector<TSeCustomItem*> shown;
    for (int i = 0; i < m_root->Count(); ++i) {
        TSeCustomItem* item = m_root->Items(i);
        item->SetPopupBlend(m_popup_blend);
        item->SetPopupBlendValue(m_popup_blend_value);
        if (!item->Visible())
            continue;
        entries.push_back({ item->Caption(), item->Enabled(), item->Caption() == "-" });
        shown.push_back(item);
    }
    int chosen = fw::TrackMenu(entries, { X, Y }, MenuStyleFor(m_skin_engine, m_drop_shadow, m_shadow_width));
    if (chosen < 0 || !fw::Application)
        return;
    TSeCustomItem* item = shown[static_cast<std::size_t>(chosen)];
    std::weak_ptr<bool> alive = m_alive;
    // The item may be gone by the time the call is delivered: it then has left the menu.
    fw::Application->PostAfterPaint([this, alive, item] {
        // The menu itself may have been destroyed meanwhile, so this test comes before any use of
        // its members.
        if (alive.expired())
            return;
        // Compares addresses only, so an item that has been destroyed is never dereferenced.
        for (int i = 0; i < m_root->Count(); ++i) {
            if (m_root->Items(i) == item) {
                // Delivered inside another menu's loop, the command still starts with no menu open
                // and no capture held.
                if (fw::Application)
                    fw::Application->CancelCapture();
                item->Click();
                // The handler may have changed the list or destroyed the menu, so the loop must
                // not go on.
                return;
            }
        }
    });
}

fw::MenuStyle MenuStyleFor(const TSeSkinEngine* engine, bool drop_shadow, int shadow_width)
{
    fw::MenuStyle style;
    // A width of 0 stands for no shadow, and a negative width counts as 0. Without a skin the
    // style keeps its default metrics and painter.
    style.shadow_width = drop_shadow ? std::max(0, shadow_width) : 0;
    apply_menu_skin(engine, style);
    return style;
}

TSeSkinPopupMenu::TSeSkinPopupMenu(fw::TComponent* AOwner)
    : TSeCustomPopupMenu(AOwner)
{
}

} // namespace skin
