// ProcessMessages on the headless desktop: an empty queue, and one pending paint of a small form.
// Prints the median time of one call over many samples.

#include "bench/figure.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/control.h"
#include "platform/system/system.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::now_ns;
using bench::median_ns;

} // namespace

int main()
{
    desktop::HeadlessDesktop desk;
    fw::TApplication app(desk);
    fw::TForm* form = nullptr;
    app.CreateForm(form);
    form->SetClientWidth(377);
    form->SetClientHeight(203);
    form->Show();
    app.ProcessMessages();

    // The empty pass is timed in batches, so the clock's own cost is spread over many calls.
    std::vector<double> empty;
    for (int s = 0; s < 51; ++s) {
        constexpr int kCalls = 20000;
        double start = now_ns();
        for (int i = 0; i < kCalls; ++i)
            app.ProcessMessages();
        empty.push_back((now_ns() - start) / kCalls);
    }
    std::sort(empty.begin(), empty.end());
    std::printf("bench_framework: ProcessMessages, empty queue: median %.1f ns\n", empty[empty.size() / 2]);
    bench::figure("process_messages_empty", empty[empty.size() / 2], "ns", 1000, "aim", "value<1000");

    double paint = median_ns(
        31, 20, [&] { form->Invalidate(); }, [&] { app.ProcessMessages(); });
    std::printf("bench_framework: ProcessMessages, one paint pending (%dx%d window): median %.1f us\n",
        form->Width(), form->Height(), paint / 1000);
    bench::figure("process_messages_one_paint", paint / 1000, "us", "-");
    return 0;
}
