// Caption buttons, the system menu, keys on the frame, the application-wide minimise and the modal
// refusals, on the headless desktop.

#include "frame_fixture.h"

namespace frame_testing {
namespace {

using Commands = FrameFixture;

TEST_F(Commands, ACaptionButtonShowsHotAndPressedFacesAndActsOnlyOnReleaseOverItself)
{
    Rect r = button_rect(*frame, kRollup);
    Point face { r.x + 2, r.y + 2 }; // a ground pixel of the button, beside its glyph
    Point at = button_at(*frame, kRollup);
    auto pixel = [&] {
        app.ProcessMessages();
        return desk.window_pixel(form->Handle(), face);
    };
    std::uint32_t normal = pixel();
    desk.mouse_move(at);
    std::uint32_t hot = pixel();
    desk.mouse_down(at);
    std::uint32_t pressed = pixel();
    EXPECT_NE(hot, normal);
    EXPECT_NE(pressed, hot);
    EXPECT_NE(pressed, normal);

    // Dragged off while pressed: the pressed face goes; released there: nothing happens.
    desk.mouse_move(caption_at(*frame), desktop::kButtonLeft);
    EXPECT_EQ(pixel(), normal);
    desk.mouse_move(at, desktop::kButtonLeft);
    EXPECT_EQ(pixel(), pressed);
    desk.mouse_move(caption_at(*frame), desktop::kButtonLeft);
    desk.mouse_up(caption_at(*frame), desktop::MouseButton::Left, desktop::kButtonLeft);
    app.ProcessMessages();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    EXPECT_EQ(form->BoundsRect(), kStart);

    // Hot goes when the pointer moves into the client area or leaves the window.
    desk.mouse_move(at);
    EXPECT_EQ(pixel(), hot);
    desk.mouse_move(form->ClientToScreen({ 50, 50 }));
    EXPECT_EQ(pixel(), normal);
    desk.mouse_move(at);
    desk.mouse_move({ 900, 900 });
    EXPECT_EQ(pixel(), normal);

    // The right button does nothing on a caption button.
    click(at, desktop::MouseButton::Right);
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    click(at);
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsRollup);
}

TEST_F(Commands, ARightClickOnTheCaptionOpensTheSystemMenuNotThePopupMenu)
{
    // Entries in the normal state: Minimize, Maximize, Roll Up, Minimize to Tray, -, Close.
    bool grabbed = false;
    script({ [&] {
        grabbed = desk.input_grab() != 0;
        desk.key(desktop::Key::Down);
        desk.key(desktop::Key::Down);
        desk.key(desktop::Key::Return);
    } });
    click(caption_at(*frame), desktop::MouseButton::Right);
    EXPECT_TRUE(grabbed);
    EXPECT_TRUE(popup->opened.empty());
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsMaximized);

    // In the client area the popup menu opens instead.
    click(form->ClientToScreen({ 40, 40 }), desktop::MouseButton::Right);
    EXPECT_EQ(popup->opened.size(), 1u);
}

TEST_F(Commands, OnlyARightPressAndReleaseBothOnTheCaptionOpenTheSystemMenu)
{
    int opened = 0;
    script({ [&] {
        ++opened;
        desk.key(desktop::Key::Escape);
    } });
    Point caption = caption_at(*frame);
    Point client = form->ClientToScreen({ 40, 40 });
    auto right_press = [&](Point down, Point up) {
        desk.mouse_move(down);
        desk.mouse_down(down, desktop::MouseButton::Right);
        desk.mouse_move(up, desktop::kButtonRight);
        desk.mouse_up(up, desktop::MouseButton::Right, desktop::kButtonRight);
        desk.advance_time(1000);
        app.ProcessMessages();
    };
    // Pressed on the caption, released in the client area; then pressed in the client area and
    // released on the caption: neither is a click on the caption.
    right_press(caption, client);
    right_press(client, caption);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    // A release on the caption whose press the window never saw (it went to a menu's grab, say)
    // finds no press left over from before.
    desktop::Event release;
    release.type = desktop::Event::Type::MouseUp;
    release.window = form->Handle();
    release.button = desktop::MouseButton::Right;
    release.screen_pos = caption;
    release.pos = caption - form->BoundsRect().origin();
    right_press(caption, client);
    frame->FrameMouse(release);
    app.ProcessMessages();
    EXPECT_EQ(opened, 0);

    right_press(caption, caption);
    EXPECT_EQ(opened, 1);
}

