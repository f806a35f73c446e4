// Reading the two forms from their embedded definitions, with every binary property at its full
// size: the glyphs, the icon, and a skin store of the original's size (182,556 bytes, as hex) in
// place of whatever the build embedded. Prints the median of many reads; asserts nothing. The
// windows themselves are created from the definitions as built: their skin engines read the store
// at creation, which noise in its place would fail.

#include "bench/figure.h"
#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "platform/framework/reader/form_parser.h"
#include "platform/framework/reader/resources.h"
#include "platform/system/system.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSkinSize = 182556;

// The form text with its SkinStream replaced by kSkinSize bytes of noise, written as the format
// writes binary data.
std::string with_full_skin(std::string_view name)
{
    auto data = fw::RequireResource(name);
    std::string text(reinterpret_cast<const char*>(data.data()), data.size());
    std::size_t at = text.find("SkinStream = {");
    std::size_t open = text.find('{', at);
    std::size_t close = text.find('}', open);
    std::string hex = "{";
    std::uint32_t seed = 12345;
    static const char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < kSkinSize; ++i) {
        if (i % 32 == 0)
            hex += "\n      ";
        seed = seed * 1103515245u + 12345u;
        auto byte = static_cast<std::uint8_t>(seed >> 16);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    hex += "}";
    return text.substr(0, open) + hex + text.substr(close + 1);
}

using bench::median_ms;

} // namespace

int main()
{
    forms::InitializeUnits();
    static const std::string main_text = with_full_skin("TFORMTICKMETER");
    static const std::string about_text = with_full_skin("TABOUTBOX");
    const int runs = 101;
    double parse_main = median_ms(runs, [] { fw::ParseForm(main_text); });
    double parse_about = median_ms(runs, [] { fw::ParseForm(about_text); });
    double read_main = median_ms(runs, [] { TFormTickmeter form(nullptr); });
    double read_about = median_ms(runs, [] { TAboutBox box(nullptr); });
    double both = median_ms(runs, [] {
        TFormTickmeter form(nullptr);
        TAboutBox box(nullptr);
    });

    std::printf("bench_reader: form texts of %zu and %zu bytes, skin store %zu bytes as hex, median of %d\n",
        main_text.size(), about_text.size(), kSkinSize, runs);
    std::printf("  (created from the built definitions of %zu and %zu bytes)\n",
        fw::RequireResource("TFORMTICKMETER").size(), fw::RequireResource("TABOUTBOX").size());
    std::printf("  parse TFORMTICKMETER        %8.3f ms\n", parse_main);
    std::printf("  parse TABOUTBOX             %8.3f ms\n", parse_about);
    std::printf("  create TFormTickmeter       %8.3f ms\n", read_main);
    std::printf("  create TAboutBox            %8.3f ms\n", read_about);
    std::printf("  parse both                  %8.3f ms  (aim: under 5 ms)\n", parse_main + parse_about);
    std::printf("  create both                 %8.3f ms  (aim: under 5 ms)\n", both);
    bench::figure("parse_both_forms_full_size", parse_main + parse_about, "ms", 5, "aim", "value<5");
    bench::figure("read_both_forms", both, "ms", 5, "aim", "value<5");
    return 0;
}
