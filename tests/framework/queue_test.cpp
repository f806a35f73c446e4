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
        log.clear();
    }
    void post(const std::string& name)
    {
        app.PostMessage([this, name] { log.push_back(name); });
    }
};

TEST_F(Queue, DeliversPostedAndInputInOrderThenPaintThenAfterPaint)
{
    form->Invalidate();
    app.PostAfterPaint([this] { log.push_back("after-paint"); });
    post("a");
    desk.click(at(*button));
    app.PostMessage([this] {
        log.push_back("b");
        post("posted-by-b");
    });
    app.ProcessMessages();
    // Input still waiting in the desktop is taken once no posted message is left, as the system's
    // own queue gives posted messages before input.
    EXPECT_EQ(log, (std::vector<std::string> { "a", "b", "posted-by-b", "click", "paint", "after-paint" }));
}

TEST_F(Queue, AfterPaintWaitsForPaintsRequestedMeanwhile)
{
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
    button->SetCaption("same");
    app.ProcessMessages();
    log.clear();
    int presents = desk.presents();
    button->SetCaption("same");
    button->SetEnabled(true);
    app.ProcessMessages();
    EXPECT_TRUE(log.empty());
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
        app.ProcessMessages();
        terminated_inside = app.Terminated();
        log.push_back("handler returns");
    });
    desk.on_idle = [this] { log.push_back("idle"); };
    app.Run();
    EXPECT_TRUE(terminated_inside);
    EXPECT_EQ(log, (std::vector<std::string> { "handler", "after-quit", "handler returns" }));
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(desk.window(form->Handle())->visible);
}

TEST_F(Queue, SigtermWhileIdleEndsTheLoopAndRestoresTheHandler)
{
    desk.on_idle = [this] {
        log.push_back("idle");
        std::raise(SIGTERM);
    };
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(log, (std::vector<std::string> { "idle" }));
    struct sigaction now { };
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(Queue, SessionEndEventTerminates)
{
    desk.end_session();
    app.ProcessMessages();
    EXPECT_TRUE(app.Terminated());
}

TEST(Application, RunShowsOnlyTheMainFormWithTheTaskbarEntryAndTearsDownLastFirst)
{
    desktop::HeadlessDesktop desk;
    std::vector<std::string> log;
    {
        TApplication app(desk);
        app.SetTitle("Meter");
        TestForm* main = nullptr;
        TestForm* second = nullptr;
        app.CreateForm(main);
        app.CreateForm(second);
        main->SetCaption("Meter ");
        main->OnDestroy = [&](TObject*) { log.push_back("main"); };
        second->OnDestroy = [&](TObject*) { log.push_back("second"); };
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
        EXPECT_EQ(app.ComponentCount(), 0);
    }
}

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
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(app.MainForm(), nullptr);
    EXPECT_TRUE(app.Forms().empty());
}

} // namespace
} // namespace fw::testing
