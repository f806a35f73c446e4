// The skinned look's cost: both windows' engines reading their skin at start-up (inflate, decode,
// DeltaHue, the painters built), and a full paint of the main window with its skin against the same
// window painted plainly (no skin: the plain frame, plain buttons). Prints medians and the ratio.
// The two engines carry the same store, so the second shares the first one's reading, as the
// windows' engines do at start-up; nothing else holds a reading while they are timed.
//
// usage: bench_skinlook [runs=200]

#include "bench/figure.h"
#include "forms/UTickmtr.h"
#include "forms/embedded.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/skin/controls/skin_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::median_ms;

double paint_ms(TFormTickmeter& form, int runs)
{
    return median_ms(runs, [&] {
        form.Invalidate();
        form.PaintWindow();
    });
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    desktop::HeadlessDesktop desk;
    fw::TApplication app(desk);
    forms::InitializeUnits();
    std::vector<std::uint8_t> store;
    {
        TFormTickmeter first(nullptr);
        store.assign(first.SeSkinEngine1->SkinStream().begin(), first.SeSkinEngine1->SkinStream().end());
    }

    double read = median_ms(runs, [&] {
        skin::TSeSkinEngine main_engine(nullptr), about_engine(nullptr);
        for (skin::TSeSkinEngine* engine : { &main_engine, &about_engine }) {
            engine->SetSkinStream(store);
            engine->ReadSkin();
        }
    });
    std::printf("both skins read (inflate, decode, DeltaHue 0, painters): median %.3f ms\n", read);
    bench::figure("skinlook_read_both_skins", read, "ms", 10, "aim", "value<10");

    TFormTickmeter form(nullptr);

    form.Show();
    desk.pump();
    double skinned = paint_ms(form, runs);
    // The same window without a skin: every linked control and the frame draw plainly.
    form.SeSkinEngine1->SetSkinStream(std::vector<std::uint8_t> { 0 });
    form.SeSkinEngine1->ReadSkin();
    form.SetFrame(nullptr);
    desk.pump();
    double plain = paint_ms(form, runs);
    std::printf("main window paint: skinned median %.3f ms, plain median %.3f ms, ratio %.2f\n", skinned,
        plain, plain > 0 ? skinned / plain : 0.0);
    bench::figure("skinlook_paint_skinned", skinned, "ms", plain, "plain_paint", "ratio<=1.5");
    return 0;
}
