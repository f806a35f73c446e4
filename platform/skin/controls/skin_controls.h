#pragma once

// Registers the skinned components (TSeSkinEngine, TSeSkinForm, TSeSkinButton, TSeSkinLabel,
// TSeSkinPopupMenu, TSeSkinItem and their bases) so that forms can name them. Safe to call more
// than once.

namespace skin {

void RegisterSkinControls();

} // namespace skin
