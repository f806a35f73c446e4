#include "forms/UTickmtr.h"

#include "forms/embedded.h"
#include "platform/framework/properties.h"

TFormTickmeter* FormTickmeter = nullptr;

namespace {

using Field = fw::PublishedField<TFormTickmeter>;

const Field kFields[] = {
    { "PageControl", &fw::TPageControl::StaticClass,
        [](TFormTickmeter& f) { return f.PageControl.address(); } },
    { "TabSheet", &fw::TTabSheet::StaticClass, [](TFormTickmeter& f) { return f.TabSheet.address(); } },
    { "LabelInfo", &fw::TLabel::StaticClass, [](TFormTickmeter& f) { return f.LabelInfo.address(); } },
    { "LabelWeb", &fw::TLabel::StaticClass, [](TFormTickmeter& f) { return f.LabelWeb.address(); } },
    { "SeSkinEngine1", &skin::TSeSkinEngine::StaticClass,
        [](TFormTickmeter& f) { return f.SeSkinEngine1.address(); } },
    { "SeSkinForm1", &skin::TSeSkinForm::StaticClass,
        [](TFormTickmeter& f) { return f.SeSkinForm1.address(); } },
    { "BitBtnStart", &skin::TSeSkinButton::StaticClass,
        [](TFormTickmeter& f) { return f.BitBtnStart.address(); } },
    { "BitBtnStop", &skin::TSeSkinButton::StaticClass,
        [](TFormTickmeter& f) { return f.BitBtnStop.address(); } },
    { "SeSkinPopupMenu1", &skin::TSeSkinPopupMenu::StaticClass,
        [](TFormTickmeter& f) { return f.SeSkinPopupMenu1.address(); } },
    { "Start", &skin::TSeSkinItem::StaticClass, [](TFormTickmeter& f) { return f.Start.address(); } },
    { "CustomItem1", &skin::TSeSkinItem::StaticClass,
        [](TFormTickmeter& f) { return f.CustomItem1.address(); } },
    { "SeSkinLabel1", &skin::TSeSkinLabel::StaticClass,
        [](TFormTickmeter& f) { return f.SeSkinLabel1.address(); } },
    { "About1", &skin::TSeSkinItem::StaticClass, [](TFormTickmeter& f) { return f.About1.address(); } },
    { "Exit1", &skin::TSeSkinItem::StaticClass, [](TFormTickmeter& f) { return f.Exit1.address(); } },
};

struct Method {
    std::string_view name;
    void (TFormTickmeter::*handler)(fw::TObject*);
};

const Method kMethods[] = {
    { "BitBtnStartClick", &TFormTickmeter::BitBtnStartClick },
    { "BitBtnStopClick", &TFormTickmeter::BitBtnStopClick },
    { "Exit1Click", &TFormTickmeter::Exit1Click },
    { "About1Click", &TFormTickmeter::About1Click },
};

} // namespace

const fw::ClassInfo& TFormTickmeter::StaticClass()
{
    static const fw::ClassInfo info { "TFormTickmeter", &fw::TForm::StaticClass(), nullptr, {} };
    return info;
}

TFormTickmeter::TFormTickmeter(fw::TComponent* AOwner)
    : fw::TForm(AOwner)
{
    forms::InitializeUnits();
    ReadFormResource("TFormTickmeter");
}

fw::TComponent** TFormTickmeter::FieldAddress(std::string_view name)
{
    const Field* field = fw::FindPublishedField<TFormTickmeter>(kFields, name);
    return field ? field->address(*this) : nullptr;
}

const fw::ClassInfo* TFormTickmeter::FieldClass(std::string_view name) const
{
    const Field* field = fw::FindPublishedField<TFormTickmeter>(kFields, name);
    return field ? &field->field_class() : nullptr;
}

fw::TNotifyEvent TFormTickmeter::MethodAddress(std::string_view name)
{
    for (const Method& m : kMethods) {
        if (fw::SameText(m.name, name))
            return fw::BoundMethod<TFormTickmeter> { this, m.handler };
    }
    return {};
}

void TFormTickmeter::BitBtnStartClick(fw::TObject*) { }

void TFormTickmeter::BitBtnStopClick(fw::TObject*) { }

void TFormTickmeter::Exit1Click(fw::TObject*) { }

void TFormTickmeter::About1Click(fw::TObject*) { }
