#include "platform/framework/reader/form_reader.h"

#include "platform/framework/control.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/properties.h"
#include "platform/framework/reader/resources.h"

#include <string>
#include <vector>

namespace fw {

namespace {

struct Fixup {
    std::string name;
    std::function<void(TComponent*)> link;
    int line;
    std::string component;
    std::string property;
};

class Binder final : public ReadContext {
public:
    explicit Binder(TComponent& root)
        : m_root(root)
    {
    }

    void read(const FormObject& tree)
    {
        try {
            read_root(tree);
            resolve_fixups();
            m_root.Loaded();
            for (TComponent* c : m_created)
                c->Loaded();
        } catch (...) {
            undo();
            throw;
        }
    }

    TNotifyEvent method(std::string_view name) override
    {
        TNotifyEvent handler = m_root.MethodAddress(name);
        if (!handler)
            throw EReadError("Handler " + std::string(name) + " not found");
        return handler;
    }

    void reference(std::string_view name, std::function<void(TComponent*)> link) override
    {
        m_fixups.push_back({ std::string(name), std::move(link), m_line, m_component, m_property });
    }

private:
    void read_root(const FormObject& tree)
    {
        m_line = tree.line;
        m_component = tree.name;
        m_property.clear();
        if (!SameText(tree.class_name, m_root.ClassType().name))
            ThrowReadError(tree.line, tree.name, {},
                "The form is a " + tree.class_name + ", not a " + std::string(m_root.ClassType().name));
        m_root.SetLoading(true);
        guarded([&] { m_root.SetName(tree.name); });
        apply_properties(m_root, tree);
        for (const FormObject& child : tree.children)
            read_child(child, m_root);
    }

    void read_child(const FormObject& object, TComponent& parent)
    {
        m_line = object.line;
        m_component = object.name;
        m_property.clear();
        const ClassInfo* info = FindClass(object.class_name);
        if (!info) {
            throw EClassNotFound(
                ReadErrorMessage(object.line, object.name, {}, "Class " + object.class_name + " not found"));
        }
        if (!info->create)
            ThrowReadError(
                object.line, object.name, {}, "Class " + object.class_name + " cannot be created by a form");
        TComponent** field = m_root.FieldAddress(object.name);
        if (field) {
            auto* typed = dynamic_cast<const PublishedFields*>(&m_root);
            const ClassInfo* field_class = typed ? typed->FieldClass(object.name) : nullptr;
            if (field_class && !info->inherits_from(*field_class))
                ThrowReadError(object.line, object.name, {},
                    "Field " + object.name + " is a " + std::string(field_class->name) + ", not a "
                        + object.class_name);
            if (*field)
                ThrowReadError(
                    object.line, object.name, {}, "A component named " + object.name + " already exists");
        }
        TComponent* component = nullptr;
        guarded([&] { component = info->create(&m_root); });
        m_created.push_back(component);
        component->SetLoading(true);
        guarded([&] { component->SetName(object.name); });
        if (field) {
            *field = component;
            m_fields.push_back(field);
        }
        guarded([&] { component->SetParentComponent(&parent); });
        apply_properties(*component, object);
        for (const FormObject& child : object.children)
            read_child(child, *component);
    }

    void apply_properties(TComponent& component, const FormObject& object)
    {
        const ClassInfo& info = component.ClassType();
        for (const FormProperty& p : object.properties) {
            m_line = p.line;
            m_component = object.name;
            m_property = p.name;
            const PropertyInfo* property = info.find_property(p.name);
            if (!property)
                ThrowReadError(p.line, object.name, p.name, "Property " + p.name + " does not exist");
            guarded([&] { property->set(component, p.value, *this); });
        }
        m_property.clear();
    }

    void resolve_fixups()
    {
        for (Fixup& f : m_fixups) {
            m_line = f.line;
            m_component = f.component;
            m_property = f.property;
            TComponent* target = SameText(f.name, m_root.Name()) ? &m_root : m_root.FindComponent(f.name);
            if (!target)
                ThrowReadError(f.line, f.component, f.property, "Component " + f.name + " not found");
            guarded([&] { f.link(target); });
        }
        m_fixups.clear();
    }

    // Runs a step of the read and gives what it raises the place where it happened.
    template <class F> void guarded(F&& step)
    {
        try {
            step();
        } catch (const sys::Exception& e) {
            ThrowReadError(m_line, m_component, m_property, e.Message());
        }
    }

    void undo()
    {
        m_fixups.clear();
        for (TComponent** field : m_fields)
            *field = nullptr;
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            delete *it;
        m_created.clear();
        m_root.SetLoading(false);
    }

    TComponent& m_root;
    std::vector<TComponent*> m_created; // in load order
    std::vector<TComponent**> m_fields;
    std::vector<Fixup> m_fixups;
    int m_line = 0;
    std::string m_component;
    std::string m_property;
};

} // namespace

void ReadForm(TComponent& root, const FormObject& tree)
{
    Binder(root).read(tree);
}

void ReadForm(TComponent& root, std::string_view text)
{
    ReadForm(root, ParseForm(text));
}

void LoadFormResource(TComponent& root, std::string_view class_name)
{
    auto data = RequireResource(class_name);
    ReadForm(root, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void InstallFormReader()
{
    SetFormResourceLoader(&LoadFormResource);
}

} // namespace fw
