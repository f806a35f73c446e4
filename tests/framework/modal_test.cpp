/*
 * Checks ShowModal: which windows it disables, what ends it and what it puts back. The call blocks
 * in its own message loop, so each test installs desk.on_idle beforehand and acts from there while
 * the form is up. A showing ends through a modal result, a close request or the application's
 * terminated flag. The hook must bring about one of these, or ShowModal wouldn't return.
 */
#include "fixture.h"

#include "platform/framework/exceptions.h"

namespace fw::testing {
namespace {

struct Modal : AppFixture {
    TestForm* main = nullptr;
    TestForm* box = nullptr;
    TestButton* ok = nullptr;
    TestButton* other = nullptr;
    TestButton* main_button = nullptr;

    void SetUp() override
    {
        app.CreateForm(main);
        app.CreateForm(box);
        box->SetPosition(TPosition::poScreenCenter);
        box->SetClientWidth(298);
        box->SetClientHeight(213);
        other = new TestButton(box);
        // Created before ok but not a tab stop, so the initial focus has to pass over it.
        other->SetTabStop(false);
        other->SetParent(box);
        ok = new TestButton(box);
        ok->SetBounds(111, 180, 75, 25);
        ok->SetParent(box);
        // Setting a result ends the modal loop, and ShowModal returns that value.
        ok->OnClick = [this](TObject*) { box->SetModalResult(mrOk); };
        main_button = new TestButton(main);
        main_button->SetBounds(5, 5, 40, 20);
        main_button->SetParent(main);
        main->SetBounds(10, 10, 300, 200);
        main->Show();
        app.ProcessMessages();
        // Gives the main form a focused control, so a test can tell whether the focus comes back
        // after the showing.
        main_button->SetFocus();
    }
};

TEST_F(Modal, ShowingRunsItsStepsAndGivesBackTheActiveWindowAndFocus)
{
    std::vector<std::string> seen;
    int idle = 0;
    desk.on_idle = [&] {
        // The loop may go idle more than once; the checks and clicks belong to the first time
        // only.
        if (idle++ > 0)
            return;
        // While shown: centred on the screen, active, focus on the first tab stop, others disabled.
        const desktop::HeadlessWindow* w = desk.window(box->Handle());
        // Centring uses the outer width, not the client width of 298 set in the fixture.
        EXPECT_EQ(w->bounds.x, (1280 - box->Width()) / 2);
        EXPECT_EQ(w->bounds.y, (1024 - box->Height()) / 2);
        EXPECT_EQ(desk.active_window(), box->Handle());
        EXPECT_TRUE(ok->Focused());
        EXPECT_FALSE(main->Enabled());
        EXPECT_FALSE(desk.window(main->Handle())->enabled);
        EXPECT_TRUE(box->Modal());
        desk.click(at(*main_button)); // dropped: the main form is disabled
        desk.click(at(*ok));
    };
    main_button->OnClick = [&](TObject*) { seen.push_back("main clicked"); };
    EXPECT_EQ(box->ShowModal(), mrOk);
    // Gives a click that had only been delayed the chance to arrive, so an empty list shows that
    // it was dropped.
    app.ProcessMessages();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(box->Visible());
    EXPECT_FALSE(box->Modal());
    EXPECT_TRUE(main->Enabled());
    EXPECT_EQ(desk.active_window(), main->Handle());
    EXPECT_TRUE(main_button->Focused());
}

TEST_F(Modal, EachShowingCentresAgainAndCloseGivesCancel)
{
    desk.on_idle = [&] {
        // Leaves the form in the corner, so the second showing can pass only by computing its
        // position again.
        desk.move_by_window_manager(box->Handle(), { 0, 0, box->Width(), box->Height() });
        desk.request_close(box->Handle());
    };
    EXPECT_EQ(box->ShowModal(), mrCancel);
    int shows = 0;
    desk.on_idle = [&] {
        ++shows;
        EXPECT_EQ(desk.window(box->Handle())->bounds.x, (1280 - box->Width()) / 2);
        box->Close();
    };
    EXPECT_EQ(box->ShowModal(), mrCancel);
    // One Close was enough: the loop didn't go idle a second time.
    EXPECT_EQ(shows, 1);
}

TEST_F(Modal, TheTerminatedFlagEndsTheShowingWithCancel)
{
    // No modal result is set here; the flag alone has to end the loop, and it stays set
    // afterwards.
    desk.on_idle = [&] { app.Terminate(); };
    EXPECT_EQ(box->ShowModal(), mrCancel);
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(box->Visible());
}

TEST_F(Modal, AVisibleOrDisabledFormCannotBeShownModally)
{
    box->Show();
    try {
        box->ShowModal();
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Cannot make a visible window modal");
    }
    // The refusal comes before any other form is disabled, so there is nothing to undo.
    EXPECT_TRUE(main->Enabled()) << "nothing has changed";
    box->Hide();
    // Hidden again, so it is now the disabled state alone that is refused.
    box->SetEnabled(false);
    EXPECT_THROW(box->ShowModal(), EInvalidOperation);
}

TEST_F(Modal, ShowingEndsAnyMouseCapture)
{
    struct Capturing : TestButton {
        using TestButton::TestButton;
        bool cancelled = false;
        void CancelMode() override { cancelled = true; }
    };
    auto* c = new Capturing(main);
    c->SetBounds(100, 5, 40, 20);
    c->SetParent(main);
    // A press without a release leaves the mouse captured by the control.
    desk.mouse_down(at(*c));
    app.ProcessMessages();
    ASSERT_TRUE(c->MouseCapture());
    desk.on_idle = [&] { box->SetModalResult(mrOk); };
    box->ShowModal();
    // The control is told through CancelMode and also loses the capture, though no button was
    // released.
    EXPECT_TRUE(c->cancelled);
    EXPECT_FALSE(c->MouseCapture());
}

} // namespace
} // namespace fw::testing
