/*
 * Checks the order in which the application object delivers work, and how its loops end or carry
 * on. Posted messages run first, then input waiting in the desktop, then painting, then the
 * after-paint callbacks. Handlers write to a shared log and the tests compare it as a whole, so
 * anything extra or out of order fails. The headless desktop calls on_idle when a loop has to
 * wait, which tests use either to act or to prove that no wait took place. Later tests cover
 * signals, errors raised by the desktop's pump, and the creation and teardown of forms.
 */
#include "fixture.h"

#include "platform/framework/exceptions.h"

#include <csignal>

namespace fw::testing {
namespace {

struct Queue : AppFixture {
    TestForm* form = nullptr;
    TestButton* button = nullptr;

    void SetUp() override
    {
        app.CreateForm(form);
        button = new TestButton(form);
        button->SetBounds(10, 10, 50, 20);
        button->SetParent(form);
        form->on_paint = [this] { log.push_back("paint"); };
        button->OnClick = [this](TObject*) { log.push_back("click"); };
        form->Show();
        app.ProcessMessages();
        // Showing the form has painted it; clearing the log lets each test start with nothing
        // pending and nothing recorded.
        log.clear();
    }
    void post(const std::string& name)
    {
        // The name is copied into the message, which runs after this function has returned.
        app.PostMessage([this, name] { log.push_back(name); });
    }
};

TEST_F(Queue, DeliversPostedAndInputInOrderThenPaintThenAfterPaint)
{
    // The requests are made almost in reverse of the expected order, so the log can't come out
    // right just by following the order of the calls.
    form->Invalidate();
    app.PostAfterPaint([this] { log.push_back("after-paint"); });
    post("a");
    desk.click(at(*button));
    app.PostMessage([this] {
        log.push_back("b");
        // Posted while the queue is being worked through, it still runs before the click, which
        // was made earlier.
        post("posted-by-b");
    });
    app.ProcessMessages();
    // Input still waiting in the desktop is taken once no posted message is left, as the system's
    // own queue gives posted messages before input.
    EXPECT_EQ(log, (std::vector<std::string> { "a", "b", "posted-by-b", "click", "paint", "after-paint" }));
}

TEST_F(Queue, AfterPaintWaitsForPaintsRequestedMeanwhile)
{
    // Nothing needs painting when this is requested. The message that follows causes a paint, and
    // the callback has to wait for that one too.
    app.PostAfterPaint([this] { log.push_back("after-paint"); });
    app.PostMessage([this] {
        log.push_back("invalidate");
        form->Invalidate();
    });
    app.ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string> { "invalidate", "paint", "after-paint" }));
}

TEST_F(Queue, ProcessMessagesNeverWaitsAndRepaintsOnlyWhatChanged)
{
    desk.on_idle = [] { FAIL() << "ProcessMessages waited"; };
    app.ProcessMessages();
    EXPECT_TRUE(log.empty());
    // Sets the caption once and lets it be painted, so the same value below is no change.
    button->SetCaption("same");
    app.ProcessMessages();
    log.clear();
    int presents = desk.presents();
    button->SetCaption("same");
    button->SetEnabled(true);
    app.ProcessMessages();
    EXPECT_TRUE(log.empty());
    // The log shows only that the form didn't paint; the counter shows that no image went to the
    // desktop either.
    EXPECT_EQ(desk.presents(), presents);
    button->SetEnabled(false);
    EXPECT_TRUE(log.empty()) << "a change only marks the control";
    app.ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string> { "paint" }));
}

TEST_F(Queue, QuitInNestedProcessMessagesSetsFlagAndLoopRunsOn)
{
    bool terminated_inside = false;
    app.PostMessage([&] {
        log.push_back("handler");
        form->Close(); // the main form: asks to terminate and stays on the screen
        post("after-quit");
        // The inner call delivers "after-quit" although the flag is already set, then returns to
        // the handler, which finishes as usual.
        app.ProcessMessages();
        terminated_inside = app.Terminated();
        log.push_back("handler returns");
    });
    desk.on_idle = [this] { log.push_back("idle"); };
    app.Run();
    EXPECT_TRUE(terminated_inside);
    // There is no "idle" in the list: once the handler is done, Run sees the flag and returns
    // without waiting.
    EXPECT_EQ(log, (std::vector<std::string> { "handler", "after-quit", "handler returns" }));
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(desk.window(form->Handle())->visible);
}

TEST_F(Queue, SigtermWhileIdleEndsTheLoopAndTheHandlerStays)
{
    desk.on_idle = [this] {
        log.push_back("idle");
        // Arrives while the loop has nothing to do, so the signal itself has to bring it to an
        // end; a single "idle" shows that it didn't wait again.
        std::raise(SIGTERM);
    };
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(log, (std::vector<std::string> { "idle" }));
    struct sigaction now { };
    // With a null new action this only reads the current handler. The fixture's application object
    // still exists here.
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL) << "kept until the application object goes, teardown included";
}

