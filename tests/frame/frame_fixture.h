#pragma once

// A main form and a second form, each wearing a skinned frame without a skin (the plain look with the
// skin's sizes), on the headless desktop: 1280 x 1024, work area 1280 x 994.

#include "../framework/fixture.h"
#include "platform/skin/controls/skin_form.h"
#include "platform/skin/controls/skin_paint.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace frame_testing {

using desktop::Point;
using desktop::Rect;
using skin::TSeSkinForm;
using skin::TSeWindowState;

// A popup menu that records where it was asked to open.
class LogMenu : public fw::TPopupMenu, public fw::PopupTarget {
public:
    explicit LogMenu(fw::TComponent* owner)
        : fw::TPopupMenu(owner)
    {
    }
    void Popup(int X, int Y) override { opened.push_back({ X, Y }); }
    std::vector<Point> opened;
};

// The caption buttons from the right, as a frame with every button shows them.
enum ButtonIndex { kClose, kMaximize, kMinimize, kRollup, kTray };

struct FrameFixture : fw::testing::AppFixture {
    fw::testing::TestForm* form = nullptr;
    fw::testing::TestForm* box = nullptr;
    TSeSkinForm* frame = nullptr;
    TSeSkinForm* box_frame = nullptr;
    LogMenu* popup = nullptr;
    LogMenu* tray_menu = nullptr;

    static constexpr Rect kStart { 100, 100, 300, 200 };
    static constexpr Rect kWorkArea { 0, 0, 1280, 994 };

    void SetUp() override
    {
        app.SetTitle("Tickmeter");
        gfx::Image icon(32, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                icon.set_pixel(x, y, 0xFF20A040);
        }
        app.SetIcon(std::move(icon));
        app.CreateForm(form);
        app.CreateForm(box);
        frame = new TSeSkinForm(form);
        frame->Loaded();
        popup = new LogMenu(form);
        tray_menu = new LogMenu(form);
        form->SetPopupMenu(popup);
        frame->SetTrayMenu(tray_menu);
        box_frame = new TSeSkinForm(box);
        box_frame->Loaded();
        form->SetBounds(kStart.x, kStart.y, kStart.width, kStart.height);
        form->Show();
        app.ProcessMessages();
    }

    // Runs each step at one idle turn of whatever loop waits; a loop that outlives them fails.
    void script(std::vector<std::function<void()>> steps)
    {
        desk.on_idle = [steps, i = std::size_t(0)]() mutable {
            if (i >= steps.size())
                throw std::logic_error("the loop did not end");
            steps[i++]();
        };
    }

    static Rect button_rect(const TSeSkinForm& f, int index)
    {
        desktop::Size size { f.Form()->Width(), f.Form()->Height() };
        if (const skin::FrameSkin* s = skin::frame_skin(f.SkinEngine(), f.SkinObject()))
            return s->CaptionButtonRect(size, index);
        int right = size.width - 5 - index * 23;
        return { right - 21, 4, 21, 21 };
    }
    // Screen points of a frame's parts.
    static Point button_at(const TSeSkinForm& f, int index)
    {
        Rect r = button_rect(f, index);
        return f.Form()->BoundsRect().origin() + Point { r.x + r.width / 2, r.y + r.height / 2 };
    }
    static Point caption_at(const TSeSkinForm& f)
    {
        return f.Form()->BoundsRect().origin() + Point { 60, 14 };
    }

    void click(Point p, desktop::MouseButton b = desktop::MouseButton::Left)
    {
        desk.mouse_move(p);
        desk.click(p, b);
        desk.advance_time(1000);
        app.ProcessMessages();
    }
    void double_click(Point p)
    {
        desk.mouse_move(p);
        desk.click(p);
        desk.click(p);
        desk.advance_time(1000);
        app.ProcessMessages();
    }
    void drag(Point from, std::vector<Point> to, desktop::MouseButton b = desktop::MouseButton::Left)
    {
        desk.mouse_move(from);
        desk.mouse_down(from, b);
        for (Point p : to)
            desk.mouse_move(p, desktop::kButtonLeft);
        desk.mouse_up(to.back(), b, desktop::kButtonLeft);
        desk.advance_time(1000);
        app.ProcessMessages();
    }
    const desktop::HeadlessWindow& win(fw::TCustomForm* f) { return *desk.window(f->Handle()); }
};

} // namespace frame_testing
