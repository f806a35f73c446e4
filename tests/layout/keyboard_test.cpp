// The main window's focus and keys: Tab and the arrows, Return and Escape by the state of the
// buttons and the focus, Space, the mouse on a button, and the modal result of a click.

#include "tests/layout/layout_fixture.h"

#include <functional>

namespace {

using desktop::Key;
using layout_test::MainWindow;
using Strings = std::vector<std::string>;

constexpr unsigned kShift = desktop::kShift;
constexpr unsigned kCtrl = desktop::kControl;
constexpr unsigned kAlt = desktop::kAlt;

TEST(MainWindowKeys, StartsWithThePageControlFocusedAndStartAsTheActiveDefault)
{
    MainWindow w;
    EXPECT_EQ(w.focused(), "PageControl");
    EXPECT_TRUE(w.form->BitBtnStart->ActiveDefault());
    EXPECT_FALSE(w.form->BitBtnStop->ActiveDefault());
}

// Each situation is reached through the window's own input, from start-up.
struct Situation {
    const char* name;
    // Expects a freshly built window. The input it gives can log clicks of its own, so a caller
    // that compares the log has to clear it afterwards.
    std::function<void(MainWindow&)> reach;
};

// Nothing to do: the fixture's constructor has already shown the form and dispatched its messages.
const Situation kIdleAtStart { "idle, focus on the page control", [](MainWindow&) {} };
const Situation kIdleStartFocused { "idle, Start focused by Tab", [](MainWindow& w) { w.key(Key::Tab); } };
// Differs from kIdleAfterMouseStop in how the run ends: after Escape, Return starts a new run at
// once, while after a mouse click on Stop it does nothing until Tab is pressed.
const Situation kIdleAfterMouseStartAndEscape { "idle after a mouse-started run ended by Escape",
    [](MainWindow& w) {
        w.click(*w.form->BitBtnStart);
        w.key(Key::Escape);
    } };
const Situation kMeasuringAfterEnter { "measuring, started by Enter",
    [](MainWindow& w) { w.key(Key::Return); } };
const Situation kMeasuringAfterMouse { "measuring, started by the mouse",
    [](MainWindow& w) { w.click(*w.form->BitBtnStart); } };
const Situation kMeasuringStopFocused { "measuring, Stop focused by Tab", [](MainWindow& w) {
                                           w.key(Key::Return);
                                           w.key(Key::Tab);
                                       } };
// The click puts the focus on Stop, and Stop's own handler then disables it, so the window is left
// idle without a usable focused control.
const Situation kIdleAfterMouseStop { "idle after a run ended by a mouse click on Stop", [](MainWindow& w) {
                                         w.key(Key::Return);
                                         w.click(*w.form->BitBtnStop);
                                     } };

TEST(MainWindowKeys, ReturnAndEscapeClickTheButtonThatTheRulesPick)
{
    struct Row {
        // A reference is enough because the situations are namespace constants that outlive every
        // row.
        const Situation& situation;
        Key key;
        unsigned modifiers;
        Strings clicks; // by this key alone
    };
    // A focused button takes Return itself; otherwise Return goes to the default button, Start,
    // and only while that is enabled. Thus Return on the page control gives "start 1" when idle
    // and nothing while measuring, but "stop 2" once Tab has focused Stop. Escape reaches Stop
    // wherever the focus is, as long as Stop is enabled. Each row with a modifier expects no
    // click.
    const Row rows[] = {
        { kIdleAtStart, Key::Return, 0, { "start 1" } },
        { kIdleAtStart, Key::Escape, 0, {} },
        { kIdleAtStart, Key::Return, kShift, {} },
        { kIdleAtStart, Key::Return, kCtrl, {} },
        { kIdleAtStart, Key::Return, kAlt, {} },
        { kIdleStartFocused, Key::Return, 0, { "start 1" } },
        { kIdleStartFocused, Key::Escape, 0, {} },
        { kIdleAfterMouseStartAndEscape, Key::Return, 0, { "start 1" } },
        { kIdleAfterMouseStartAndEscape, Key::Escape, 0, {} },
        { kMeasuringAfterEnter, Key::Return, 0, {} },
        { kMeasuringAfterEnter, Key::Escape, 0, { "stop 2" } },
        { kMeasuringAfterEnter, Key::Escape, kShift, {} },
        { kMeasuringAfterEnter, Key::Escape, kCtrl, {} },
        { kMeasuringAfterEnter, Key::Escape, kAlt, {} },
        { kMeasuringAfterMouse, Key::Return, 0, {} },
        { kMeasuringAfterMouse, Key::Escape, 0, { "stop 2" } },
        { kMeasuringStopFocused, Key::Return, 0, { "stop 2" } },
        { kMeasuringStopFocused, Key::Escape, 0, { "stop 2" } },
        { kMeasuringStopFocused, Key::Return, kShift | kCtrl, {} },
        { kIdleAfterMouseStop, Key::Return, 0, {} },
        { kIdleAfterMouseStop, Key::Escape, 0, {} },
    };
    for (const Row& row : rows) {
        MainWindow w;
        row.situation.reach(w);
        // Drops what reaching the situation logged. Focusing Stop, for example, first starts a
        // run, and its "start 1" would otherwise stand before the expected "stop 2".
        w.log.clear();
        w.key(row.key, row.modifiers);
        EXPECT_EQ(w.log, row.clicks) << row.situation.name << ", key " << static_cast<int>(row.key)
                                     << ", modifiers " << row.modifiers;
    }
}

TEST(MainWindowKeys, AfterAMouseStopTabOrShiftTabBringsReturnBack)
{
    // With no control to step from, Tab enters at the front of the order and Shift+Tab at its end.
    // Stop is disabled when idle, so that end is Start.
    for (unsigned modifiers : { 0u, kShift }) {
        MainWindow w;
        kIdleAfterMouseStop.reach(w);
        w.key(Key::Tab, modifiers);
        EXPECT_EQ(w.focused(), modifiers ? "BitBtnStart" : "PageControl");
        w.log.clear();
        // Return works again by two routes: from the page control through the default button, and
        // from Start because it has the focus itself.
        w.key(Key::Return);
        EXPECT_EQ(w.log, Strings { "start 1" }) << "modifiers " << modifiers;
    }
}

TEST(MainWindowKeys, AfterAMouseStopReturnStaysDeadAcrossAnotherWindowsActivation)
{
    MainWindow w;
    kIdleAfterMouseStop.reach(w);
    // Another program's window takes the activation and gives it back.
    desktop::WindowId other
        = w.desk.create_window({ desktop::WindowKind::Normal, 0, { 500, 400, 200, 100 }, "" });
    w.desk.show_window(other, true);
    w.app.ProcessMessages();
    // Makes sure that the activation was really lost; without that, the checks after its return
    // would prove nothing.
    EXPECT_FALSE(w.form->Active());
    w.desk.activate(w.window());
    w.app.ProcessMessages();
    ASSERT_TRUE(w.form->Active());
    EXPECT_EQ(w.focused(), "") << "no control is picked in place of the disabled Stop";
    w.log.clear();
    w.key(Key::Return);
    EXPECT_TRUE(w.log.empty());
    w.key(Key::Tab);
    EXPECT_EQ(w.focused(), "PageControl");
    w.key(Key::Return);
    EXPECT_EQ(w.log, Strings { "start 1" });
    w.desk.destroy_window(other);
}

TEST(MainWindowKeys, TabAndShiftTabCycleThroughTheEnabledControls)
{
    struct Row {
        const Situation& situation;
        unsigned modifiers;
        Strings path; // the focus after each of four presses
    };
    // One button is disabled in each situation, which leaves two places for the focus. Both
    // directions therefore give the same path, and four presses go round it twice.
    const Row rows[] = {
        { kIdleAtStart, 0, { "BitBtnStart", "PageControl", "BitBtnStart", "PageControl" } },
        { kIdleAtStart, kShift, { "BitBtnStart", "PageControl", "BitBtnStart", "PageControl" } },
        { kMeasuringAfterEnter, 0, { "BitBtnStop", "PageControl", "BitBtnStop", "PageControl" } },
        { kMeasuringAfterEnter, kShift, { "BitBtnStop", "PageControl", "BitBtnStop", "PageControl" } },
    };
    for (const Row& row : rows) {
        MainWindow w;
        row.situation.reach(w);
        Strings path;
        for (int i = 0; i < 4; ++i) {
            w.key(Key::Tab, row.modifiers);
            path.push_back(w.focused());
        }
        EXPECT_EQ(path, row.path) << row.situation.name << ", modifiers " << row.modifiers;
    }
}

TEST(MainWindowKeys, ArrowsOnAButtonStepThroughTheFocusableControlsThePageControlKeepsThem)
{
    MainWindow w;
    w.key(Key::Right);
    EXPECT_EQ(w.focused(), "PageControl") << "the page control keeps the arrows";
    w.key(Key::Down);
    EXPECT_EQ(w.focused(), "PageControl");

    // While measuring, so that both buttons can take the focus in turn: Start is enabled again.
    w.form->BitBtnStop->SetEnabled(true);
    w.key(Key::Tab);
    ASSERT_EQ(w.focused(), "BitBtnStart");
    // Each step starts from the focus that the one before left. Right goes from Start to Stop, and
    // Down wraps from Stop to the page control. Since that control keeps the arrows, a Tab is
    // needed to return to Start before Left and again before Up.
    const std::pair<Key, const char*> steps[] = {
        { Key::Right, "BitBtnStop" },
        { Key::Down, "PageControl" },
        { Key::Tab, "BitBtnStart" },
        { Key::Left, "PageControl" },
        { Key::Tab, "BitBtnStart" },
        { Key::Up, "PageControl" },
    };
    for (auto [key, expected] : steps) {
        w.key(key);
        EXPECT_EQ(w.focused(), expected) << "key " << static_cast<int>(key);
    }
    EXPECT_TRUE(w.log.empty());
}

TEST(MainWindowKeys, SpacePressesTheFocusedButtonAndItsReleaseClicks)
{
    MainWindow w;
    w.key(Key::Tab);
    ASSERT_EQ(w.focused(), "BitBtnStart");
    // Press and release are sent apart, with the messages dispatched in between, so that the held
    // state can be observed before the click happens.
    w.desk.key_down(Key::Space, 0, " ");
    w.app.ProcessMessages();
    EXPECT_TRUE(w.form->BitBtnStart->Pressed());
    EXPECT_TRUE(w.log.empty());
    w.desk.key_up(Key::Space);
    w.app.ProcessMessages();
    EXPECT_EQ(w.log, Strings { "start 1" });
    EXPECT_FALSE(w.form->BitBtnStart->Pressed());

    // On the page control Space does nothing.
    MainWindow page;
    page.key(Key::Space);
    EXPECT_TRUE(page.log.empty());
}

TEST(MainWindowMouse, PressDragOffAndBackThenReleaseOverTheButtonClicks)
{
    MainWindow w;
    skin::TSeSkinButton& start = *w.form->BitBtnStart;
    auto at = [&](fw::Point p) { return start.ClientToScreen(p); };
    w.desk.mouse_move(at({ 10, 10 }));
    w.desk.mouse_down(at({ 10, 10 }));
    w.app.ProcessMessages();
    EXPECT_EQ(w.focused(), "BitBtnStart");
    EXPECT_TRUE(start.Pressed());
    // The button is about 25 pixels high, so y 40 lies below it. The button mask tells the window
    // that the left button is still held during the move.
    w.desk.mouse_move(at({ 10, 40 }), desktop::kButtonLeft);
    w.app.ProcessMessages();
    EXPECT_FALSE(start.Pressed()) << "shown released while the pointer is off";
    w.desk.mouse_move(at({ 12, 12 }), desktop::kButtonLeft);
    w.app.ProcessMessages();
    EXPECT_TRUE(start.Pressed()) << "and pressed again when it is back";
    EXPECT_TRUE(w.log.empty());
    w.desk.mouse_up(at({ 12, 12 }), desktop::MouseButton::Left, desktop::kButtonLeft);
    w.app.ProcessMessages();
    EXPECT_EQ(w.log, Strings { "start 1" });
    EXPECT_FALSE(start.Pressed());
}

TEST(MainWindowMouse, AReleaseOffTheButtonOrAPressOnADisabledOneClicksNothing)
{
    MainWindow w;
    skin::TSeSkinButton& start = *w.form->BitBtnStart;
    // All three events are queued before any is dispatched, so the window has to handle them in
    // order without a pause between them.
    w.desk.mouse_down(start.ClientToScreen({ 10, 10 }));
    w.desk.mouse_move(start.ClientToScreen({ 100, 10 }), desktop::kButtonLeft);
    w.desk.mouse_up(start.ClientToScreen({ 100, 10 }), desktop::MouseButton::Left, desktop::kButtonLeft);
    w.app.ProcessMessages();
    EXPECT_TRUE(w.log.empty());
    EXPECT_FALSE(start.Pressed());

    w.click(*w.form->BitBtnStop);
    EXPECT_TRUE(w.log.empty()) << "Stop is disabled";
    // The focus is still where the first press put it, although that press ended without a click.
    EXPECT_EQ(w.focused(), "BitBtnStart") << "and takes no focus";
}

TEST(MainWindowMouse, AClickCopiesTheModalResultFirstAndTheWindowStaysOpen)
{
    MainWindow w;
    EXPECT_EQ(w.form->ModalResult(), 0);
    w.click(*w.form->BitBtnStart);
    EXPECT_EQ(w.form->ModalResult(), 1);
    w.click(*w.form->BitBtnStop);
    EXPECT_EQ(w.form->ModalResult(), 2);
    // The handlers saw the modal result already set.
    EXPECT_EQ(w.log, (Strings { "start 1", "stop 2" }));
    EXPECT_TRUE(w.form->Visible());
    EXPECT_FALSE(w.app.Terminated());
    EXPECT_TRUE(w.desk.window(w.window())->visible);
}

} // namespace