// The session may end before the loop runs or while the tool tears down: the signal only sets the
// flag, the loop then returns without waiting, and the old handler is back once the object is gone.
TEST(SessionSignals, AreCaughtForTheApplicationObjectsWholeLife)
{
    // Each signal gets a desktop and an application of its own, since the terminated flag stays
    // set once raised.
    for (int sig : { SIGTERM, SIGHUP }) {
        SCOPED_TRACE(sig);
        desktop::HeadlessDesktop desk;
        {
            TApplication app { desk };
            std::raise(sig); // during start-up
            EXPECT_TRUE(app.Terminated());
            TestForm* form = nullptr;
            // Forms can still be created after the flag is set; start-up runs through to Run,
            // which then returns.
            app.CreateForm(form);
            desk.on_idle = [&] {
                ADD_FAILURE() << "the loop waited";
                app.Terminate();
            };
            app.Run();
            app.Teardown();
            // Under the default action this would kill the test process, so getting past this line
            // is part of the check.
            std::raise(sig); // after teardown, before the object goes
        }
        struct sigaction now { };
        sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

// A desktop whose pump hands on what waited and then raises an error, as the X11 backend does with
// an error the server reported for an earlier request.
class FailingPump final : public desktop::Desktop {
public:
    // Does the real work. It is public so that a test can set on_idle and queue input on it
    // directly.
    desktop::HeadlessDesktop inner;
    // How many of the next pump calls throw; each throw uses up one.
    int failures = 0;

    void pump() override
    {
        // Events are handed on before the error is raised, so none are lost with it.
        inner.pump();
        if (failures > 0) {
            // Counted down before the throw, so the next pump succeeds. The error box runs a loop
            // on this same desktop and would otherwise fail again.
            --failures;
            throw Exception("BadWindow (invalid Window parameter)");
        }
    }
    // The sink goes straight to inner, so events don't pass through this class. The functions
    // below only forward; pump alone adds behaviour.
    void set_sink(desktop::EventSink* s) override { inner.set_sink(s); }
    std::vector<desktop::Monitor> monitors() const override { return inner.monitors(); }
    int dpi() const override { return inner.dpi(); }
    desktop::WindowId create_window(const desktop::WindowParams& p) override
    {
        return inner.create_window(p);
    }
    void destroy_window(desktop::WindowId w) override { inner.destroy_window(w); }
    void show_window(desktop::WindowId w, bool activate) override { inner.show_window(w, activate); }
    void hide_window(desktop::WindowId w) override { inner.hide_window(w); }
    void set_bounds(desktop::WindowId w, Rect r) override { inner.set_bounds(w, r); }
    Rect bounds(desktop::WindowId w) const override { return inner.bounds(w); }
    void set_shape(desktop::WindowId w, const std::vector<Rect>& r) override { inner.set_shape(w, r); }
    void set_caption(desktop::WindowId w, const std::string& c) override { inner.set_caption(w, c); }
    void set_icon(desktop::WindowId w, cairo_surface_t* i) override { inner.set_icon(w, i); }
    void set_taskbar_entry(desktop::WindowId w, const std::string& t) override
    {
        inner.set_taskbar_entry(w, t);
    }
    void iconify(desktop::WindowId w) override { inner.iconify(w); }
    void restore(desktop::WindowId w) override { inner.restore(w); }
    void activate(desktop::WindowId w) override { inner.activate(w); }
    void set_enabled(desktop::WindowId w, bool e) override { inner.set_enabled(w, e); }
    void present(desktop::WindowId w, cairo_surface_t* i, Rect r) override { inner.present(w, i, r); }
    void capture_pointer(desktop::WindowId w) override { inner.capture_pointer(w); }
    void release_pointer() override { inner.release_pointer(); }
    bool grab_input(desktop::WindowId w) override { return inner.grab_input(w); }
    void release_input() override { inner.release_input(); }
    Point pointer_position() const override { return inner.pointer_position(); }
    bool tray_host_present() const override { return inner.tray_host_present(); }
    desktop::TrayIconId add_tray_icon(cairo_surface_t* i, const std::string& t) override
    {
        return inner.add_tray_icon(i, t);
    }
    void remove_tray_icon(desktop::TrayIconId t) override { inner.remove_tray_icon(t); }
    bool wait(int timeout_ms) override { return inner.wait(timeout_ms); }
    void wake() override { inner.wake(); }
};

TEST(PumpErrors, GoToTheDefaultHandlingAndTheLoopsGoOn)
{
    FailingPump desk;
    TApplication app { desk };
    app.SetTitle("Meter");
    TestForm* form = nullptr;
    app.CreateForm(form);
    auto* button = new TestButton(form);
    button->SetBounds(10, 10, 50, 20);
    button->SetParent(form);
    std::vector<std::string> log;
    button->OnClick = [&](TObject*) { log.push_back("click"); };
    form->Show();
    app.ProcessMessages();
    std::vector<MessageBoxInfo> boxes;
    SetMessageBoxObserver([&](const MessageBoxInfo& info) { boxes.push_back(info); });
    // One step per idle: close an open box, else click the button if that hasn't been done, else
    // end the loop. The window lookup gives null once a box is gone, so an old entry in boxes
    // doesn't hold things up.
    desk.inner.on_idle = [&] {
        if (!boxes.empty() && desk.inner.window(boxes.back().window)) {
            desk.inner.key(desktop::Key::Return);
        } else if (log.empty()) {
            desk.inner.click(button->ClientToScreen({ 2, 2 }));
        } else {
            app.Terminate();
        }
    };
    // From the processing of pending messages, and from the message loop.
    desk.failures = 1;
    EXPECT_NO_THROW(app.ProcessMessages());
    desk.failures = 1;
    // The error brings up the second box and Return closes it. The loop then goes idle again, the
    // button is clicked, and the idle after that terminates.
    EXPECT_NO_THROW(app.Run());
    SetMessageBoxObserver(nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Meter");
    // No full stop is added, because the message ends in a parenthesis.
    EXPECT_EQ(boxes[0].text, "BadWindow (invalid Window parameter)");
    EXPECT_EQ(log, (std::vector<std::string> { "click" })) << "the loop went on";
}

TEST_F(Queue, SessionEndEventTerminates)
{
    desk.end_session();
    app.ProcessMessages();
    EXPECT_TRUE(app.Terminated());
}

TEST(Application, RunShowsOnlyTheMainFormWithTheTaskbarEntryAndTearsDownLastFirst)
{
    // The desktop and the log are declared outside the block: the application uses the one and the
    // OnDestroy handlers write to the other until it is gone.
    desktop::HeadlessDesktop desk;
    std::vector<std::string> log;
    {
        TApplication app(desk);
        app.SetTitle("Meter");
        TestForm* main = nullptr;
        TestForm* second = nullptr;
        app.CreateForm(main);
        app.CreateForm(second);
        // The trailing blank makes the caption differ from the application's title, so the check
        // in the loop shows which of the two the taskbar entry takes.
        main->SetCaption("Meter ");
        main->OnDestroy = [&](TObject*) { log.push_back("main"); };
        second->OnDestroy = [&](TObject*) { log.push_back("second"); };
        // The first form created becomes the main form.
        EXPECT_EQ(app.MainForm(), main);
        EXPECT_FALSE(desk.window(main->Handle())->visible) << "nothing shows before the loop";
        desk.on_idle = [&] {
            EXPECT_TRUE(desk.window(main->Handle())->visible);
            EXPECT_FALSE(second->Visible());
            EXPECT_EQ(desk.taskbar(), (std::vector<desktop::WindowId> { main->Handle() }));
            EXPECT_EQ(desk.window(main->Handle())->taskbar_title, "Meter");
            desk.request_close(main->Handle());
        };
        app.Run();
        app.Teardown();
        EXPECT_EQ(log, (std::vector<std::string> { "second", "main" }));
        // The forms are freed by Teardown itself, not left for the application's destructor.
        EXPECT_EQ(app.ComponentCount(), 0);
    }
}

// Looks from inside its constructor at the caller's variable, through slot, and then fails. Slot
// is static because CreateForm passes nothing but the owner, and it has to be set before the form
// is created.
struct Failing : TForm {
    explicit Failing(TComponent* owner)
        : TForm(owner)
    {
        seen = *slot == this;
        throw Exception("cannot build");
    }
    static inline Failing** slot = nullptr;
    static inline bool seen = false;
};

TEST(Application, CreateFormWritesTheReferenceFirstAndClearsItOnFailure)
{
    desktop::HeadlessDesktop desk;
    TApplication app(desk);
    Failing* ref = nullptr;
    Failing::slot = &ref;
    EXPECT_THROW(app.CreateForm(ref), Exception);
    EXPECT_TRUE(Failing::seen);
    // The variable held the object's address during construction, so without clearing it would now
    // point to a form that no longer exists. The failed form must not remain as main form or in
    // the list either.
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(app.MainForm(), nullptr);
    EXPECT_TRUE(app.Forms().empty());
}

} // namespace
} // namespace fw::testing
