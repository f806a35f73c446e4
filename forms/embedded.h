#pragma once

// The program's embedded resources, generated at build time from the form texts and the picture
// sources: the form definitions TFORMTICKMETER and TABOUTBOX, the stock glyphs SEBTN_OK and
// SEBTN_CANCEL and the program icon MAINICON.

namespace forms {

void RegisterEmbeddedResources();

// Makes the forms readable: registers the component classes that they name and the embedded
// resources, and sets the form reader as the framework's loader. Safe to call more than once; the
// forms' constructors call it.
void InitializeUnits();

} // namespace forms
