// Text as the rate label uses it: measuring a line and drawing it, for the label's bitmap font
// (with synthetic bold), a scalable face and a substituted height. Prints the median of many runs.
//
// usage: bench_graphics [runs=2000]

#include "bench/figure.h"
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::median_us;

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const char* line = "Tickmeter: 2893.45 MHz";
    const gfx::FontDesc fonts[] = {
        { "MS Sans Serif", -13, gfx::kBold },
        { "Tahoma", -11, 0 },
        { "MS Sans Serif", -24, gfx::kBold },
    };
    gfx::Image target(400, 40);
    std::printf("bench_graphics: median of %d runs, microseconds (aim: far below 1000)\n", runs);
    for (const auto& desc : fonts) {
        gfx::Font font = gfx::Font::get(desc);
        int sink = 0;
        double get = median_us(runs, [&] { sink += gfx::Font::get(desc).line_height(); });
        double measure = median_us(runs, [&] { sink += font.measure(line).width; });
        double draw = median_us(runs, [&] {
            gfx::Canvas canvas(target.surface());
            canvas.fill_rect({ 0, 0, 400, 40 }, gfx::Color { 0xF0F0F0 });
            canvas.text(font, { 4, 4 }, line, gfx::Color { 0x0000FF });
        });
        std::printf("  %-14s %4d style %u (%s): get %.2f  measure %.2f  fill and draw %.2f%s\n",
            desc.family.c_str(), desc.height, desc.style, font.face_family().c_str(), get, measure, draw,
            sink == -1 ? " " : "");
        std::string name = "text_draw_" + std::to_string(-desc.height) + "px" + (desc.style ? "_bold" : "");
        bench::figure(name.c_str(), draw, "us", 1000, "aim", "value<1000");
    }
    return 0;
}
