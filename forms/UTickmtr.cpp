#include "forms/UTickmtr.h"

#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "meter/clock_rate.h"
#include "platform/framework/application.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/format.h"
#include "platform/framework/properties.h"

#include <algorithm>
#include <sys/resource.h>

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

namespace {

int g_nested_runs = 0;

class NestedRun {
public:
    NestedRun() { ++g_nested_runs; }
    ~NestedRun() { --g_nested_runs; }
    NestedRun(const NestedRun&) = delete;
    NestedRun& operator=(const NestedRun&) = delete;
};

// The depth limit, from the main thread's stack size. One nested run is BitBtnStartClick, the
// message processing beneath it and the dispatch of the click that starts the next one: measured
// by frame addresses in the sanitizer build, whose frames are the larger, it takes about 1.3 KiB.
// Each run is budgeted kStackPerRun, over ten times that, and kStackReserve stays free below the
// deepest run for what may still run there: the error box with its modal loop and a paint of the
// window (text layout and glyph rendering are the deepest calls the tool makes). With the usual
// 8 MiB stack that allows 384 runs.
constexpr std::size_t kStackPerRun = 16 * 1024;
constexpr std::size_t kStackReserve = 2 * 1024 * 1024;
// An unlimited stack grows only until it meets another mapping; count it as the usual 8 MiB.
constexpr std::size_t kUnlimitedStack = 8 * 1024 * 1024;

int nesting_limit()
{
    rlimit limit {};
    std::size_t stack = kUnlimitedStack;
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        stack = static_cast<std::size_t>(limit.rlim_cur);
    std::size_t usable = stack > kStackReserve ? stack - kStackReserve : 0;
    return static_cast<int>(std::max<std::size_t>(1, usable / kStackPerRun));
}

} // namespace

namespace forms {

int MaxNestedMeasuringRuns()
{
    static const int limit = nesting_limit();
    return limit;
}

int NestedMeasuringRuns()
{
    return g_nested_runs;
}

} // namespace forms

void TFormTickmeter::BitBtnStartClick(fw::TObject*)
{
    if (g_nested_runs >= forms::MaxNestedMeasuringRuns())
        throw fw::Exception("Too many nested measuring runs");
    NestedRun run;
    BitBtnStart->SetEnabled(false);
    BitBtnStop->SetEnabled(true);
    StopRequested = false;
    std::string rate_text;
    // A close of the window by any way, or the session's end, also ends the loop: the application
    // has then been told to terminate, and no measurement may begin after that.
    while (!StopRequested && !fw::Application->Terminated()) {
        rate_text = fw::Format("Tickmeter: %f MHz", MeasureClockRate());
        SeSkinLabel1->SetCaption(rate_text);
        fw::Application->ProcessMessages();
    }
    BitBtnStart->SetEnabled(true);
    BitBtnStop->SetEnabled(false);
}

void TFormTickmeter::BitBtnStopClick(fw::TObject*)
{
    StopRequested = true;
}

void TFormTickmeter::Exit1Click(fw::TObject*)
{
    StopRequested = true;
    Close();
}

void TFormTickmeter::About1Click(fw::TObject*)
{
    AboutBox->ShowModal();
}
