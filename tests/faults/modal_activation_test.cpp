// A click on a window that a modal showing has disabled: the window manager activates that window,
// and the framework hands the activation on to the modal form, so that Return and Escape still reach
// the box that is up instead of a window that takes no keys.

#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using desktop::Key;

struct ModalActivation : ::testing::Test {
    desktop::HeadlessDesktop desk;
    fw::TApplication app { desk };
    std::deque<std::function<void()>> steps; // one each time the tool waits for input
    std::vector<desktop::WindowId> boxes;

    void SetUp() override
    {
        app.SetTitle("Tickmeter");
        app.CreateForm(FormTickmeter);
        app.CreateForm(AboutBox);
        // The main window in the top-left corner, clear of the boxes centred on the screen.
        FormTickmeter->SetBounds(0, 0, FormTickmeter->Width(), FormTickmeter->Height());
        FormTickmeter->Show();
        app.ProcessMessages();
        fw::SetMessageBoxObserver([this](const fw::MessageBoxInfo& info) { boxes.push_back(info.window); });
        desk.on_idle = [this] {
            if (steps.empty()) {
                // Whatever is up does not close: fail, and end the modal loops.
                ADD_FAILURE() << "still waiting after the last step";
                app.Terminate();
                return;
            }
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        };
    }
    void TearDown() override
    {
        fw::SetMessageBoxObserver(nullptr);
        desk.on_idle = nullptr;
    }

    // A click on a point of a window of the tool that the modal window does not cover.
    void click_on(fw::TCustomForm* form) { desk.click(form->ClientToScreen({ 5, 5 })); }
};

TEST_F(ModalActivation, AClickOnADisabledWindowActivatesTheModalOneAndItsKeysWork)
{
    struct Case {
        const char* name;
        Key key;
        const char* text;
    } const cases[] = { { "Return", Key::Return, "" }, { "Space", Key::Space, " " } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps = {
            [&] {
                ASSERT_EQ(desk.active_window(), AboutBox->Handle());
                click_on(FormTickmeter);
            },
            [&] {
                EXPECT_FALSE(FormTickmeter->Enabled());
                EXPECT_EQ(desk.active_window(), AboutBox->Handle()) << "the activation was passed on";
                EXPECT_EQ(app.ActiveForm(), AboutBox);
                desk.key(c.key, 0, c.text); // OK is the default button and has the focus
            },
        };
        EXPECT_EQ(AboutBox->ShowModal(), fw::mrOk);
        EXPECT_TRUE(steps.empty());
        app.ProcessMessages();
        EXPECT_TRUE(FormTickmeter->Enabled());
        EXPECT_EQ(desk.active_window(), FormTickmeter->Handle());
    }
}

TEST_F(ModalActivation, AnErrorBoxAboveTheAboutBoxTakesTheActivationFromBothWindowsBelow)
{
    // The error box of a second About while the box is shown: the about box and the main window are
    // both disabled under it, and each click on them comes back to the error box, then to the about
    // box once the error box has gone.
    steps = {
        [&] { app.PostMessage([] { FormTickmeter->About1Click(FormTickmeter->About1); }); },
        [&] {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_FALSE(AboutBox->Enabled());
            click_on(AboutBox);
        },
        [&] {
            EXPECT_EQ(desk.active_window(), boxes[0]);
            click_on(FormTickmeter);
        },
        [&] {
            EXPECT_EQ(desk.active_window(), boxes[0]);
            desk.key(Key::Return); // closes the error box
        },
        [&] {
            EXPECT_EQ(desk.window(boxes[0]), nullptr);
            EXPECT_EQ(desk.active_window(), AboutBox->Handle());
            click_on(FormTickmeter);
        },
        [&] {
            EXPECT_EQ(desk.active_window(), AboutBox->Handle());
            desk.key(Key::Return);
        },
    };
    EXPECT_EQ(AboutBox->ShowModal(), fw::mrOk);
    EXPECT_TRUE(steps.empty());
}

} // namespace
