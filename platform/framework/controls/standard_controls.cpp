#include "platform/framework/controls/standard_controls.h"

#include "platform/framework/controls/image.h"
#include "platform/framework/controls/label.h"
#include "platform/framework/controls/menu.h"
#include "platform/framework/controls/page_control.h"
#include "platform/framework/controls/panel.h"

namespace fw {

void RegisterStandardControls()
{
    for (const ClassInfo* info : { &TPageControl::StaticClass(), &TTabSheet::StaticClass(),
             &TLabel::StaticClass(), &TPanel::StaticClass(), &TImage::StaticClass(), &TMenu::StaticClass(),
             &TPopupMenu::StaticClass() })
        RegisterClass(*info);
}

} // namespace fw
