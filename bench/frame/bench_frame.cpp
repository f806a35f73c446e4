// The cost of one drag step of the skinned main window: a motion event reaching the window, the
// proposed place snapped to the work area's edges, and the window moved there. On the headless
// desktop (input injected, the loop stepped) and on X11 (a private Xvfb with openbox and tint2; the
// motion sent to the window as the server would deliver it, the step counted until the server has
// the window at its new place). Prints medians in microseconds.
//
// usage: bench_frame [steps=2000]

#include "bench/figure.h"
#include "forms/UTickmtr.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/desktop/x11/x11_desktop.h"
#include "platform/framework/application.h"
#include "platform/system/system.h"
#include "tests/e2e/x_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using bench::now_us;
using bench::median;

// The pointer's path: back and forth along the top edge, through and out of the snapping distance.
desktop::Point path(int i, desktop::Point from)
{
    int dx = (i % 200) < 100 ? i % 100 : 100 - i % 100;
    return from + desktop::Point { dx * 3 - 150, -(dx % 40) - 100 };
}

double headless_step_us(int steps)
{
    desktop::HeadlessDesktop desk;
    fw::TApplication app(desk);
    app.CreateForm(FormTickmeter);
    FormTickmeter->SetBounds(400, 300, FormTickmeter->Width(), FormTickmeter->Height());
    FormTickmeter->Show();
    app.ProcessMessages();
    desktop::Point from = FormTickmeter->BoundsRect().origin() + desktop::Point { 120, 12 };
    desk.mouse_move(from);
    desk.mouse_down(from);
    app.ProcessMessages();
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        double start = now_us();
        desk.mouse_move(path(i, from), desktop::kButtonLeft);
        app.ProcessMessages();
        times.push_back(now_us() - start);
    }
    desk.mouse_up(path(steps, from), desktop::MouseButton::Left, desktop::kButtonLeft);
    app.ProcessMessages();
    app.Teardown();
    return median(times);
}

void send(Display* d, Window w, XEvent e)
{
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

double x11_step_us(int steps)
{
    xtest::XSession session;
    std::unique_ptr<desktop::Desktop> desk = desktop::open_x11_desktop(session.display_name().c_str());
    fw::TApplication app(*desk);
    app.SetTitle("Tickmeter");
    app.CreateForm(FormTickmeter);
    FormTickmeter->SetBounds(400, 300, FormTickmeter->Width(), FormTickmeter->Height());
    FormTickmeter->Show();
    Display* d = session.display();
    Window w = 0;
    session.wait_until(
        [&] {
            app.ProcessMessages();
            return (w = session.find_window(FormTickmeter->Caption())) != 0;
        },
        10000);
    if (!w) {
        std::fprintf(stderr, "bench_frame: the window did not come up on X11\n");
        return -1;
    }
    Window root = DefaultRootWindow(d);
    auto button = [&](int type, desktop::Point p) {
        XEvent e {};
        e.xbutton.type = type;
        e.xbutton.window = w;
        e.xbutton.root = root;
        e.xbutton.x = p.x - FormTickmeter->Left();
        e.xbutton.y = p.y - FormTickmeter->Top();
        e.xbutton.x_root = p.x;
        e.xbutton.y_root = p.y;
        e.xbutton.button = Button1;
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        e.xbutton.same_screen = True;
        send(d, w, e);
    };
    desktop::Point from = FormTickmeter->BoundsRect().origin() + desktop::Point { 120, 12 };
    button(ButtonPress, from);
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        desktop::Point p = path(i, from);
        desktop::Rect before = FormTickmeter->BoundsRect();
        double start = now_us();
        XEvent e {};
        e.xmotion.type = MotionNotify;
        e.xmotion.window = w;
        e.xmotion.root = root;
        e.xmotion.x = p.x - before.x;
        e.xmotion.y = p.y - before.y;
        e.xmotion.x_root = p.x;
        e.xmotion.y_root = p.y;
        e.xmotion.state = Button1Mask;
        e.xmotion.same_screen = True;
        send(d, w, e);
        // Until the step has been handled; the position asked back is a round trip, so the server has
        // carried out the move by then.
        std::int64_t deadline = sys::monotonic_ms() + 2000;
        while (FormTickmeter->BoundsRect() == before && path(i, from) != path(i - 1, from)
            && sys::monotonic_ms() < deadline) {
            if (!app.MessagePending())
                desk->wait(10);
            app.ProcessMessages();
        }
        desk->pointer_position();
        times.push_back(now_us() - start);
    }
    button(ButtonRelease, path(steps, from));
    app.ProcessMessages();
    app.Teardown();
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    double headless = headless_step_us(steps);
    std::printf("frame drag step, headless: median %.1f us over %d steps\n", headless, steps);
    bench::figure("drag_step_headless", headless, "us", 1000, "aim", "value<1000");
    double x11 = x11_step_us(steps);
    std::printf("frame drag step, X11:      median %.1f us over %d steps\n", x11, steps);
    if (x11 < 0)
        return 1; // the window did not come up: no figure
    bench::figure("drag_step_x11", x11, "us", 1000, "aim", "value<1000");
    return 0;
}
