/*
 * Passes the class descriptions of the skin components, the menu and item base classes among them,
 * to fw::RegisterClass one after another, so that a form being read can find them by name.
 */
#include "platform/skin/controls/skin_controls.h"

#include "platform/skin/controls/skin_button.h"
#include "platform/skin/controls/skin_engine.h"
#include "platform/skin/controls/skin_form.h"
#include "platform/skin/controls/skin_label.h"
#include "platform/skin/controls/skin_menu.h"

namespace skin {

void RegisterSkinControls()
{
    for (const fw::ClassInfo* info : { &TSeSkinEngine::StaticClass(), &TSeSkinForm::StaticClass(),
             &TSeSkinButton::StaticClass(), &TSeSkinLabel::StaticClass(), &TSeCustomPopupMenu::StaticClass(),
             &TSeSkinPopupMenu::StaticClass(), &TSeCustomItem::StaticClass(), &TSeSkinItem::StaticClass() })
        fw::RegisterClass(*info);
}

} // namespace skin
