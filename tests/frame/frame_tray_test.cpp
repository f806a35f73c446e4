// Minimising to the notification area, on the headless desktop: the icon, its clicks and menu, and a
// host that is missing, dies or comes back.

#include "frame_fixture.h"

#include <string>

namespace frame_testing {
namespace {

// Adds the step these tests share: press the tray button and hand back the icon's id, which is 0
// when no icon was made, as happens without a host.
struct Tray : FrameFixture {
    desktop::TrayIconId to_tray()
    {
        click(button_at(*frame, kTray));
        return frame->TrayIcon();
    }
};

TEST_F(Tray, TheWindowAndItsTaskbarEntryGiveWayToAnIconThatADoubleClickRemoves)
{
    // Rolled up first, so that the double click must bring back the state left, not simply the
    // normal one.
    click(button_at(*frame, kRollup));
    desktop::TrayIconId icon = to_tray();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsTray);
    ASSERT_NE(icon, 0u);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(win(form).visible);
    EXPECT_TRUE(desk.taskbar().empty());
    ASSERT_EQ(desk.tray().size(), 1u);
    EXPECT_EQ(desk.tray()[0].tooltip, "Tickmeter");

    // A single click does nothing; a right-button release opens the tray menu at the pointer.
    desk.tray_mouse_down(icon, desktop::MouseButton::Left);
    desk.tray_mouse_up(icon, desktop::MouseButton::Left);
    // Lets the time for a double click run out, so this click is not paired with a later one.
    desk.advance_time(1000);
    app.ProcessMessages();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsTray);
    EXPECT_FALSE(form->Visible());
    desk.tray_mouse_down(icon, desktop::MouseButton::Right);
    app.ProcessMessages();
    EXPECT_TRUE(tray_menu->opened.empty()); // on release only
    desk.tray_mouse_up(icon, desktop::MouseButton::Right);
    desk.advance_time(1000);
    app.ProcessMessages();
    // The expected menu position is the icon's centre, read while the icon still exists; the
    // double click below removes it.
    Rect icon_place = desk.tray()[0].bounds;
    ASSERT_EQ(tray_menu->opened.size(), 1u);
    EXPECT_EQ(tray_menu->opened[0],
        (Point { icon_place.x + icon_place.width / 2, icon_place.y + icon_place.height / 2 }));
    EXPECT_TRUE(popup->opened.empty());

    desk.tray_double_click(icon);
    app.ProcessMessages();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsRollup);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->BoundsRect(), (Rect { 100, 100, 300, 34 }));
    EXPECT_EQ(desk.taskbar(), std::vector<desktop::WindowId> { form->Handle() });
    EXPECT_EQ(desk.active_window(), form->Handle());
    EXPECT_TRUE(desk.tray().empty());
    EXPECT_EQ(frame->TrayIcon(), 0u);
}

// The title of 70 characters loses its last 7, with no ellipsis added.
TEST_F(Tray, TheTooltipIsTheTitleCutTo63Characters)
{
    app.SetTitle(std::string(70, 'x'));
    to_tray();
    ASSERT_EQ(desk.tray().size(), 1u);
    EXPECT_EQ(desk.tray()[0].tooltip, std::string(63, 'x'));
}

TEST_F(Tray, WithoutATrayMenuTheIconOpensTheSystemMenu)
{
    // Undoes the fixture's setting, which gives the frame a tray menu.
    frame->SetTrayMenu(nullptr);
    desktop::TrayIconId icon = to_tray();
    // In the tray the system menu offers Restore first.
    script({ [&] {
        desk.key(desktop::Key::Down);
        desk.key(desktop::Key::Return);
    } });
    // The script has to be in place by now, because the system menu waits in its own loop until
    // the scripted keys close it.
    desk.tray_mouse_down(icon, desktop::MouseButton::Right);
    desk.tray_mouse_up(icon, desktop::MouseButton::Right);
    app.ProcessMessages();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(desk.tray().empty());
}

TEST_F(Tray, WithoutAHostTheTrayCommandMinimisesAndKeepsTheTaskbarEntry)
{
    desk.set_tray_host(false);
    // The host's departure has to be processed before the button is pressed, so the frame already
    // knows that there is nowhere to put an icon.
    app.ProcessMessages();
    // The command falls back to an ordinary minimise, so the window stays reachable through its
    // taskbar entry.
    EXPECT_EQ(to_tray(), 0u);
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsMinimized);
    EXPECT_TRUE(win(form).iconified);
    EXPECT_EQ(desk.taskbar(), std::vector<desktop::WindowId> { form->Handle() });

    // A host that appears changes nothing.
    desk.set_tray_host(true);
    app.ProcessMessages();
    EXPECT_TRUE(desk.tray().empty());
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsMinimized);
    desk.taskbar_click(form->Handle());
    app.ProcessMessages();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    EXPECT_EQ(form->BoundsRect(), kStart);
}

// Here the icon exists when the host goes. The window was hidden, so it must become visible again,
// but iconified; otherwise neither an icon nor a taskbar entry would be left to bring it back.
TEST_F(Tray, AHostThatDiesLeavesTheWindowMinimisedOnTheTaskbar)
{
    to_tray();
    desk.set_tray_host(false);
    app.ProcessMessages();
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsMinimized);
    EXPECT_EQ(frame->TrayIcon(), 0u);
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(win(form).iconified);
    EXPECT_EQ(desk.taskbar(), std::vector<desktop::WindowId> { form->Handle() });

    // A returning host does not get the icon back: the frame has settled for being minimised.
    desk.set_tray_host(true);
    app.ProcessMessages();
    EXPECT_TRUE(desk.tray().empty());
    EXPECT_TRUE(win(form).iconified);

    desk.taskbar_click(form->Handle());
    app.ProcessMessages();
    // Restoring leads to the state from before the tray, with the starting bounds intact.
    EXPECT_EQ(frame->WindowState(), TSeWindowState::kwsNormal);
    EXPECT_FALSE(win(form).iconified);
    EXPECT_EQ(form->BoundsRect(), kStart);
}

TEST_F(Tray, TheIconGoesWithTheFrameAndTheModalFormKeepsNoIcon)
{
    to_tray();
    ASSERT_EQ(desk.tray().size(), 1u);
    // The desktop outlives the application's teardown, so an icon the frame failed to remove would
    // still be listed there.
    app.Teardown();
    EXPECT_TRUE(desk.tray().empty());
}

} // namespace
} // namespace frame_testing
