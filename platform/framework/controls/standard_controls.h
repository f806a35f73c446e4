#pragma once

// Registers the plain controls (TPageControl, TTabSheet, TLabel, TPanel, TImage, TPopupMenu) so that
// forms can name them. Safe to call more than once.

namespace fw {

void RegisterStandardControls();

} // namespace fw
