// The program with a main form whose stored skin is malformed (the store's tag is wrong): its
// start-up fails while the main window is being created.

#include "app/tickmeter.h"
#include "forms/embedded.h"
#include "platform/framework/reader/resources.h"

#include <cctype>
#include <string>

int main()
{
    forms::InitializeUnits();
    auto stored = fw::FindResource("TFORMTICKMETER");
    static std::string text(reinterpret_cast<const char*>(stored.data()), stored.size());
    // The value's bytes in hex: the kind (one byte), then the four-byte tag; the tag's last digit
    // is changed.
    std::size_t at = text.find("SkinStream = {");
    int digits = 0;
    for (std::size_t i = at == std::string::npos ? text.size() : at + 14; i < text.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            continue;
        if (++digits == 10) {
            text[i] = text[i] == '0' ? '1' : '0';
            break;
        }
    }
    fw::RegisterResource("TFORMTICKMETER", text);
    return TickmeterMain();
}
