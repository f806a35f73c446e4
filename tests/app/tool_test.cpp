// The tool on the headless desktop with a scripted system: the real main block and forms, the
// measuring loop driven by what a user does during a measurement (injected from the scripted
// sleep) and while the tool waits for input, and what that gives: the passes, the label, the
// buttons, the error boxes and the exit code.

#include "app/tickmeter.h"
#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "meter/clock_rate.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/format.h"
#include "platform/framework/reader/resources.h"
#include "platform/system/scripted_system.h"
#include "tests/app/start_up_error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct TFormTickmeterInspector {
    static bool StopRequested(const TFormTickmeter& form) { return form.StopRequested; }
    static void RequestStop(TFormTickmeter& form) { form.StopRequested = true; }
};

namespace {

using Action = std::function<void()>;

void post(Action a)
{
    fw::Application->PostMessage(std::move(a));
}

// Runs the whole program. Measurement n counts (1000 + n) * 500000 ticks, so the label tells which
// pass wrote it: "1002.00" after the second. The trace records, in order:
//   M<d>          a measurement begins, d measuring runs deep
//   I(<label> <start><stop>[ stop])   the tool waits for input: the label's figure ("?" before the
//                 first), the buttons (+ enabled, - disabled) and " stop" while StopRequested is set
//   E(...)       the message loop has ended, before teardown: as I, with the flag (" stop" when set)
//   B(<text>)     an error box came up (it is closed with Return)
//   A             the about box is up (it is closed by the window system's close)
class Tool : public ::testing::Test {
protected:
    static constexpr int kRunaway = 2000;
    sys::ScriptedSystem system;
    sys::ScopedSystem scoped { system };
    desktop::HeadlessDesktop desk;
    std::map<int, Action> during; // while measurement n sleeps its 500 ms
    std::deque<Action> when_idle; // each time the tool waits with nothing up
    std::map<int, std::uint64_t> ticks; // overrides the count of measurement n
    std::string trace;
    int measurements = 0;
    std::vector<fw::MessageBoxInfo> boxes;

    void SetUp() override
    {
        fw::SetMessageBoxObserver([this](const fw::MessageBoxInfo& info) {
            boxes.push_back(info);
            trace += "B(" + info.text + ") ";
        });
        system.on_sleep = [this](unsigned ms) {
            system.calls.clear();
            if (ms == 10) {
                if (++measurements > kRunaway) {
                    // A loop that does not end fails the test instead of hanging it.
                    ADD_FAILURE() << "the loop runs on; trace: " << trace.substr(0, 400);
                    TFormTickmeterInspector::RequestStop(*FormTickmeter);
                    fw::Application->Terminate();
                }
                auto t = ticks.find(measurements);
                system.script_count(
                    t != ticks.end() ? t->second : static_cast<std::uint64_t>(1000 + measurements) * 500000);
                trace += "M" + std::to_string(forms::NestedMeasuringRuns()) + " ";
            } else if (auto action = during.find(measurements); action != during.end()) {
                action->second();
            }
        };
        desk.on_idle = [this] { idle(); };
    }

    void TearDown() override
    {
        fw::SetMessageBoxObserver(nullptr);
        fw::SetRadixSource(nullptr);
        FormTickmeter = nullptr;
        AboutBox = nullptr;
    }

    void idle()
    {
        if (!boxes.empty() && desk.window(boxes.back().window) && desk.window(boxes.back().window)->visible) {
            desk.key(desktop::Key::Return);
            return;
        }
        if (AboutBox && AboutBox->Visible()) {
            trace += "A ";
            desk.request_close(AboutBox->Handle());
            return;
        }
        trace += "I(" + state() + ") ";
        if (when_idle.empty()) {
            ADD_FAILURE() << "the tool waits with nothing left to do; trace: " << trace;
            fw::Application->Terminate();
            return;
        }
        Action next = std::move(when_idle.front());
        when_idle.pop_front();
        next();
    }

    Action act(const std::string& word);
    Action acts(const std::string& words);

