// The main window's popup menu: where a right-click and the keyboard open it, and its commands run
// through the real menu inside the measuring loop (the scripted system's sleeps stand for the
// measurements; its hook gives the user's input "during" one).

#include "forms/UTickmtr.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/system/scripted_system.h"
#include "tests/menu/menu_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using desktop::Key;
using desktop::MouseButton;
using fw::Point;

// Members are destroyed in reverse order, so desk has to stay declared ahead of app, and system
// ahead of scoped, which are built on them.
struct TickmeterMenu : ::testing::Test {
    desktop::HeadlessDesktop desk;
    fw::TApplication app { desk };
    sys::ScriptedSystem system;
    sys::ScopedSystem scoped { system };
    TFormTickmeter* form = nullptr;
    menu_testing::Script script; // played while a loop waits for input
    std::vector<std::string> clicked;
    int measurements = 0;
    std::function<void(int)> on_measurement; // after the count of the one under way

    void SetUp() override
    {
        app.CreateForm(form);
        form->Show();
        app.ProcessMessages();
        menu_testing::play_on_idle(desk, script);
        // The hook goes in after the form has been created and shown, so the count starts from
        // zero for what the test itself sets off.
        system.on_sleep = [this](unsigned ms) {
            // One measurement sleeps twice, for 10 ms and then for 500 ms. Just the long sleep is
            // counted, so each measurement adds one.
            if (ms < 100)
                return;
            ++measurements;
            if (on_measurement)
                on_measurement(measurements);
        };
    }

    Point label() const { return form->SeSkinLabel1->ClientToScreen({ 5, 5 }); }
    void right_click(Point p)
    {
        desk.mouse_move(p);
        desk.click(p, MouseButton::Right);
    }
    // Opens the menu on the rate label and chooses the entry with that many Downs and Enter.
    void choose(int downs)
    {
        right_click(label());
        // The keys wait in the script because the menu is not open yet when the click is made;
        // sent now, they would come too early for it. One Down and Enter choose Start, two Downs
        // and Enter choose Stop.
        script.push_back([this, downs] {
            for (int i = 0; i < downs; ++i)
                desk.key(Key::Down);
            desk.key(Key::Return);
        });
    }
    // An open menu holds the input grab, so the tests read 0 as "no menu is open".
    desktop::WindowId menu() const { return desk.input_grab(); }
};

// A point of the client area where exactly this control is the topmost (nullptr: the bare form).
Point point_on(TFormTickmeter& form, fw::TControl* control)
{
    fw::Rect client = form.ClientRect();
    // Tries every second pixel, row by row from the top left, and returns the first hit. A control
    // that shows only on odd rows or columns would not be found.
    for (int y = 0; y < client.height; y += 2) {
        for (int x = 0; x < client.width; x += 2) {
            if (form.ControlAtPos({ x, y }, true, true) == control)
                return form.ClientToScreen({ x, y });
        }
    }
    // ADD_FAILURE fails the test without leaving the function, which FAIL cannot do in a function
    // that returns a value.
    ADD_FAILURE() << "no point on " << (control ? control->Name() : "the form");
    return {};
}

