// The measuring loop run for a long time through the real program on the headless desktop, with the
// scripted system (nothing sleeps): Stop, Start, About and the popup menu mixed in by a fixed seed.
// What the process holds once the run has settled (after the first thousand passes) is what it holds
// at the end: resident memory, windows, image surfaces and components.

#include "app/tickmeter.h"
#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "platform/desktop/headless/headless_desktop.h"
#include "platform/framework/application.h"
#include "platform/graphics/graphics.h"
#include "platform/system/scripted_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>

// Freed memory goes straight back to the allocator under AddressSanitizer too, so that resident
// memory measures what is held rather than the quarantine's filling.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

namespace {

using desktop::Key;
using desktop::MouseButton;

// The sanitizer build runs a tenth of the passes: its allocator makes each one several times slower.
// Resident memory may still gain the odd page touched for the first time (more of them under the
// sanitizer, whose own bookkeeping grows by a few hundred KiB from run to run, so its bound is loose:
// there the leak checker at exit and the live counts catch what leaks); a leak of 16 bytes a pass
// adds 1.5 MiB over the release build's full run.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPasses = 10'000;
constexpr long kResidentSlackKib = 2048;
#else
constexpr int kPasses = 100'000;
constexpr long kResidentSlackKib = 64;
#endif
constexpr int kSettled = 1'000;
constexpr int kMaxDepth = 4; // nested runs that the menu's Start may build up before a Stop is chosen

long resident_pages()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

struct Snapshot {
    int pass = 0;
    long resident_kib = 0;
    std::size_t windows = 0;
    long surfaces = 0;
    long components = 0;
};

class Soak : public ::testing::Test {
protected:
    sys::ScriptedSystem system;
    sys::ScopedSystem scoped { system };
    desktop::HeadlessDesktop desk;
    std::mt19937 rng { 20270101u }; // the engine's output is fixed by the standard; distributions are not
    int passes = 0;
    int boxes = 0;
    int stops = 0, abouts = 0, menus = 0, starts = 0; // what the user did, for the record
    enum class MenuChoice { Escape, Start, Stop, About };
    MenuChoice menu_choice = MenuChoice::Escape;
    std::optional<Snapshot> settled, last;
    bool exit_posted = false;
    long page_kib = sysconf(_SC_PAGESIZE) / 1024;

    unsigned roll(unsigned n) { return static_cast<unsigned>(rng() % n); }

    void SetUp() override
    {
        fw::SetMessageBoxObserver([this](const fw::MessageBoxInfo& info) {
            ++boxes;
            ADD_FAILURE() << "an error box at pass " << passes << ": " << info.text;
        });
        system.on_sleep = [this](unsigned ms) { ms == 10 ? measuring() : during(); };
        desk.on_idle = [this] { idle(); };
    }
    void TearDown() override
    {
        fw::SetMessageBoxObserver(nullptr);
        FormTickmeter = nullptr;
        AboutBox = nullptr;
    }

    bool quiet() const
    {
        return forms::NestedMeasuringRuns() == 1 && !AboutBox->Visible() && desk.input_grab() == 0;
    }

    Snapshot snapshot() const
    {
        return { passes, resident_pages() * page_kib, desk.stacking().size(), gfx::Image::live_surfaces(),
            fw::TComponent::LiveCount() };
    }

