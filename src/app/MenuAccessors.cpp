/*
 * Looks menu items up by name in the application's menu bar afresh at each call, so an accessor
 * follows a change of bar and keeps no pointer.
 */
#include "app/MenuAccessors.h"

#include "app/MenuBar.h"

namespace MenuAccessors {

MenuItem *Find(const char *name)
{
    const MenuBar *bar = MenuBar::Application();
    return bar ? bar->FindItem(QLatin1String(name)) : nullptr;
}

// The function's own name becomes the search text, so renaming an accessor also changes which item
// it finds.
#define SITEMARQ_MENU_ACCESSOR(Name) \
    MenuItem *Name() { return Find(#Name); }

SITEMARQ_MENU_ACCESSOR(WindowMenu)
SITEMARQ_MENU_ACCESSOR(WindowBringAllToFront)
SITEMARQ_MENU_ACCESSOR(WindowZoom)
SITEMARQ_MENU_ACCESSOR(WindowMinimize)
SITEMARQ_MENU_ACCESSOR(ViewToggleDomainDetailsView)
SITEMARQ_MENU_ACCESSOR(ViewLabel)
SITEMARQ_MENU_ACCESSOR(ViewColumns)
SITEMARQ_MENU_ACCESSOR(SpeechStopSpeaking)
SITEMARQ_MENU_ACCESSOR(SpeechStartSpeaking)
SITEMARQ_MENU_ACCESSOR(EditSelectAll)
SITEMARQ_MENU_ACCESSOR(EditCopy)
SITEMARQ_MENU_ACCESSOR(EditUndo)
SITEMARQ_MENU_ACCESSOR(EditRedo)

#undef SITEMARQ_MENU_ACCESSOR

} // namespace MenuAccessors
