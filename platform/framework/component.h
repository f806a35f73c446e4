#pragma once

// TObject and TComponent, and what the form reader needs of every component class: a registry of
// classes by name, each with the properties that a form may store and the setter of each.
//
// Ownership: a component owns the components created with it as their owner and frees them when
// it is freed, the last created first. Names are unique among an owner's components.
//
// Reading: the reader creates a component through its class's factory with the form as its owner,
// names it, gives it its parent component (the object it is nested in), applies each stored
// property in the stored order through PropertyInfo::set, links references once the whole form is
// read, then calls Loaded() on each component in load order. While reading, kLoading is set in
// ComponentState.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TObject;
class TComponent;

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

// A value as a form stores it.
struct FormValue {
    enum class Kind { Integer, Float, String, Identifier, Set, Binary, True, False };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;              // String (bytes as stored, #nn decoded), Identifier
    std::vector<std::string> set;  // Set: its identifiers
    std::vector<std::uint8_t> bytes; // Binary
    int line = 0;                  // where it stands in the form text
};

// Resolves what a property's value names: the form's published handlers, and references to other
// components, which are linked once the whole form is read.
class ReadContext {
public:
    // The handler published under this name; throws when there is none.
    virtual TNotifyEvent method(std::string_view name) = 0;
    // Calls link with the component of that name once the form is read; throws then if none.
    virtual void reference(std::string_view name, std::function<void(TComponent*)> link) = 0;

protected:
    ~ReadContext() = default;
};

struct PropertyInfo {
    std::string_view name; // as stored, dotted for nested ones: "Font.Name", "Glyph.Data"
    // Applies the value through the property's own setter; throws (any sys::Exception) when the
    // value is of the wrong kind or out of range.
    void (*set)(TComponent&, const FormValue&, ReadContext&);
};

struct ClassInfo {
    std::string_view name;    // "TLabel"
    const ClassInfo* parent;  // its base class's info, nullptr for TComponent
    // Creates an instance owned by owner; nullptr for classes that a form cannot create (forms).
    TComponent* (*create)(TComponent* owner);
    std::span<const PropertyInfo> properties; // its own, not its bases'

    const PropertyInfo* find_property(std::string_view name) const; // searches the bases too
    bool inherits_from(const ClassInfo&) const;
};

// The classes a form may name. Registering a name twice keeps the first.
void RegisterClass(const ClassInfo&);
const ClassInfo* FindClass(std::string_view name);

enum ComponentStateBit : unsigned {
    kLoading = 1u << 0,
    kDestroying = 1u << 1,
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override; // frees the owned components, the last created first

    static const ClassInfo& StaticClass();
    virtual const ClassInfo& ClassType() const { return StaticClass(); }

    TComponent* Owner() const { return m_owner; }
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name); // throws when an owned sibling has the name
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const { return m_components.at(static_cast<std::size_t>(index)); }
    TComponent* FindComponent(std::string_view name) const;
    unsigned ComponentState() const { return m_state; }

    // The object the component is nested in when read from a form: a control takes it as its
    // parent, a menu item as its menu; components that have none ignore it.
    virtual void SetParentComponent(TComponent*) { }
    // After the whole form is read and its references are linked.
    virtual void Loaded() { m_state &= ~kLoading; }

    // The form that is read: the field a component of this name is stored in (nullptr when the
    // class declares none) and the handlers it publishes (empty when none by that name).
    virtual TComponent** FieldAddress(std::string_view) { return nullptr; }
    virtual TNotifyEvent MethodAddress(std::string_view) { return {}; }

    void SetLoading(bool loading);
    // Frees every owned component now, the last created first.
    void DestroyComponents();

    // How many components exist now, in the whole process (leak checks).
    static long LiveCount();

private:
    void Insert(TComponent*);
    void Remove(TComponent*);

    TComponent* m_owner = nullptr;
    std::string m_name;
    std::vector<TComponent*> m_components;
    unsigned m_state = 0;
};

} // namespace fw
