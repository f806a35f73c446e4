/*
 * Checks what a user sees when code throws: the wording of the message box, its modal behaviour,
 * and the exit code when start-up fails. The ErrorBox tests throw from a click handler inside
 * app.ProcessMessages; an observer records each box and the desktop's idle hook inspects it and
 * presses Return, which lets the box's loop end. The start-up test runs a whole program in a child
 * process and gets the box's text back through a pipe. The observer is global, so the fixture
 * removes it after every test.
 */
#include "fixture.h"

#include "platform/framework/exceptions.h"

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fw::testing {
namespace {

// The cases divide by how the last byte compares with '.' (0x2e). Letters, digits, ':' (0x3a), '?'
// (0x3f) and bytes outside ASCII lie above it and get a full stop; blank, '!', ')' and ',' lie
// below and get none, nor does '.' itself. An empty message stays empty.
TEST(ErrorBoxText, FullStopRule)
{
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        { "Ends in a letter", "Ends in a letter." },
        { "Ends in a digit 7", "Ends in a digit 7." },
        { "Ends in a full stop.", "Ends in a full stop." },
        { "Ends in an exclamation mark!", "Ends in an exclamation mark!" },
        { "Ends in a question mark?", "Ends in a question mark?." },
        { "Ends in a colon:", "Ends in a colon:." },
        { "Ends in a comma,", "Ends in a comma," },
        { "Ends in a parenthesis)", "Ends in a parenthesis)" },
        { "Ends in a blank ", "Ends in a blank " },
        { "Ends outside ASCII \xc3\xa9", "Ends outside ASCII \xc3\xa9." },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionBoxText(c.message), c.shown) << c.message;
}

struct ErrorBox : AppFixture {
    TestForm* main = nullptr;
    TestButton* button = nullptr;
    std::vector<MessageBoxInfo> boxes;

    void SetUp() override
    {
        app.SetTitle("Meter");
        app.CreateForm(main);
        button = new TestButton(main);
        button->SetBounds(5, 5, 40, 20);
        button->SetParent(main);
        main->Show();
        app.ProcessMessages();
        button->SetFocus();
        // The box is recorded with its window id, which the idle hook below needs to find it. The
        // lambda holds this, so TearDown has to take it out again.
        SetMessageBoxObserver([this](const MessageBoxInfo& info) { boxes.push_back(info); });
        // The box comes up active; Return closes it. Checks what holds while it is up.
        desk.on_idle = [this] {
            // Going idle with no box recorded is itself a failure, and back() needs an entry. The
            // assertion leaves only the hook, not the test.
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(desk.active_window(), boxes.back().window);
            EXPECT_FALSE(desk.window(main->Handle())->enabled) << "modal to every window of the tool";
            EXPECT_EQ(desk.window(boxes.back().window)->caption, boxes.back().caption);
            desk.key(desktop::Key::Return);
        };
    }
    void TearDown() override { SetMessageBoxObserver(nullptr); }

    // The exception starts in an event handler that ProcessMessages calls, so it meets the
    // framework's default handling and not the test body. May be called more than once in a test;
    // boxes and log keep growing.
    void throw_in_handler(std::function<void()> raise)
    {
        button->OnClick = [raise](TObject*) { raise(); };
        desk.click(at(*button));
        app.PostMessage([this] { log.push_back("goes on"); });
        app.ProcessMessages();
    }
};

TEST_F(ErrorBox, ExceptionFromAHandlerShowsTheBoxAndTheToolGoesOn)
{
    throw_in_handler([] { throw Exception("Something failed"); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Meter");
    EXPECT_EQ(boxes[0].text, "Something failed.");
    EXPECT_EQ(log, (std::vector<std::string> { "goes on" }));
    // Closing the box has to undo its modal state in full: the form is enabled and active again
    // and the focus is back on the button.
    EXPECT_TRUE(main->Enabled());
    EXPECT_EQ(desk.active_window(), main->Handle());
    EXPECT_TRUE(button->Focused());
    EXPECT_EQ(desk.window(boxes[0].window), nullptr) << "the box is gone";
}

TEST_F(ErrorBox, AbortIsSilent)
{
    throw_in_handler([] { Abort(); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(log, (std::vector<std::string> { "goes on" }));
}

TEST_F(ErrorBox, OtherThrowsGetTheGenericBox)
{
    // Types outside the framework's own get a fixed caption instead of the application's title,
    // and zeros for the address. The message follows the full stop rule, so "boom" becomes
    // "boom."; an int has no message and leaves that line blank.
    throw_in_handler([] { throw std::runtime_error("boom"); });
    throw_in_handler([] { throw 42; });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Application Error");
    EXPECT_EQ(boxes[0].text, "Exception runtime_error in module framework_test at 00000000.\r\nboom.\r\n");
    EXPECT_EQ(boxes[1].text, "Exception int in module framework_test at 00000000.\r\n\r\n");
    EXPECT_EQ(log, (std::vector<std::string> { "goes on", "goes on" }));
}

// Throws while it is being constructed, so CreateForm fails and the program never gets to Run.
struct Unreadable : TForm {
    explicit Unreadable(TComponent* owner)
        : TForm(owner)
    {
        throw EReadError("Error reading form");
    }
};

TEST(StartupFailure, ShowsTheGenericBoxAndExitsWithOne)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // RunProgram's result becomes the exit code of a separate process, so a failing start-up can't
    // disturb the test runner. What the box said comes back through the pipe.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        desktop::HeadlessDesktop desk;
        bool shown = false;
        SetMessageBoxObserver([&](const MessageBoxInfo& info) {
            std::string report = info.caption + "|" + info.text;
            // Looks for a visible window other than the box. The main form already exists at this
            // point but must not have appeared; if it has, the child exits with 2 instead of the
            // program's code.
            for (desktop::WindowId id : desk.stacking())
                shown = shown || (id != info.window && desk.window(id)->visible);
            if (write(fds[1], report.data(), report.size()) < 0)
                _exit(3);
        });
        desk.on_idle = [&] { desk.key(desktop::Key::Return); };
        int code = RunProgram(desk, [] {
            Application->Initialize();
            Application->SetTitle("Meter");
            TestForm* main = nullptr;
            Unreadable* second = nullptr;
            Application->CreateForm(main);
            Application->CreateForm(second);
            Application->Run();
        });
        close(fds[1]);
        // Ends the child at once, without running exit handlers or flushing output buffers copied
        // from the parent, and without returning into the test runner.
        _exit(shown ? 2 : code);
    }
    // The parent's copy of the write end has to go first, or read would never report the end of
    // the data and the loop below would hang.
    close(fds[1]);
    std::string report;
    char buffer[512];
    // A pipe may hand over the text in pieces, so they are joined until read returns 0, which
    // happens once the child's end is closed.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string head = "Application Error|Exception EReadError in module framework_test at ";
    ASSERT_EQ(report.substr(0, head.size()), head) << report;
    // The address depends on the build, so only its form is checked: eight digits in upper-case
    // hexadecimal, and not the zeros used when no address is known.
    std::string address = report.substr(head.size(), 8);
    EXPECT_EQ(address.find_first_not_of("0123456789ABCDEF"), std::string::npos) << address;
    EXPECT_NE(address, "00000000") << "the raising address is known";
    EXPECT_EQ(report.substr(head.size() + 8), ".\r\nError reading form.\r\n");
}

} // namespace
} // namespace fw::testing
