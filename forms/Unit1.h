/*
 * Declares a form whose components can be looked up by name as well as used as typed fields.
 * FieldAddress gives the place of a named component within this object and FieldClass its declared
 * class, both from the table in Unit1.cpp. Construction reads the form definition, so creating the
 * object is enough to build its contents.
 */
#pragma once

// The about box: its components as the form definition TABOUTBOX creates them. It has no code of
// its own.

#include "platform/framework/control.h"
#include "platform/framework/controls/image.h"
#include "platform/framework/controls/label.h"
#include "platform/framework/controls/panel.h"
#include "platform/framework/reader/form_reader.h"
#include "platform/framework/reader/published.h"
#include "platform/skin/controls/skin_button.h"
#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_form.h"
#include "platform/skin/controls/skin_label.h"

class TAboutBox : public fw::TForm, public fw::PublishedFields {
public:
    explicit TAboutBox(fw::TComponent* AOwner);

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }

    // Adding, renaming or retyping a field needs the same change in kFields, where the names are
    // plain strings that the compiler does not check.
    fw::Published<fw::TPanel> Panel1;
    fw::Published<fw::TImage> ProgramIcon;
    fw::Published<fw::TLabel> ProductName;
    fw::Published<fw::TLabel> Comments;
    fw::Published<skin::TSeSkinEngine> SeSkinEngine1;
    fw::Published<skin::TSeSkinForm> SeSkinForm1;
    fw::Published<skin::TSeSkinButton> OKButton;
    fw::Published<skin::TSeSkinLabel> SeSkinLabel1;

    fw::TComponent** FieldAddress(std::string_view name) override;
    const fw::ClassInfo* FieldClass(std::string_view name) const override;
};

extern TAboutBox* AboutBox;