    // The first sleep of a measurement: its count, and the snapshots.
    void measuring()
    {
        system.calls.clear(); // the scripted system's record would grow with the run
        ++passes;
        system.script_count(2'000'000'000u + roll(1'000'000));
        if (passes >= kSettled && !settled && quiet())
            settled = snapshot();
        if (passes >= kPasses && !last && quiet())
            last = snapshot();
        if (passes > kPasses + 10'000) {
            ADD_FAILURE() << "the run does not settle into a quiet pass";
            post_exit();
        }
    }

    void post_exit()
    {
        if (exit_posted)
            return;
        exit_posted = true;
        fw::Application->PostMessage([] { FormTickmeter->Exit1->Click(); });
    }

    fw::Point centre(fw::TControl* c) const { return c->ClientToScreen({ c->Width() / 2, c->Height() / 2 }); }

    void open_menu(MenuChoice choice)
    {
        ++menus;
        menu_choice = choice;
        fw::Point p = FormTickmeter->SeSkinLabel1->ClientToScreen({ 5, 5 });
        desk.mouse_move(p);
        desk.click(p, MouseButton::Right);
    }

    // The long sleep of a measurement: what the user does meanwhile.
    void during()
    {
        if (last) {
            post_exit();
            return;
        }
        const bool deep = forms::NestedMeasuringRuns() >= kMaxDepth;
        unsigned r = roll(1000);
        if (r < 20) {
            ++stops;
            desk.click(centre(FormTickmeter->BitBtnStop));
        } else if (r < 30) {
            ++abouts;
            fw::Application->PostMessage([] { FormTickmeter->About1->Click(); });
        } else if (r < 50) {
            MenuChoice choices[] = { MenuChoice::Escape, deep ? MenuChoice::Stop : MenuChoice::Start,
                MenuChoice::Stop, MenuChoice::About };
            open_menu(choices[roll(4)]);
        } else if (r < 55 && !deep) {
            ++starts;
            fw::Application->PostMessage([] { FormTickmeter->Start->Click(); });
        }
    }

    // The tool waits for input: a box to close, a menu to use, or the loop has ended.
    void idle()
    {
        if (passes > kPasses + 10'000) {
            fw::Application->Terminate();
            return;
        }
        if (AboutBox->Visible()) {
            switch (roll(4)) {
            case 0:
                desk.key(Key::Return);
                break;
            case 1:
                desk.key(Key::Escape);
                break;
            case 2:
                desk.request_close(AboutBox->Handle());
                break;
            default:
                desk.click(centre(AboutBox->OKButton));
                break;
            }
            return;
        }
        if (desk.input_grab() != 0) {
            int downs = 0;
            switch (menu_choice) {
            case MenuChoice::Escape:
                desk.key(Key::Escape);
                return;
            case MenuChoice::Start:
                downs = 1;
                break;
            case MenuChoice::Stop:
                downs = 2;
                break;
            case MenuChoice::About:
                downs = 3;
                break;
            }
            for (int i = 0; i < downs; ++i)
                desk.key(Key::Down);
            desk.key(Key::Return);
            return;
        }
        if (last) {
            post_exit();
            return;
        }
        // Not measuring: start again, with the button or from the menu.
        if (roll(2) == 0)
            desk.click(centre(FormTickmeter->BitBtnStart));
        else
            open_menu(MenuChoice::Start);
    }
};

TEST_F(Soak, NothingGrowsOverTheMeasuringPasses)
{
    long components_before = fw::TComponent::LiveCount();
    long surfaces_before = gfx::Image::live_surfaces();
    int code = fw::RunProgram(desk, [] {
        InitializeProgram();
        Tickmeter();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(boxes, 0);
    ASSERT_TRUE(settled);
    ASSERT_TRUE(last);
    std::printf("soak: %d passes, %d stops, %d abouts, %d menus, %d nested starts\n", passes, stops, abouts,
        menus, starts);
    std::printf("soak: after pass %d: %ld KiB resident, %zu windows, %ld surfaces, %ld components; "
                "after pass %d: %ld KiB, %zu, %ld, %ld\n",
        settled->pass, settled->resident_kib, settled->windows, settled->surfaces, settled->components,
        last->pass, last->resident_kib, last->windows, last->surfaces, last->components);
    EXPECT_EQ(last->windows, settled->windows);
    EXPECT_EQ(last->surfaces, settled->surfaces);
    EXPECT_EQ(last->components, settled->components);
    EXPECT_LE(last->resident_kib - settled->resident_kib, kResidentSlackKib) << "resident memory grew";
    // And the program's end frees all of it.
    EXPECT_EQ(fw::TComponent::LiveCount(), components_before);
    EXPECT_EQ(gfx::Image::live_surfaces(), surfaces_before);
    EXPECT_TRUE(desk.stacking().empty());
}

} // namespace
