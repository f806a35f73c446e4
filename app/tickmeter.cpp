#include "app/tickmeter.h"

#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "meter/clock_rate.h"
#include "platform/desktop/x11/x11_desktop.h"
#include "platform/framework/application.h"
#include "platform/framework/reader/resources.h"
#include "platform/graphics/graphics.h"

#include <cstdio>
#include <memory>

void Tickmeter()
{
    fw::Application->Initialize();
    fw::Application->SetTitle("Tickmeter");
    fw::Application->CreateForm(FormTickmeter);
    fw::Application->CreateForm(AboutBox);
    fw::Application->Run();
}

void InitializeProgram()
{
    forms::InitializeUnits();
    fw::Application->SetIcon(gfx::decode_ico(fw::RequireResource("MAINICON")));
}

int RunTickmeter(desktop::Desktop& desk)
{
    return fw::RunProgram(desk, [] {
        InitializeProgram();
        Tickmeter();
    });
}

int TickmeterMain()
{
    // Should the display go away in the middle of a measurement, the process ends there; the
    // scheduling priorities that the measurement raised are put back first.
    desktop::set_connection_lost_handler(&RestoreMeasurementPriorities);
    std::unique_ptr<desktop::Desktop> desk;
    try {
        desk = desktop::open_x11_desktop(nullptr);
    } catch (const sys::Exception& e) {
        std::fprintf(stderr, "tickmeter: %s.\n", e.Message().c_str());
        return 1;
    }
    return RunTickmeter(*desk);
}
