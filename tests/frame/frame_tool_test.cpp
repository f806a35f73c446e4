// The frames of the tool's real windows, with the real main block and forms and a scripted system:
// measuring in the tray, the tray menu's commands, and the about box shown from the tray.

#include "../frame/frame_fixture.h"
#include "app/tickmeter.h"
#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "platform/system/scripted_system.h"

#include <map>

namespace frame_testing {
namespace {

// Runs the whole tool inside run() and steers it from two hooks. Whenever a loop waits, the
// desktop's idle hook takes the next entry of idle; while a measurement sleeps, the system's sleep
// hook runs the entry of during with that measurement's number. A test fills both before calling
// run(), which returns only when the program has ended, and records what it sees on the way for
// checking afterwards.
class ToolFrame : public ::testing::Test {
protected:
    sys::ScriptedSystem system;
    // Declared after system, so it is built on a live object and destroyed before it.
    sys::ScopedSystem scoped { system };
    desktop::HeadlessDesktop desk;
    int measurements = 0;
    std::map<int, std::function<void()>> during; // while measurement n sleeps
    std::vector<std::function<void()>> idle; // each time the tool waits, in turn
    std::size_t next_idle = 0;
    std::vector<std::string> boxes;

    void SetUp() override
    {
        fw::SetMessageBoxObserver([this](const fw::MessageBoxInfo& info) { boxes.push_back(info.text); });
        system.on_sleep = [this](unsigned ms) {
            system.calls.clear();
            // A sleep of 10 marks the start of a measurement: it raises the number and scripts a
            // count that grows by 500000 each time, 500500000 for the first. Sleeps of other
            // lengths look up an action under the current number.
            if (ms == 10) {
                ++measurements;
                system.script_count(static_cast<std::uint64_t>(1000 + measurements) * 500000);
                // Turns a run that never stops into a failure instead of a hang.
                if (measurements > 200) {
                    ADD_FAILURE() << "the loop runs on";
                    fw::Application->Terminate();
                    FormTickmeter->BitBtnStop->Click();
                }
            } else if (auto it = during.find(measurements); it != during.end()) {
                // Taken out of the map before it runs, because an action may open a menu whose
                // loop leads back into this hook, and a later sleep of the same measurement must
                // not repeat it.
                auto action = std::move(it->second);
                during.erase(it);
                action();
            }
        };
        desk.on_idle = [this] {
            if (next_idle >= idle.size()) {
                ADD_FAILURE() << "the tool waits with nothing left to do";
                fw::Application->Terminate();
                return;
            }
            // The index moves on before the step runs. A step that opens a menu or a modal box may
            // wait inside itself, and that inner wait has to get the next step, not the same one.
            idle[next_idle++]();
        };
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it must not outlive it.
        fw::SetMessageBoxObserver(nullptr);
        FormTickmeter = nullptr;
        AboutBox = nullptr;
    }

    int run()
    {
        return fw::RunProgram(desk, [] {
            InitializeProgram();
            Tickmeter();
        });
    }

    TSeSkinForm& frame() { return *FormTickmeter->SeSkinForm1; }
    // Unlike the fixture's click, this does not process messages: it is called from within the
    // tool's own loops, which handle the input.
    void click(Point p)
    {
        desk.click(p);
        desk.advance_time(1000);
    }
    void click_button(skin::TSeSkinButton& b) { click(b.ClientToScreen({ b.Width() / 2, b.Height() / 2 })); }
    void tray_right_click()
    {
        ASSERT_EQ(desk.tray().size(), 1u);
        desk.tray_mouse_down(desk.tray()[0].id, desktop::MouseButton::Right);
        desk.tray_mouse_up(desk.tray()[0].id, desktop::MouseButton::Right);
        desk.advance_time(1000);
    }
    // In the open menu (Start, Stop, About, Exit): the item'th entry.
    void choose(int item)
    {
        ASSERT_NE(desk.input_grab(), 0u) << "no menu is open";
        // Nothing is selected when the menu opens, so entry 0 takes one Down and kExit, entry 3,
        // takes four.
        for (int i = 0; i <= item; ++i)
            desk.key(desktop::Key::Down);
        desk.key(desktop::Key::Return);
    }
};

// The values are positions in the tray menu and must keep its order, since choose counts key
// presses from them.
enum Item { kStart, kStop, kAbout, kExit };

TEST_F(ToolFrame, MeasuringGoesOnInTheTrayAndExitFromTheTrayMenuEndsTheToolWithoutItsIcon)
{
    int in_tray_at = 0;
    idle = { [&] { click_button(*FormTickmeter->BitBtnStart); }, [&] { choose(kExit); } };
    during[2] = [&] { click(FrameFixture::button_at(frame(), kTray)); };
    during[3] = [&] {
        EXPECT_EQ(frame().WindowState(), TSeWindowState::kwsTray);
        EXPECT_FALSE(FormTickmeter->Visible());
        EXPECT_TRUE(desk.taskbar().empty());
        ASSERT_EQ(desk.tray().size(), 1u);
        EXPECT_EQ(desk.tray()[0].tooltip, "Tickmeter");
        // Reached only if the assertions above hold, since a failed ASSERT leaves just this
        // lambda; the check for 3 after the run also proves that the step ran.
        in_tray_at = measurements;
    };
    during[6] = [&] { tray_right_click(); };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(in_tray_at, 3);
    EXPECT_GE(measurements, 6);
    EXPECT_TRUE(desk.tray().empty());
    EXPECT_TRUE(boxes.empty());
}

// The loops nest: the box's modal loop runs the tray menu, whose Start runs the measuring.
// Pressing OK during measurement 2 therefore cannot close the box until Stop lets the measuring
// return to the modal loop.
TEST_F(ToolFrame, TheAboutBoxShownFromTheTrayRefusesASecondShowingAndClosesOnlyAfterANestedStop)
{
    std::vector<std::string> seen;
    idle = {
        [&] { click(FrameFixture::button_at(frame(), kTray)); },
        [&] { tray_right_click(); },
        [&] { choose(kAbout); },
        // The box is up while the main window stays in the tray: the tray menu still answers.
        [&] {
            seen.push_back(AboutBox->Visible() ? "box" : "no box");
            tray_right_click();
        },
        [&] { choose(kAbout); },
        [&] { desk.key(desktop::Key::Return); }, // the error box
        [&] {
            seen.push_back(AboutBox->Visible() ? "box stays" : "box gone");
            tray_right_click();
        },
        [&] { choose(kStart); }, // measuring, inside the box's showing
        [&] { choose(kStop); }, // the tray menu opened during measurement 3
        [&] {
            seen.push_back(AboutBox->Visible() ? "box after stop" : "box closed after stop");
            tray_right_click();
        },
        [&] { choose(kExit); },
    };
    during[2] = [&] { click_button(*AboutBox->OKButton); };
    during[3] = [&] {
        seen.push_back(AboutBox->Visible() ? "box while measuring" : "box gone while measuring");
        tray_right_click();
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(seen,
        (std::vector<std::string> { "box", "box stays", "box while measuring", "box closed after stop" }));
    // Exactly one message is expected, from the second About; the first showing is unaffected by
    // the refusal.
    EXPECT_EQ(boxes, std::vector<std::string> { "Cannot make a visible window modal." });
    EXPECT_TRUE(desk.tray().empty());
}

} // namespace
} // namespace frame_testing