TEST_F(TickmeterMenu, ARightClickAnywhereInTheClientAreaOpensItAtThePointerAndClicksNothing)
{
    // These replace the form's own handlers, so a right-click that wrongly pressed a button would
    // be recorded here instead of starting a measurement.
    form->BitBtnStart->OnClick = [this](fw::TObject*) { clicked.push_back("Start"); };
    form->BitBtnStop->OnClick = [this](fw::TObject*) { clicked.push_back("Stop"); };
    struct Case {
        const char* name;
        fw::TControl* control;
        bool start_enabled;
    };
    // Both buttons appear enabled and disabled, since a disabled control could let the click
    // through to what lies beneath it.
    const Case cases[] = {
        { "bare window", nullptr, true },
        { "PageControl", form->PageControl.get(), true },
        { "TabSheet", form->TabSheet.get(), true },
        { "LabelInfo", form->LabelInfo.get(), true },
        { "LabelWeb", form->LabelWeb.get(), true },
        { "SeSkinLabel1", form->SeSkinLabel1.get(), true },
        { "Start enabled", form->BitBtnStart.get(), true },
        { "Stop disabled", form->BitBtnStop.get(), true },
        { "Start disabled", form->BitBtnStart.get(), false },
        { "Stop enabled", form->BitBtnStop.get(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->BitBtnStart->SetEnabled(c.start_enabled);
        form->BitBtnStop->SetEnabled(!c.start_enabled);
        Point p = point_on(*form, c.control);
        right_click(p);
        // The step copies p and captures the rest by reference. That holds because ProcessMessages
        // plays it within the same pass of the loop.
        script.push_back([&, p] {
            ASSERT_NE(menu(), 0u);
            EXPECT_EQ(desk.window(menu())->bounds.origin(), p);
            EXPECT_EQ(desk.active_window(), form->Handle());
            desk.key(Key::Escape);
        });
        app.ProcessMessages();
        // A step that never ran would still be in the script, so this keeps the checks inside it
        // from being skipped unnoticed.
        EXPECT_TRUE(script.empty());
        EXPECT_EQ(menu(), 0u);
    }
    EXPECT_TRUE(clicked.empty());
}

TEST_F(TickmeterMenu, TheKeyboardOpensItAtTheClientAreasTopLeftCorner)
{
    for (bool menu_key : { true, false }) {
        SCOPED_TRACE(menu_key ? "Menu key" : "Shift+F10");
        if (menu_key)
            desk.key(Key::Menu);
        else
            desk.key(Key::F10, desktop::kShift);
        script.push_back([this] {
            ASSERT_NE(menu(), 0u);
            EXPECT_EQ(desk.window(menu())->bounds.origin(), form->ClientToScreen({ 0, 0 }));
            desk.key(Key::Escape);
        });
        app.ProcessMessages();
        EXPECT_TRUE(script.empty());
    }
}

TEST_F(TickmeterMenu, StartChosenThreeTimesWhileMeasuringNestsFourLoopsThatOneStopEnds)
{
    int deepest = 0;
    on_measurement = [&](int n) {
        deepest = std::max(deepest, forms::NestedMeasuringRuns());
        EXPECT_EQ(menu(), 0u); // no measurement while a menu is open
        // The choice made before the loop enters run one. Measurements 1, 2 and 3 each choose
        // Start again and enter runs two, three and four; measurement 4 chooses Stop. No outer run
        // measures again after that, so both totals are 4.
        if (n <= 3)
            choose(1); // Start
        else if (n == 4)
            choose(2); // Stop
    };
    choose(1);
    app.ProcessMessages();
    EXPECT_EQ(measurements, 4);
    EXPECT_EQ(deepest, 4);
    EXPECT_EQ(forms::NestedMeasuringRuns(), 0);
    EXPECT_TRUE(form->BitBtnStart->Enabled());
    EXPECT_FALSE(form->BitBtnStop->Enabled());
    EXPECT_EQ(form->SeSkinLabel1->Caption(), "Tickmeter: 2000.00 MHz");
}

TEST_F(TickmeterMenu, StopChosenWhileIdleChangesNothingAndTheNextStartMeasures)
{
    std::string caption = form->SeSkinLabel1->Caption();
    choose(2); // Stop
    app.ProcessMessages();
    EXPECT_EQ(measurements, 0);
    EXPECT_EQ(form->SeSkinLabel1->Caption(), caption);
    EXPECT_TRUE(form->BitBtnStart->Enabled());
    EXPECT_FALSE(form->BitBtnStop->Enabled());

    // The new run has to reach its first measurement, which shows that the idle Stop left nothing
    // behind to end it early.
    on_measurement = [&](int n) {
        if (n == 1)
            choose(2);
    };
    choose(1); // Start
    app.ProcessMessages();
    EXPECT_EQ(measurements, 1);
    EXPECT_EQ(form->SeSkinLabel1->Caption(), "Tickmeter: 2000.00 MHz");
}

TEST_F(TickmeterMenu, AMenuLeftOpenWhileMeasuringPausesItAndEscapeResumes)
{
    on_measurement = [&](int n) {
        if (n == 1) {
            right_click(label());
            script.push_back([this] { desk.key(Key::Other, 0, "s"); }); // a letter: stays open
            // A step of its own, so that the menu's loop can handle the letter before the count
            // and the menu are checked.
            script.push_back([this] {
                EXPECT_EQ(measurements, 1);
                ASSERT_NE(menu(), 0u);
                desk.key(Key::Escape);
            });
        } else if (n == 2) {
            // Calls the handler directly, with no sender and no menu, to end the loop after the
            // second measurement.
            form->BitBtnStopClick(nullptr);
        }
    };
    choose(1);
    app.ProcessMessages();
    EXPECT_EQ(measurements, 2);
    EXPECT_TRUE(script.empty());
}

} // namespace
