// The program with a main form whose definition names a handler that the form does not have: its
// start-up fails while the main window is being created.

#include "app/tickmeter.h"
#include "forms/embedded.h"
#include "platform/framework/reader/resources.h"

#include <string>

int main()
{
    forms::InitializeUnits();
    auto stored = fw::FindResource("TFORMTICKMETER");
    static std::string text(reinterpret_cast<const char*>(stored.data()), stored.size());
    const std::string bound = "OnClick = BitBtnStartClick";
    std::size_t at = text.find(bound);
    if (at != std::string::npos)
        text.replace(at, bound.size(), "OnClick = BitBtnStartKlick");
    fw::RegisterResource("TFORMTICKMETER", text);
    return TickmeterMain();
}
