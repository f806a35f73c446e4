// Pictures of both windows for the documentation: the real program on the headless desktop with a
// scripted system (so a measurement takes no time), the main window after one measurement and the
// about box over it, each saved as a PNG cut from the composed screen.
//
// usage: tm_screenshot <folder>   (writes main-window.png and about-box.png into it)

#include "app/tickmeter.h"
#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/system/scripted_system.h"

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The window's rectangle of the composed screen, with a margin of the desktop around it.
void save_window(const desktop::HeadlessDesktop& desk, desktop::WindowId id, const std::string& path)
{
    const desktop::HeadlessWindow* window = desk.window(id);
    if (!window)
        throw std::runtime_error("no such window for " + path);
    constexpr int kMargin = 12;
    const desktop::Rect r = window->bounds;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> screen(
        desk.compose(), cairo_surface_destroy);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> cut(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width + 2 * kMargin, r.height + 2 * kMargin),
        cairo_surface_destroy);
    cairo_t* cr = cairo_create(cut.get());
    cairo_set_source_surface(cr, screen.get(), kMargin - r.x, kMargin - r.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(cut.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
    std::printf("%s: %dx%d window\n", path.c_str(), r.width, r.height);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    sys::ScriptedSystem system;
    sys::ScopedSystem scoped(system);
    // One measurement of 1,396,792,050 ticks over the 500 ms sleep: 2793.58 MHz.
    system.script_count(1'396'792'050);
    desktop::HeadlessDesktop desk;
    int step = 0;
    std::string failure;
    desk.on_idle = [&] {
        try {
            switch (step++) {
            case 0: // one measurement, then Stop
                fw::Application->PostMessage([] { FormTickmeter->BitBtnStart->Click(); });
                fw::Application->PostMessage([] { FormTickmeter->BitBtnStop->Click(); });
                break;
            case 1:
                save_window(desk, FormTickmeter->Handle(), folder + "/main-window.png");
                fw::Application->PostMessage([] { FormTickmeter->About1->Click(); });
                break;
            case 2:
                save_window(desk, AboutBox->Handle(), folder + "/about-box.png");
                AboutBox->SetModalResult(fw::mrOk);
                break;
            default:
                fw::Application->PostMessage([] { FormTickmeter->Exit1->Click(); });
            }
        } catch (const std::exception& e) {
            failure = e.what();
            fw::Application->PostMessage([] { FormTickmeter->Exit1->Click(); });
        }
    };
    int code = RunTickmeter(desk);
    if (!failure.empty()) {
        std::fprintf(stderr, "tm_screenshot: %s\n", failure.c_str());
        return 1;
    }
    return code;
}
