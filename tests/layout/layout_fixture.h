#pragma once

// The real main window on a headless desktop, its Start and Stop handlers replaced by a stand-in
// run: Start disables Start and enables Stop, as a measuring run begins; Stop ends the run again.
// The window's look and keyboard rules depend only on those states, so no measuring takes place.

#include "forms/UTickmtr.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace layout_test {

struct MainWindow {
    explicit MainWindow(desktop::HeadlessConfig config = {})
        : desk(config)
    {
        app.CreateForm(form);
        form->BitBtnStart->OnClick = [this](fw::TObject*) {
            log.push_back("start " + std::to_string(form->ModalResult()));
            form->BitBtnStart->SetEnabled(false);
            form->BitBtnStop->SetEnabled(true);
        };
        form->BitBtnStop->OnClick = [this](fw::TObject*) {
            log.push_back("stop " + std::to_string(form->ModalResult()));
            form->BitBtnStart->SetEnabled(true);
            form->BitBtnStop->SetEnabled(false);
        };
        form->Show();
        app.ProcessMessages();
    }

    desktop::HeadlessDesktop desk;
    fw::TApplication app { desk };
    TFormTickmeter* form = nullptr;
    std::vector<std::string> log;

    desktop::WindowId window() const { return form->HandleIfExists(); }
    void key(desktop::Key k, unsigned modifiers = 0)
    {
        desk.key(k, modifiers, k == desktop::Key::Space ? " " : "");
        app.ProcessMessages();
    }
    // A left click at a point of a control (its own coordinates).
    void click(fw::TControl& c, fw::Point p = { 10, 10 })
    {
        desk.click(c.ClientToScreen(p));
        app.ProcessMessages();
    }
    // The presented window's pixel at a point of a control, 0xRRGGBB.
    std::uint32_t pixel(const fw::TControl& c, fw::Point p) const
    {
        return desk.window_pixel(form->HandleIfExists(), c.WindowOrigin() + p);
    }
    std::string focused() const
    {
        fw::TWinControl* active = form->ActiveControl();
        return active ? active->Name() : "";
    }
};

} // namespace layout_test
