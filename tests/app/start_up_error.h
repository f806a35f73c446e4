#pragma once

// The program run on the headless desktop with its main form's stored text replaced, for the
// tests of a start-up that fails: the error box must be the only window shown.

#include "app/tickmeter.h"
#include "forms/embedded.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/reader/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {

// The main form's stored text as the program embeds it.
inline std::string main_form_text()
{
    forms::InitializeUnits();
    std::span<const std::uint8_t> stored = fw::FindResource("TFORMTICKMETER");
    return { reinterpret_cast<const char*>(stored.data()), stored.size() };
}

// Runs the program with text in place of the main form's. Once the first box shows (boxes is what
// the message-box observer has seen), checks that it is the only visible window and closes it with
// Return. The stored text is put back; returns the exit code.
inline int run_with_main_form(
    desktop::HeadlessDesktop& desk, const std::vector<fw::MessageBoxInfo>& boxes, const std::string& text)
{
    forms::InitializeUnits();
    std::span<const std::uint8_t> saved = fw::FindResource("TFORMTICKMETER");
    static std::string replaced; // the resource table keeps a view of it
    replaced = text;
    fw::RegisterResource("TFORMTICKMETER", replaced);
    desk.on_idle = [&] {
        ASSERT_EQ(boxes.size(), 1u);
        for (desktop::WindowId w : desk.stacking()) {
            if (desk.window(w)->visible) {
                EXPECT_EQ(w, boxes[0].window) << "only the box shows";
            }
        }
        desk.key(desktop::Key::Return);
    };
    int code = RunTickmeter(desk);
    fw::RegisterResource("TFORMTICKMETER", saved);
    return code;
}

} // namespace apptest
