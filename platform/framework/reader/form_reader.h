#pragma once

// Reads a form definition into a form: the form's own properties are set on it, each nested object
// is created by its class's name with the form as its owner, named, stored into the form's field of
// that name, given its parent, and has its properties applied in the stored order through their
// setters (so one setter's side effects on the next happen as stored). References to components
// are linked by name once the whole form is read, events are bound to the form's published
// handlers by name, and every component, the form first, is then told it has been loaded.
//
// Failure: anything the form names that does not exist (class, property, handler, component), a
// value of the wrong kind, or a syntax error raises EReadError (EClassNotFound for a class) with
// the line, the component and the property; every component created by the read is freed and the
// form's fields are cleared again before it propagates.

#include "platform/framework/component.h"
#include "platform/framework/reader/form_parser.h"

#include <string_view>

namespace fw {

// A form whose published fields have declared classes: a component is stored into a field only
// when its class is the field's or derives from it.
class PublishedFields {
public:
    virtual const ClassInfo* FieldClass(std::string_view name) const = 0;

protected:
    ~PublishedFields() = default;
};

void ReadForm(TComponent& root, const FormObject& tree);
void ReadForm(TComponent& root, std::string_view text);

// The loader that forms read their definitions through: the resource named by the class name.
void LoadFormResource(TComponent& root, std::string_view class_name);
// Sets LoadFormResource as the framework's form resource loader.
void InstallFormReader();

} // namespace fw
