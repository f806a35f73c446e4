#pragma once

// A form's published component field: filled by the form reader with the component of the field's
// name, read as the field's class. The reader checks the class before it stores the component
// (PublishedFields), so the cast here always holds.

#include "platform/framework/component.h"
#include "platform/framework/properties.h"

#include <span>
#include <string_view>

namespace fw {

template <class T> class Published {
public:
    T* get() const { return static_cast<T*>(m_component); }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
    // Where the reader stores the component.
    TComponent** address() { return &m_component; }

private:
    TComponent* m_component = nullptr;
};

// One row of a form's table of published fields.
template <class Form> struct PublishedField {
    std::string_view name;
    const ClassInfo& (*field_class)();
    TComponent** (*address)(Form&);
};

// The row of that name (compared without regard to case), or nullptr.
template <class Form>
const PublishedField<Form>* FindPublishedField(
    std::span<const PublishedField<Form>> table, std::string_view name)
{
    for (const PublishedField<Form>& field : table) {
        if (SameText(field.name, name))
            return &field;
    }
    return nullptr;
}

// A form's published handler bound to the form, as MethodAddress gives it; comparable, so that one
// can tell which handler an event names.
template <class Form> struct BoundMethod {
    Form* form;
    void (Form::*handler)(TObject*);
    void operator()(TObject* Sender) const { (form->*handler)(Sender); }
};

} // namespace fw
