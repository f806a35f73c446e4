/*
 * Implements the class registry, the owner tree and the count of live components. The registry and
 * the count are shared by the whole process. A component created with an owner is appended to the
 * owner's list, and its destructor frees what it owns before it unlinks itself from that owner.
 * DestroyComponents relies on this unlinking: its loop ends only because each deleted component
 * takes itself off the list.
 */
#include "platform/framework/component.h"

#include "platform/framework/exceptions.h"

#include <algorithm>
#include <map>

namespace fw {

namespace {

std::map<std::string, const ClassInfo*, std::less<>>& registry()
{
    // Built at the first call, so a class may register from a static initialiser whatever the
    // order of initialisation.
    static std::map<std::string, const ClassInfo*, std::less<>> classes;
    return classes;
}

long g_live_components = 0;

} // namespace

const PropertyInfo* ClassInfo::find_property(std::string_view property) const
{
    for (const ClassInfo* info = this; info; info = info->parent) {
        for (const PropertyInfo& p : info->properties) {
            if (p.name == property)
                return &p;
        }
    }
    return nullptr;
}

bool ClassInfo::inherits_from(const ClassInfo& base) const
{
    for (const ClassInfo* info = this; info; info = info->parent) {
        // Compares addresses, not names, so a class needs one single ClassInfo object. A class
        // counts as inheriting from itself.
        if (info == &base)
            return true;
    }
    return false;
}

void RegisterClass(const ClassInfo& info)
{
    // Only the address of info is kept, so the object must outlive later lookups.
    registry().try_emplace(std::string(info.name), &info);
}

const ClassInfo* FindClass(std::string_view name)
{
    auto& classes = registry();
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second;
}

TComponent::TComponent(TComponent* AOwner)
{
    ++g_live_components;
    if (AOwner)
        AOwner->Insert(this);
}

TComponent::~TComponent()
{
    m_state |= kDestroying;
    DestroyComponents();
    if (m_owner)
        m_owner->Remove(this);
    --g_live_components;
}

long TComponent::LiveCount() { return g_live_components; }

const ClassInfo& TComponent::StaticClass()
{
    static const ClassInfo info { "TComponent", nullptr, nullptr, {} };
    return info;
}

void TComponent::SetName(const std::string& name)
{
    if (name == m_name)
        return;
    if (!name.empty() && m_owner) {
        TComponent* other = m_owner->FindComponent(name);
        // The search ignores case, so renaming "edit1" to "Edit1" finds the component itself,
        // which is allowed. Empty names may repeat, and without an owner nothing is checked.
        if (other && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    m_name = name;
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    // Component names compare without regard to ASCII case, as the form format does.
    auto same = [name](const std::string& other) {
        return std::equal(name.begin(), name.end(), other.begin(), other.end(), [](char a, char b) {
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            return lower(a) == lower(b);
        });
    };
    for (TComponent* c : m_components) {
        if (same(c->m_name))
            return c;
    }
    return nullptr;
}

void TComponent::SetLoading(bool loading)
{
    if (loading)
        m_state |= kLoading;
    else
        m_state &= ~kLoading;
}

void TComponent::DestroyComponents()
{
    // The last created first; each removes itself from the list as it goes.
    while (!m_components.empty())
        delete m_components.back();
}

void TComponent::Insert(TComponent* component)
{
    m_components.push_back(component);
    component->m_owner = this;
}

void TComponent::Remove(TComponent* component)
{
    auto it = std::find(m_components.begin(), m_components.end(), component);
    if (it != m_components.end())
        m_components.erase(it);
    component->m_owner = nullptr;
}

} // namespace fw
