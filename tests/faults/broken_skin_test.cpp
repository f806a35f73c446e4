// A main form whose stored skin is malformed: the start-up's "Application Error" box names the
// failure, it is the only window shown, and the program ends with 1 once it is closed.

#include "app/tickmeter.h"
#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/reader/resources.h"
#include "tests/app/start_up_error.h"
#include "tests/faults/broken_skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BrokenSkin, TheStartUpErrorShowsAloneAndTheProgramEndsWithOne)
{
    desktop::HeadlessDesktop desk;
    std::string text = apptest::main_form_text();
    std::string broken = with_broken_skin(text);
    ASSERT_NE(broken, text);
    std::vector<fw::MessageBoxInfo> boxes;
    fw::SetMessageBoxObserver([&](const fw::MessageBoxInfo& info) { boxes.push_back(info); });
    int code = apptest::run_with_main_form(desk, boxes, broken);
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
