#pragma once

// A headless desktop with the application object on it, and a form class for tests.

#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fw::testing {

class TestForm : public TForm {
public:
    explicit TestForm(TComponent* owner)
        : TForm(owner)
    {
        SetClientWidth(200);
        SetClientHeight(100);
    }
    std::function<void()> on_paint;
    void Paint(gfx::Canvas& canvas) override
    {
        TForm::Paint(canvas);
        if (on_paint)
            on_paint();
    }
};

// A focusable control that logs its clicks and keys.
class TestButton : public TWinControl {
public:
    explicit TestButton(TComponent* owner)
        : TWinControl(owner)
    {
        SetTabStop(true);
    }
    void MouseUp(desktop::MouseButton b, TShiftState, Point) override
    {
        if (b == desktop::MouseButton::Left)
            Click();
    }
};

struct AppFixture : ::testing::Test {
    desktop::HeadlessDesktop desk;
    TApplication app { desk };
    std::vector<std::string> log;

    // Screen position of a point in a form's client area.
    static Point at(TControl& c, Point p = { 2, 2 }) { return c.ClientToScreen(p); }
};

} // namespace fw::testing
