// A start-up whose main window carries a corrupted skin: the engine's error reaches the program's
// start-up, which shows the "Application Error" box and ends with exit code 1. Each case runs in a
// child process, since a failed start-up leaves the process's globals as a real one would.

#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/reader/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The form text with its SkinStream's hex digits changed by edit (given the digits after "{").
template <class Edit> std::string corrupted_form(Edit edit)
{
    auto saved = fw::FindResource("TFORMTICKMETER");
    std::string text(reinterpret_cast<const char*>(saved.data()), saved.size());
    std::size_t at = text.find("SkinStream = {");
    if (at == std::string::npos)
        return {};
    at = text.find_first_not_of(" \r\n", at + 14);
    edit(text, at);
    return text;
}

// Runs the start-up in a child; its exit status, or -1 when the box did not come up as it should.
int start_up_with(const std::string& form_text)
{
    pid_t child = fork();
    if (child == 0) {
        static std::string text = form_text;
        fw::RegisterResource("TFORMTICKMETER", text);
        desktop::HeadlessDesktop desk;
        bool box = false;
        fw::SetMessageBoxObserver([&](const fw::MessageBoxInfo& info) {
            box = info.caption == "Application Error" && info.text.find("skin") != std::string::npos;
        });
        desk.on_idle = [&] { desk.key(desktop::Key::Return); };
        int rc = fw::RunProgram(desk, [] {
            fw::Application->Initialize();
            fw::Application->SetTitle("Tickmeter");
            fw::Application->CreateForm(FormTickmeter);
            fw::Application->CreateForm(AboutBox);
            fw::Application->Run();
        });
        _exit(box ? rc : 100 + rc);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(SkinnedStartUp, ACorruptedSkinStoreGivesTheErrorBoxAndExitCode1)
{
    forms::InitializeUnits();
    struct Case {
        const char* what;
        void (*edit)(std::string&, std::size_t);
    } cases[] = {
        { "first byte neither 0 nor 2", [](std::string& t, std::size_t at) { t.replace(at, 2, "07"); } },
        { "wrong tag", [](std::string& t, std::size_t at) { t.replace(at + 2, 8, "53454C59"); } },
        { "broken zlib stream",
            [](std::string& t, std::size_t at) {
                std::size_t from = t.find_first_not_of(" \r\n", at + 400);
                for (std::size_t i = from, n = 0; n < 64 && i < t.size(); ++i)
                    if (std::isxdigit(static_cast<unsigned char>(t[i])))
                        t[i] = "F0"[n++ % 2];
            } },
    };
    for (const Case& c : cases) {
        std::string text = corrupted_form(c.edit);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(start_up_with(text), 1) << c.what;
    }
}

} // namespace