    // Plays a script from a fresh start: the program's exit code, and the trace in trace.
    int play(const std::map<int, const char*>& during_words, const std::vector<const char*>& idle_words)
    {
        trace.clear();
        measurements = 0;
        boxes.clear();
        during.clear();
        when_idle.clear();
        for (auto [n, words] : during_words)
            during[n] = acts(words);
        for (const char* words : idle_words)
            when_idle.push_back(acts(words));
        int code = run();
        EXPECT_TRUE(when_idle.empty()) << "left undone; trace: " << trace;
        return code;
    }

    // The label's figure, the buttons and the flag.
    static std::string state()
    {
        TFormTickmeter& f = *FormTickmeter;
        std::string label = f.SeSkinLabel1->Caption();
        if (label.rfind("Tickmeter: ", 0) == 0 && label.size() > 15)
            label = label.substr(11, label.size() - 15);
        else
            label = "?";
        return label + " " + (f.BitBtnStart->Enabled() ? "+" : "-") + (f.BitBtnStop->Enabled() ? "+" : "-")
            + (TFormTickmeterInspector::StopRequested(f) ? " stop" : "");
    }

    // The program as RunTickmeter runs it, with the state recorded when the message loop has ended.
    int run()
    {
        return fw::RunProgram(desk, [this] {
            InitializeProgram();
            Tickmeter();
            trace += "E(" + state() + ")";
        });
    }
};

// What the user does, in words, so that a case reads as a script.
Action Tool::act(const std::string& word)
{
    // The buttons are clicked where they are on the screen; a disabled one refuses the click.
    auto click = [this](skin::TSeSkinButton* b) {
        desk.click(b->ClientToScreen({ b->Width() / 2, b->Height() / 2 }));
    };
    if (word == "start")
        return [click] { click(FormTickmeter->BitBtnStart); };
    if (word == "stop")
        return [click] { click(FormTickmeter->BitBtnStop); };
    if (word == "menu-start")
        return [] { post([] { FormTickmeter->Start->Click(); }); };
    if (word == "menu-stop")
        return [] { post([] { FormTickmeter->CustomItem1->Click(); }); };
    if (word == "about")
        return [] { post([] { FormTickmeter->About1->Click(); }); };
    if (word == "exit")
        return [] { post([] { FormTickmeter->Exit1->Click(); }); };
    if (word == "close") // the window manager's close, Alt+F4, the taskbar entry's close
        return [] {
            auto& d = static_cast<desktop::HeadlessDesktop&>(fw::Application->Desktop());
            d.request_close(FormTickmeter->Handle());
        };
    if (word == "session-end")
        return [] { static_cast<desktop::HeadlessDesktop&>(fw::Application->Desktop()).end_session(); };
    if (word == "sigterm")
        return [] { std::raise(SIGTERM); };
    if (word == "sighup")
        return [] { std::raise(SIGHUP); };
    if (word == "counter-fails")
        return [this] { system.counter_error = "The counter cannot be read"; };
    if (word == "counter-back")
        return [this] { system.counter_error.reset(); };
    if (word == "decimal-comma" || word == "decimal-long") {
        std::string radix = word == "decimal-comma" ? "," : ",.";
        return [this, radix] {
            fw::SetRadixSource([radix] { return radix; });
            desk.settings_changed();
        };
    }
    if (word == "throw")
        return [] { post([] { throw fw::Exception("Broken handler"); }); };
    ADD_FAILURE() << "no such action: " << word;
    return [] {};
}

Action Tool::acts(const std::string& words)
{
    std::vector<Action> list;
    std::istringstream in(words);
    for (std::string w; in >> w;)
        list.push_back(act(w));
    return [list] {
        for (const Action& a : list)
            a();
    };
}

struct Case {
    const char* name;
    std::map<int, const char*> during;
    std::vector<const char*> idle;
    const char* trace;
};

TEST_F(Tool, MeasuringLoopFollowsTheUser)
{
    const Case cases[] = {
        { "stop during a measurement", { { 2, "stop" } }, { "start", "exit" },
            "I(? +-) M1 M1 I(1002.00 +- stop) E(1002.00 +- stop)" },
        { "the disabled start button refuses a click", { { 2, "start" }, { 3, "stop" } }, { "start", "exit" },
            "I(? +-) M1 M1 M1 I(1003.00 +- stop) E(1003.00 +- stop)" },
        { "two stops in one processing end the loop once", { { 2, "stop menu-stop" } }, { "start", "exit" },
            "I(? +-) M1 M1 I(1002.00 +- stop) E(1002.00 +- stop)" },
        { "three menu starts and one stop",
            { { 1, "menu-start" }, { 2, "menu-start" }, { 3, "menu-start" }, { 5, "stop" } },
            { "start", "exit" }, "I(? +-) M1 M2 M3 M4 M4 I(1005.00 +- stop) E(1005.00 +- stop)" },
        { "stop then start in one processing goes on", { { 2, "menu-stop menu-start" }, { 4, "stop" } },
            { "start", "exit" }, "I(? +-) M1 M1 M2 M2 I(1004.00 +- stop) E(1004.00 +- stop)" },
        { "a stop while idle is cleared by the next start", { { 1, "stop" } },
            { "menu-stop", "menu-start", "exit" },
            "I(? +-) I(? +- stop) M1 I(1001.00 +- stop) E(1001.00 +- stop)" },
        { "about while measuring pauses the loop", { { 2, "about" }, { 3, "stop" } }, { "start", "exit" },
            "I(? +-) M1 M1 A M1 I(1003.00 +- stop) E(1003.00 +- stop)" },
        { "exit while measuring", { { 2, "exit" } }, { "start" }, "I(? +-) M1 M1 E(1002.00 +- stop)" },
        { "close while idle", {}, { "close" }, "I(? +-) E(? +-)" },
        { "close while measuring", { { 2, "close" } }, { "start" }, "I(? +-) M1 M1 E(1002.00 +-)" },
        { "close while nested", { { 1, "menu-start" }, { 3, "close" } }, { "start" },
            "I(? +-) M1 M2 M2 E(1003.00 +-)" },
        { "the session ends while measuring", { { 1, "session-end" } }, { "start" },
            "I(? +-) M1 E(1001.00 +-)" },
        { "SIGTERM while measuring", { { 2, "sigterm" } }, { "start" }, "I(? +-) M1 M1 E(1002.00 +-)" },
        { "SIGHUP while measuring", { { 2, "sighup" } }, { "start" }, "I(? +-) M1 M1 E(1002.00 +-)" },
        { "a handler's exception shows its box and the loop goes on", { { 2, "throw" }, { 3, "stop" } },
            { "start", "exit" },
            "I(? +-) M1 M1 B(Broken handler.) M1 I(1003.00 +- stop) E(1003.00 +- stop)" },
        // The run ends where its own step failed; the buttons stay as it left them, and only the
        // menu's Start can begin the loop that puts them right.
        { "a measurement that fails ends its run", { { 2, "counter-fails" }, { 3, "stop" } },
            { "start", "counter-back menu-start", "exit" },
            "I(? +-) M1 M1 B(The counter cannot be read.) I(1002.00 -+) M1 I(1003.00 +- stop) E(1003.00 +- "
            "stop)" },
        { "the decimal separator changes while measuring", { { 1, "decimal-comma" }, { 2, "stop" } },
            { "start", "exit" }, "I(? +-) M1 M1 I(1002,00 +- stop) E(1002,00 +- stop)" },
        { "a separator of two characters shows as a full stop", { { 1, "decimal-long" }, { 2, "stop" } },
            { "start", "exit" }, "I(? +-) M1 M1 I(1002.00 +- stop) E(1002.00 +- stop)" },
    };
    // However the run ends (a signal in the middle of a measurement too), the scheduling
    // priorities are back at what they were.
    const sys::PriorityClass priority_class { 5 };
    const sys::ThreadPriority thread_priority { 3, 0 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.priority_class = priority_class;
        system.thread_priority = thread_priority;
        EXPECT_EQ(play(c.during, c.idle), 0);
        EXPECT_EQ(trace, c.trace);
        EXPECT_EQ(system.priority_class, priority_class);
        EXPECT_EQ(system.thread_priority, thread_priority);
    }
}

} // namespace

