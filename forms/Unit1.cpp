/*
 * Links the about box to its form definition by name. One table pairs each component name with its
 * class and with a function that finds the matching field in a given form; both lookups search it,
 * so they cannot disagree about which names exist. The constructor makes sure the units are
 * initialized, then reads the definition.
 */
#include "forms/Unit1.h"

#include "forms/embedded.h"

// Null until assigned; it must point to a live form before the main window's About1Click calls
// ShowModal on it.
TAboutBox* AboutBox = nullptr;

namespace {

using Field = fw::PublishedField<TAboutBox>;

// The functions take the form as an argument, so the one table serves every instance.
const Field kFields[] = {
    { "Panel1", &fw::TPanel::StaticClass, [](TAboutBox& f) { return f.Panel1.address(); } },
    { "ProgramIcon", &fw::TImage::StaticClass, [](TAboutBox& f) { return f.ProgramIcon.address(); } },
    { "ProductName", &fw::TLabel::StaticClass, [](TAboutBox& f) { return f.ProductName.address(); } },
    { "Comments", &fw::TLabel::StaticClass, [](TAboutBox& f) { return f.Comments.address(); } },
    { "SeSkinEngine1", &skin::TSeSkinEngine::StaticClass,
        [](TAboutBox& f) { return f.SeSkinEngine1.address(); } },
    { "SeSkinForm1", &skin::TSeSkinForm::StaticClass, [](TAboutBox& f) { return f.SeSkinForm1.address(); } },
    { "OKButton", &skin::TSeSkinButton::StaticClass, [](TAboutBox& f) { return f.OKButton.address(); } },
    { "SeSkinLabel1", &skin::TSeSkinLabel::StaticClass,
        [](TAboutBox& f) { return f.SeSkinLabel1.address(); } },
};

} // namespace

const fw::ClassInfo& TAboutBox::StaticClass()
{
    static const fw::ClassInfo info { "TAboutBox", &fw::TForm::StaticClass(), nullptr, {} };
    return info;
}

TAboutBox::TAboutBox(fw::TComponent* AOwner)
    : fw::TForm(AOwner)
{
    // Must come first: it registers the resource and the component classes that the next line
    // relies on.
    forms::InitializeUnits();
    ReadFormResource("TAboutBox");
}

fw::TComponent** TAboutBox::FieldAddress(std::string_view name)
{
    const Field* field = fw::FindPublishedField<TAboutBox>(kFields, name);
    // A name that is not in the table gives null, here and in FieldClass.
    return field ? field->address(*this) : nullptr;
}

const fw::ClassInfo* TAboutBox::FieldClass(std::string_view name) const
{
    const Field* field = fw::FindPublishedField<TAboutBox>(kFields, name);
    return field ? &field->field_class() : nullptr;
}
