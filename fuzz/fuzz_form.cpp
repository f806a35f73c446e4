// Feeds arbitrary bytes to the form reader as the definition of one of the tool's two forms: the
// text is parsed, and when its root names the about box that form is built from it, otherwise the
// main window (which refuses a root of another class). Building a form reads everything its
// components hold: glyphs (BMP), the icon picture (ICO) and the skin store. An error of the tool's
// own (EReadError and the others the reader raises) is the expected answer to a bad form; a crash,
// a sanitizer report, a leak or any other exception is a finding.

#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "platform/framework/properties.h"
#include "platform/framework/reader/form_parser.h"
#include "platform/framework/reader/resources.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace {

template <class Form> void build(std::span<const std::uint8_t> text, std::string_view resource)
{
    fw::RegisterResource(resource, text);
    try {
        Form form(nullptr);
    } catch (const sys::Exception&) {
    }
    // The registry holds only a view: leave no view of this input behind.
    fw::RegisterResource(resource, std::span<const std::uint8_t> {});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    forms::InitializeUnits();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> text(data, size);
    bool about = false;
    try {
        fw::FormObject tree = fw::ParseForm(std::string_view(reinterpret_cast<const char*>(data), size));
        about = fw::SameText(tree.class_name, "TAboutBox");
    } catch (const sys::Exception&) {
    }
    if (about)
        build<TAboutBox>(text, "TABOUTBOX");
    else
        build<TFormTickmeter>(text, "TFORMTICKMETER");
    return 0;
}
