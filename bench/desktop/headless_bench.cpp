// The headless desktop's cost per frame for a 387 x 237 window: presenting the whole window image,
// presenting a small part of it, and composing the whole screen from it. Prints medians.
//
// usage: bench_desktop [rounds=501]

#include "bench/figure.h"
#include "platform/desktop/headless/headless_desktop.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using bench::median_us;

// Drops every event, so no handler's work enters the timings.
struct NullSink final : desktop::EventSink {
    void handle(const desktop::Event&) override { }
};

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0, which is raised to 1, so each median has at least one
    // sample.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 501;
    // Centred on a 1280 x 1024 screen: (1280 - 387) / 2 = 446 and (1024 - 237) / 2 = 393, rounded
    // down.
    const desktop::Rect bounds { 446, 393, 387, 237 };

    desktop::HeadlessDesktop desk;
    NullSink sink;
    desk.set_sink(&sink);
    desktop::WindowId id = desk.create_window({ desktop::WindowKind::Normal, 0, bounds, "bench" });
    desk.show_window(id, true);
    // Rounded top corners in window coordinates: the first three rows are inset by 3, 2 and 1
    // pixels on both sides, and the remaining 234 rows are full width.
    desk.set_shape(id, { { 3, 0, 381, 1 }, { 2, 1, 383, 1 }, { 1, 2, 385, 1 }, { 0, 3, 387, 234 } });
    desk.pump();

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bounds.width, bounds.height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0.8, 0.5, 0.2);
    cairo_paint(cr);
    cairo_destroy(cr);

    const desktop::Rect whole { 0, 0, bounds.width, bounds.height };
    // 3,000 of the window's 91,719 pixels, about 3 percent.
    const desktop::Rect label { 120, 90, 150, 20 };
    double present_all = median_us(rounds, [&] { desk.present(id, image, whole); });
    double present_label = median_us(rounds, [&] { desk.present(id, image, label); });
    // The caller owns the composed surface, so each round frees it, and that cost is part of the
    // figure.
    double compose = median_us(rounds, [&] { cairo_surface_destroy(desk.compose()); });
    // The point lies inside the window, which spans x 446 to 832 and y 393 to 629.
    double pixel = median_us(rounds, [&] { (void)desk.pixel({ 600, 500 }); });
    cairo_surface_destroy(image);

    std::printf("headless desktop, 387x237 shaped window on 1280x1024, median of %d rounds\n", rounds);
    std::printf("  present whole window   %8.1f us\n", present_all);
    std::printf("  present 150x20 part    %8.1f us\n", present_label);
    std::printf("  compose whole screen   %8.1f us\n", compose);
    std::printf("  read one screen pixel  %8.1f us\n", pixel);
    bench::figure("headless_present_window", present_all, "us", "-");
    bench::figure("headless_present_label", present_label, "us", present_all, "whole_window", "-");
    return 0;
}
