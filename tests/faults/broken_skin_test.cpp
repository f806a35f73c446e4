// A main form whose stored skin is malformed: the start-up's "Application Error" box names the
// failure, it is the only window shown, and the program ends with 1 once it is closed.

#include "app/tickmeter.h"
#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/reader/resources.h"
#include "tests/faults/broken_skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BrokenSkin, TheStartUpErrorShowsAloneAndTheProgramEndsWithOne)
{
    desktop::HeadlessDesktop desk;
    forms::InitializeUnits();
    auto saved = fw::FindResource("TFORMTICKMETER");
    static std::string broken;
    broken = with_broken_skin(std::string(reinterpret_cast<const char*>(saved.data()), saved.size()));
    ASSERT_NE(broken, std::string(reinterpret_cast<const char*>(saved.data()), saved.size()));
    fw::RegisterResource("TFORMTICKMETER", broken);
    std::vector<fw::MessageBoxInfo> boxes;
    fw::SetMessageBoxObserver([&](const fw::MessageBoxInfo& info) { boxes.push_back(info); });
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
    fw::SetMessageBoxObserver(nullptr);
    EXPECT_EQ(code, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Application Error");
    EXPECT_EQ(boxes[0].text.rfind("Exception ", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Skin store: "), std::string::npos) << boxes[0].text;
    EXPECT_EQ(FormTickmeter, nullptr);
    EXPECT_TRUE(desk.stacking().empty());
}

} // namespace
