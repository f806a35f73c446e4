#pragma once

// The main window: its components as the form definition TFORMTICKMETER creates them, and the
// handlers of its four commands. Start runs the measuring loop inside its handler: it measures,
// shows the figure and lets the application handle the waiting messages, again and again, until a
// Stop or Exit sets StopRequested or the application has been told to end (any close of the main
// window, or the session ending). Stop, Exit, About and a further Start from the menu all run
// nested inside that loop's message processing.

#include "platform/framework/control.h"
#include "platform/framework/controls/label.h"
#include "platform/framework/controls/page_control.h"
#include "platform/framework/reader/form_reader.h"
#include "platform/framework/reader/published.h"
#include "platform/skin/controls/skin_button.h"
#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_form.h"
#include "platform/skin/controls/skin_label.h"
#include "platform/skin/controls/skin_menu.h"

class TFormTickmeter : public fw::TForm, public fw::PublishedFields {
public:
    explicit TFormTickmeter(fw::TComponent* AOwner);

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }

    fw::Published<fw::TPageControl> PageControl;
    fw::Published<fw::TTabSheet> TabSheet;
    fw::Published<fw::TLabel> LabelInfo;
    fw::Published<fw::TLabel> LabelWeb;
    fw::Published<skin::TSeSkinEngine> SeSkinEngine1;
    fw::Published<skin::TSeSkinForm> SeSkinForm1;
    fw::Published<skin::TSeSkinButton> BitBtnStart;
    fw::Published<skin::TSeSkinButton> BitBtnStop;
    fw::Published<skin::TSeSkinPopupMenu> SeSkinPopupMenu1;
    fw::Published<skin::TSeSkinItem> Start;
    fw::Published<skin::TSeSkinItem> CustomItem1;
    fw::Published<skin::TSeSkinLabel> SeSkinLabel1;
    fw::Published<skin::TSeSkinItem> About1;
    fw::Published<skin::TSeSkinItem> Exit1;

    void BitBtnStartClick(fw::TObject* Sender);
    void BitBtnStopClick(fw::TObject* Sender);
    void Exit1Click(fw::TObject* Sender);
    void About1Click(fw::TObject* Sender);

    fw::TComponent** FieldAddress(std::string_view name) override;
    fw::TNotifyEvent MethodAddress(std::string_view name) override;
    const fw::ClassInfo* FieldClass(std::string_view name) const override;

private:
    friend struct TFormTickmeterInspector; // tests read the flag

    bool StopRequested = false;
};

extern TFormTickmeter* FormTickmeter;

namespace forms {

// How many measuring runs (invocations of BitBtnStartClick) may stand inside one another on the
// thread's stack; one more is refused with an Exception before it changes anything.
int MaxNestedMeasuringRuns();
// How many stand inside one another now.
int NestedMeasuringRuns();

} // namespace forms