TEST_F(Commands, TheIconAndAltSpaceOpenTheSystemMenuAndItsCloseEndsTheMainForm)
{
    int opened = 0;
    script({ [&] {
                ++opened;
                desk.key(desktop::Key::Escape);
            },
        [&] {
            ++opened;
            desk.key(desktop::Key::Up); // wraps to the last entry: Close
            desk.key(desktop::Key::Return);
        } });
    click(form->BoundsRect().origin() + Point { 12, 12 });
    EXPECT_FALSE(app.Terminated());
    desk.key(desktop::Key::Space, desktop::kAlt);
    app.ProcessMessages();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(app.Terminated());
}

TEST_F(Commands, TheCloseButtonAndAltF4RunTheCloseOperation)
{
    // A modal form: its showing ends with Cancel.
    int result = -1;
    script({ [&] { click(button_at(*box_frame, kClose)); } });
    app.PostMessage([&] { result = box->ShowModal(); });
    app.ProcessMessages();
    EXPECT_EQ(result, fw::mrCancel);
    EXPECT_FALSE(box->Visible());
    EXPECT_FALSE(app.Terminated());

    // Another form hides; the main form asks the application to end and stays on the screen.
    box->Show();
    app.ProcessMessages();
    click(button_at(*box_frame, kClose));
    EXPECT_FALSE(box->Visible());
    EXPECT_FALSE(app.Terminated());
    desk.activate(form->Handle());
    app.ProcessMessages();
    desk.key(desktop::Key::F4, desktop::kAlt);
    app.ProcessMessages();
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(form->Visible());
}

TEST_F(Commands, TheModalFormRefusesMinimiseAndTrayButRollsUpAndReopensRolledUp)
{
    std::vector<std::string> seen;
    script({ [&] {
                click(button_at(*box_frame, kMinimize));
                click(button_at(*box_frame, kTray));
                seen.push_back(win(box).iconified ? "iconified" : "shown");
                seen.push_back(desk.tray().empty() ? "no icon" : "icon");
                click(button_at(*box_frame, kMaximize));
                seen.push_back(box->BoundsRect() == kWorkArea ? "maximised" : "not maximised");
                click(button_at(*box_frame, kMaximize));
                click(button_at(*box_frame, kRollup));
                seen.push_back("height " + std::to_string(box->Height()));
                click(button_at(*box_frame, kClose));
            },
        [&] {
            seen.push_back("again: height " + std::to_string(box->Height()));
            EXPECT_EQ(box_frame->WindowState(), TSeWindowState::kwsRollup);
            box->SetModalResult(fw::mrOk);
        } });
    app.PostMessage([&] {
        box->ShowModal();
        box->ShowModal();
    });
    app.ProcessMessages();
    EXPECT_EQ(seen,
        (std::vector<std::string> { "shown", "no icon", "maximised", "height 34", "again: height 34" }));
}

TEST_F(Commands, AMaximisedFormReopensFillingTheWorkArea)
{
    script({ [&] {
                click(button_at(*box_frame, kMaximize));
                box->SetModalResult(fw::mrOk);
            },
        [&] {
            EXPECT_EQ(box->BoundsRect(), kWorkArea);
            box->SetModalResult(fw::mrOk);
        } });
    app.PostMessage([&] {
        box->ShowModal();
        box->ShowModal();
    });
    app.ProcessMessages();
    EXPECT_EQ(box_frame->WindowState(), TSeWindowState::kwsMaximized);
}

TEST_F(Commands, MinimisingTakesTheWholeApplicationAndTheFrameFollowsTheTaskbarEntry)
{
    box->SetBounds(500, 500, 200, 150);
    box->Show();
    app.ProcessMessages();
    click(button_at(*frame, kMinimize));
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsMinimized);
    EXPECT_TRUE(win(form).iconified);
    EXPECT_TRUE(win(box).iconified);
    EXPECT_EQ(desk.taskbar(), std::vector<desktop::WindowId> { form->Handle() });

    desk.taskbar_click(form->Handle());
    app.ProcessMessages();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    EXPECT_FALSE(win(form).iconified);
    EXPECT_FALSE(win(box).iconified);
    EXPECT_EQ(form->BoundsRect(), kStart);

    // Minimised from the taskbar entry: the frame follows, and the other window goes along.
    desk.activate(form->Handle());
    desk.taskbar_click(form->Handle());
    app.ProcessMessages();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsMinimized);
    EXPECT_TRUE(win(box).iconified);
    desk.taskbar_click(form->Handle());
    app.ProcessMessages();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    EXPECT_FALSE(win(box).iconified);
}

} // namespace
} // namespace frame_testing
