// The main window on the headless desktop: painting the whole window into its image (and
// presenting it), and the repaint after a change of the rate label's caption. Prints the median
// time of one paint over many samples, at 96 and at 144 DPI.

#include "bench/figure.h"
#include "forms/UTickmtr.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/system/system.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::now_ns;
using bench::median_ns;

void measure(int dpi)
{
    desktop::HeadlessConfig config;
    config.dpi = dpi;
    desktop::HeadlessDesktop desk(config);
    fw::TApplication app(desk);
    TFormTickmeter* form = nullptr;
    app.CreateForm(form);
    form->Show();
    app.ProcessMessages();

    double full = median_ns(
        31, 20,
        [&] {
            form->InvalidateWindowRect({ 0, 0, form->Width(), form->Height() });
        },
        [&] { form->PaintWindow(); });

    int n = 0;
    double label = median_ns(
        31, 50,
        [&] { form->SeSkinLabel1->SetCaption("Tickmeter: " + std::to_string(2700 + n++ % 100) + ".58 MHz"); },
        [&] { form->PaintWindow(); });

    std::printf(
        "bench_layout: %d dpi: full paint median %.3f ms (aim < 2 ms), rate label repaint median %.3f ms "
        "(aim < 0.3 ms)\n",
        dpi, full / 1e6, label / 1e6);
    // The aims are set at 96 DPI.
    const std::string at = "_" + std::to_string(dpi) + "dpi";
    bench::figure(("full_paint" + at).c_str(), full / 1e6, "ms", 2, "aim", dpi == 96 ? "value<2" : "-");
    bench::figure(
        ("label_repaint" + at).c_str(), label / 1e6, "ms", 0.3, "aim", dpi == 96 ? "value<0.3" : "-");
}

} // namespace

int main()
{
    measure(96);
    measure(144);
    return 0;
}