namespace {

TEST_F(Tool, RateTextFormatsEachFigure)
{
    struct Row {
        std::uint64_t ticks;
        const char* radix;
        const char* shown;
    } const rows[] = {
        { 0, ".", "0.00" },
        { 1'396'792'050, ".", "2793.58" }, // 2793.5841
        { 1'396'562'500, ".", "2793.13" }, // 2793.125, exactly halfway
        { 4'294'967'295, ".", "8589.93" }, // the largest 32-bit count
        { 1'396'792'050, ",", "2793,58" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        std::string radix = row.radix;
        fw::SetRadixSource([radix] { return radix; });
        ticks = { { 1, row.ticks } };
        EXPECT_EQ(play({ { 1, "stop" } }, { "start", "exit" }), 0);
        EXPECT_EQ(trace, "I(? +-) M1 I(" + std::string(row.shown) + " +- stop) E(" + row.shown + " +- stop)");
    }
}

TEST_F(Tool, AFigureEqualToTheLastIsNotRedrawn)
{
    // The window's presents counted as each measurement sleeps: the difference between two is what
    // the pass between them drew. The second figure equal to the first, and different from it.
    for (bool equal : { true, false }) {
        SCOPED_TRACE(equal ? "equal" : "different");
        std::vector<int> presents;
        ticks = { { 1, 1'396'792'050 }, { 2, equal ? 1'396'792'050u : 1'396'792'550u } };
        measurements = 0;
        when_idle = { act("start"), act("exit") };
        Action stop = act("stop");
        for (int n = 1; n <= 3; ++n)
            during[n] = [this, &presents, n, stop] {
                presents.push_back(desk.presents());
                if (n == 3)
                    stop();
            };
        EXPECT_EQ(run(), 0);
        ASSERT_EQ(presents.size(), 3u);
        EXPECT_GT(presents[1] - presents[0], 0) << "the first figure and the buttons are drawn";
        EXPECT_EQ(presents[2] - presents[1] == 0, equal);
    }
}

TEST_F(Tool, NestingBeyondTheLimitIsRefusedAndChangesNothing)
{
    const int limit = forms::MaxNestedMeasuringRuns();
    ASSERT_GE(limit, 16);
    std::map<int, const char*> script;
    for (int n = 1; n < limit; ++n)
        script[n] = "menu-start";
    // At the deepest run: a Stop, then the refused Start, which must not clear the flag again.
    script[limit] = "menu-stop menu-start";
    EXPECT_EQ(play(script, { "start", "exit" }), 0);
    std::string deepest = "M" + std::to_string(limit);
    std::string want = deepest + " B(Too many nested measuring runs.) I(" + std::to_string(1000 + limit)
        + ".00 +- stop) E(" + std::to_string(1000 + limit) + ".00 +- stop)";
    ASSERT_GE(trace.size(), want.size());
    EXPECT_EQ(trace.substr(trace.size() - want.size()), want);
    EXPECT_EQ(measurements, limit);
    EXPECT_EQ(forms::NestedMeasuringRuns(), 0);
}

} // namespace

namespace {

TEST_F(Tool, StartsWithTheMainWindowAloneCentredOnOneTaskbarEntry)
{
    bool looked = false;
    desk.on_idle = [&] {
        looked = true;
        desktop::WindowId main = FormTickmeter->Handle();
        std::vector<desktop::WindowId> shown;
        for (desktop::WindowId w : desk.stacking()) {
            if (desk.window(w)->visible)
                shown.push_back(w);
        }
        EXPECT_EQ(shown, std::vector<desktop::WindowId> { main }) << "the about box stays hidden";
        EXPECT_EQ(desk.taskbar(), std::vector<desktop::WindowId> { main });
        EXPECT_EQ(desk.window(main)->taskbar_title, "Tickmeter");
        EXPECT_EQ(desk.window(main)->caption, "Tickmeter ");
        EXPECT_TRUE(desk.window(main)->has_icon);
        EXPECT_EQ(desk.window(main)->icon_size, (desktop::Size { 32, 32 }));
        desktop::Rect b = desk.bounds(main);
        EXPECT_EQ(b.x, (1280 - b.width) / 2);
        EXPECT_EQ(b.y, (1024 - b.height) / 2);
        EXPECT_EQ(desk.active_window(), main);
        desk.request_close(main);
        desk.on_idle = nullptr;
    };
    EXPECT_EQ(RunTickmeter(desk), 0);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(desk.stacking().empty()) << "both windows are destroyed";
    EXPECT_TRUE(system.calls.empty()) << "nothing was measured";
}

TEST_F(Tool, AMainFormThatCannotBeReadShowsTheStartUpErrorAndEndsWithOne)
{
    std::string text = apptest::main_form_text();
    std::size_t at = text.find("OnClick = BitBtnStartClick");
    ASSERT_NE(at, std::string::npos);
    std::string broken = text.substr(0, at) + "OnClick = BitBtnStartKlick" + text.substr(at + 26);
    EXPECT_EQ(apptest::run_with_main_form(desk, boxes, broken), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Application Error");
    EXPECT_EQ(boxes[0].text.rfind("Exception EReadError in module ", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Handler BitBtnStartKlick not found"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(FormTickmeter, nullptr);
    EXPECT_TRUE(desk.stacking().empty());
}

// The session ends (SIGTERM, SIGHUP) while the tool starts: the message loop returns without
// waiting, and the program ends with 0; a start-up that fails as well still ends with 1, its box
// closed by the ending session.
TEST_F(Tool, ASessionEndDuringStartUpEndsTheProgramAtOnce)
{
    forms::InitializeUnits();
    auto saved = fw::FindResource("TFORMTICKMETER");
    std::string text(reinterpret_cast<const char*>(saved.data()), saved.size());
    static std::string broken;
    broken = text.substr(0, text.find("object")) + "object Broken";
    struct Start {
        const char* name;
        int sig;
        bool form_broken;
        int code;
        std::size_t boxes;
    };
    const Start cases[] = {
        { "SIGTERM", SIGTERM, false, 0, 0 },
        { "SIGHUP", SIGHUP, false, 0, 0 },
        { "SIGTERM and a main form that cannot be read", SIGTERM, true, 1, 1 },
    };
    desk.on_idle = [] {
        ADD_FAILURE() << "the tool waited";
        fw::Application->Terminate();
    };
    for (const Start& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        trace.clear();
        if (c.form_broken)
            fw::RegisterResource("TFORMTICKMETER", broken);
        int code = fw::RunProgram(desk, [&] {
            InitializeProgram();
            std::raise(c.sig);
            Tickmeter();
            trace += "E(" + state() + ")";
        });
        fw::RegisterResource("TFORMTICKMETER", saved);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(trace, c.form_broken ? "B(" + (boxes.empty() ? "" : boxes[0].text) + ") " : "E(? +-)");
        EXPECT_TRUE(desk.stacking().empty());
        EXPECT_TRUE(system.calls.empty()) << "nothing was measured";
    }
}

// The display's loss ends the process wherever it happens; the priorities that a measurement has
// raised are put back first, and a measurement's own restore then does nothing more.
TEST(EmergencyRestore, PutsBackWhatAMeasurementUnderWaySaved)
{
    using Kind = sys::ScriptedSystem::Call::Kind;
    sys::ScriptedSystem system;
    system.priority_class = { 5 };
    system.thread_priority = { 3, 0 };
    RestoreMeasurementPriorities(); // none under way: nothing to do
    EXPECT_TRUE(system.calls.empty());
    system.on_sleep = [&](unsigned ms) {
        if (ms != 500)
            return;
        EXPECT_EQ(system.priority_class, sys::kHighestClass);
        RestoreMeasurementPriorities();
        EXPECT_EQ(system.priority_class, (sys::PriorityClass { 5 }));
        EXPECT_EQ(system.thread_priority, (sys::ThreadPriority { 3, 0 }));
    };
    MeasureClockRate(system);
    int sets = 0;
    for (const auto& call : system.calls)
        sets += call.kind == Kind::SetPriorityClass || call.kind == Kind::SetThreadPriority;
    EXPECT_EQ(sets, 4) << "two raises and one restore";
    system.calls.clear();
    RestoreMeasurementPriorities();
    EXPECT_TRUE(system.calls.empty());
}

} // namespace
