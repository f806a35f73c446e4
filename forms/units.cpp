/*
 * Does the one-time setup that both forms' constructors request before they read their
 * definitions.
 */
#include "forms/embedded.h"

#include "platform/framework/controls/standard_controls.h"
#include "platform/framework/reader/form_reader.h"
#include "platform/skin/controls/skin_controls.h"

namespace forms {

void InitializeUnits()
{
    // The initializer runs once, on the first call; if it throws, the next call runs it again from
    // the start.
    static const bool initialized = [] {
        fw::RegisterStandardControls();
        skin::RegisterSkinControls();
        RegisterEmbeddedResources();
        fw::InstallFormReader();
        return true;
    }();
    (void)initialized;
}

} // namespace forms
