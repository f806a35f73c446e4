// The program with a main form whose stored skin is malformed: its start-up fails while the main
// window is being created.

#include "app/tickmeter.h"
#include "forms/embedded.h"
#include "platform/framework/reader/resources.h"
#include "tests/faults/broken_skin.h"

#include <string>

int main()
{
    forms::InitializeUnits();
    auto stored = fw::FindResource("TFORMTICKMETER");
    static const std::string text
        = with_broken_skin(std::string(reinterpret_cast<const char*>(stored.data()), stored.size()));
    fw::RegisterResource("TFORMTICKMETER", text);
    return TickmeterMain();
}
