// The cost of one measuring pass beyond its two sleeps: the measurement's own calls, the
// formatting, the caption and the processing of the waiting messages with the repaint of the main
// window. The real forms on the headless desktop with a scripted system, so nothing sleeps; every
// pass shows a new figure, so every pass repaints.

#include "bench/figure.h"
#include "app/tickmeter.h"
#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/system/scripted_system.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::now_us;
using bench::median;

constexpr int kPasses = 3000;

} // namespace

int main()
{
    sys::ScriptedSystem system;
    sys::ScopedSystem scoped(system);
    desktop::HeadlessDesktop desk;
    std::vector<double> pass_us;
    int passes = 0;
    double last = 0;
    system.on_sleep = [&](unsigned ms) {
        system.calls.clear();
        if (ms != 10)
            return;
        double t = now_us();
        if (passes > 0)
            pass_us.push_back(t - last);
        last = t;
        system.script_count(static_cast<std::uint64_t>(1'396'792'050 + passes * 5000));
        if (++passes == kPasses)
            fw::Application->PostMessage([] { FormTickmeter->BitBtnStop->Click(); });
    };
    int step = 0;
    desk.on_idle = [&] {
        if (step++ == 0)
            fw::Application->PostMessage([] { FormTickmeter->BitBtnStart->Click(); });
        else
            fw::Application->PostMessage([] { FormTickmeter->Exit1->Click(); });
    };
    int code = RunTickmeter(desk);
    std::printf(
        "one measuring pass beyond its sleeps, median of %zu: %.1f us (aim: under 1000 us); exit %d\n",
        pass_us.size(), median(pass_us), code);
    bench::figure("pass_beyond_sleeps", median(pass_us), "us", 510000, "the_two_sleeps", "value<1000");
    return 0;
}
