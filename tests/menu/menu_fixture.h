#pragma once

// A shown test form on the headless desktop, and a script of steps that the desktop's idle hook
// plays one by one while a menu loop waits for input. A loop that waits once the script has run
// out fails the test instead of hanging it.

#include "tests/framework/fixture.h"

#include <deque>
#include <functional>
#include <stdexcept>

namespace menu_testing {

using Script = std::deque<std::function<void()>>;

// Makes the desktop's idle hook play the script's steps one by one.
inline void play_on_idle(desktop::HeadlessDesktop& desk, Script& script)
{
    desk.on_idle = [&script] {
        if (script.empty())
            throw std::runtime_error("the loop waits for input that the test did not give");
        auto step = std::move(script.front());
        script.pop_front();
        step();
    };
}

struct MenuFixture : fw::testing::AppFixture {
    fw::testing::TestForm* form = nullptr;
    Script script;

    void SetUp() override
    {
        app.CreateForm(form);
        form->SetBounds(100, 100, 400, 300);
        form->Show();
        app.ProcessMessages();
        play_on_idle(desk, script);
    }

    void then(std::function<void()> step) { script.push_back(std::move(step)); }
};

} // namespace menu_testing
