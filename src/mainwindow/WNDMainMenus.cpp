// The main window's menu items: reaching them by name, binding the window's handlers to them,
// and keeping the File and View menus in step with the selection, the focus and the view.

#include "mainwindow/WNDMain.h"

#include "app/MenuBar.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "app/mLocalization.h"
#include "mainwindow/MainWindowMenuState.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"

#include <functional>

namespace {

// Searches depth first and tests each item before its own children, so the first match in menu
// order wins. The name is compared without regard to case, while the index must match exactly.
// Empty slots are skipped, but `menu` itself is not tested for null, so callers must check it
// first.
MenuItem *FindElement(MenuItem *menu, const QString &family, int index)
{
    for (int i = 0; i < menu->Count(); ++i) {
        MenuItem *item = menu->Item(i);
        if (!item)
            continue;
        if (item->Index == index && item->Name().compare(family, Qt::CaseInsensitive) == 0)
            return item;
        if (MenuItem *found = FindElement(item, family, index))
            return found;
    }
    return nullptr;
}

} // namespace

// The result is null while there is no menu bar, so callers test it before use.
MenuItem *WNDMain::MenuItemNamed(const QString &name) const
{
    MenuBar *bar = MenuRouter::instance().menuBar();
    return bar ? bar->FindItem(name) : nullptr;
}

// A negative index is turned away before the search, and an index with no element gives null.
// Loops elsewhere rely on that null to find the end of a family, counting up from 0 until nothing
// comes back.
MenuItem *WNDMain::FamilyElement(const QString &family, int index) const
{
    MenuBar *bar = MenuRouter::instance().menuBar();
    return bar && index >= 0 ? FindElement(bar, family, index) : nullptr;
}

// The handlers capture the raw `window` pointer, so none may run once that window is gone. The
// name strings are the keys under which handlers are registered; a misspelt one still compiles.
void WNDMain::AddMenuHandlers(WNDMain *window)
{
    const auto bind = [window](const char *name, bool (WNDMain::*handler)()) {
        window->AddMenuHandler(QLatin1String(name), [window, handler] { return (window->*handler)(); });
    };
    // For a family of items one method serves every element and is told which was chosen: index 3
    // under SortBy ends in `SortBy(3)`.
    const auto bindElement = [window](const char *name, bool (WNDMain::*handler)(int)) {
        window->AddElementMenuHandler(QLatin1String(name),
                                      [window, handler](int index) { return (window->*handler)(index); });
    };
    bind("FileImportCSV", &WNDMain::FileImportCSV);
    bind("FileExportAsCSV", &WNDMain::FileExportAsCSV);
    bind("FileEditSmartGroup", &WNDMain::FileEditSmartGroup);
    bindElement("Columns", &WNDMain::Columns);
    bind("ViewToggleDomainDetailsView", &WNDMain::ViewToggleDomainDetailsView);
    bind("FileNewDomain", &WNDMain::FileNewDomain);
    bind("FileNewGroup", &WNDMain::FileNewGroup);
    bind("FileNewSmartGroup", &WNDMain::FileNewSmartGroup);
    bindElement("SortBy", &WNDMain::SortBy);
    bindElement("ThemeThemes", &WNDMain::ThemeThemes);
    bind("FilePrint", &WNDMain::FilePrint);
    bind("FilePageSetup", &WNDMain::FilePageSetup);
    bind("FileCheckServerStatus", &WNDMain::FileCheckServerStatus);
    bind("FileEditDomain", &WNDMain::FileEditDomain);
    bind("FileUpdateDomainDetails", &WNDMain::FileUpdateDomainDetails);
    bind("FileDeleteDomain", &WNDMain::FileDeleteDomain);
    bind("ViewAsIcons", &WNDMain::ViewAsIcons);
    bind("ViewList", &WNDMain::ViewList);
    bind("FileSyncWithiCal", &WNDMain::FileSyncWithiCal);
    bind("ViewAsLargeList", &WNDMain::ViewAsLargeList);
    bind("FileExportDomainReport", &WNDMain::FileExportDomainReport);
    bind("ViewGoToWebSite", &WNDMain::ViewGoToWebSite);
    bind("ViewOpenBlogFeed", &WNDMain::ViewOpenBlogFeed);
    bindElement("LabelLabelItem", &WNDMain::LabelLabelItem);
    bind("FileFindDuplicateDomains", &WNDMain::FileFindDuplicateDomains);
    // WindowMinimize, WindowZoom and WindowNextWindow are bound by the window base.
}

// Works in three steps: the window's present state is copied into `input`, `Decide` turns that
// into a `State`, and the rest applies it to the menus. Every item is looked up by name on each
// call and passed over if it is not found, so a menu lacking some items does no harm.
void WNDMain::EnableMenuItems()
{
    using namespace MainWindowMenuState;
    Input input;
    input.viewerSelCount = Displayer()->SelCount();
    input.viewerHasFocus = Displayer()->HasFocus;
    input.viewerMode = Displayer()->Mode();
    input.objectHeight = Displayer()->ObjectHeight;
    input.headingIndex = Displayer()->HeadingIndex();
    input.listHasFocus = LSTLibrary()->HasFocus;
    input.listSelCount = LSTLibrary()->SelCount();
    input.listIndex = LSTLibrary()->ListIndex();
    input.smartGroupSelected = LSTLibrary()->SmartGroupSelected();
    input.themeIndex = ThemeIndex;
    input.lastIcalSync = Preferences::instance().Value(PreferenceKeys::kLastIcalSync);
    // `Decide` is handed only what was copied into `input`, so a rule that depends on something
    // new needs a field filled in above this line.
    const State state = Decide(input);

    const auto item = [this](const char *name) { return MenuItemNamed(QLatin1String(name)); };
    const auto enable = [&](const char *name, bool on) {
        if (MenuItem *found = item(name))
            found->setEnabled(on);
    };
    const auto check = [&](const char *name, bool on) {
        if (MenuItem *found = item(name))
            found->SetChecked(on);
    };

    enable("FileUpdateDomainDetails", state.updateDomainDetails);
    enable("FileEditDomain", state.editDomain);
    enable("FileEditSmartGroup", state.editSmartGroup);
    // One item serves both kinds of deletion. Any target other than `Domains` gets the group
    // wording, and the text is set even when the item ends up disabled.
    if (MenuItem *remove = item("FileDeleteDomain")) {
        remove->SetText(state.deleteTarget == DeleteTarget::Domains ? mLocalization::kDeleteDomain()
                                                                    : mLocalization::kDeleteGroup());
        remove->setEnabled(state.deleteEnabled);
    }
    check("ViewAsIcons", state.asIconsChecked);
    check("ViewAsLargeList", state.asLargeListChecked);
    check("ViewList", state.asListChecked);

    // Every Columns element but the submenu's last item.
    if (MenuItem *columns = item("ViewColumns")) {
        // With five items `i` runs from 0 to 3 and the fifth is left alone. With one item or none
        // the upper bound is negative and the loop does not run.
        for (int i = 0; i <= columns->Count() - 2; ++i) {
            if (MenuItem *element = FamilyElement(QStringLiteral("Columns"), i))
                element->setEnabled(true);
        }
    }
    if (MenuItem *lastSync = item("FileLastSyncNever"))
        lastSync->SetText(state.lastSyncText);
    enable("FileExportDomainReport", state.exportDomainReport);

    if (MenuItem *sortBy = item("ViewSortBy")) {
        // Here the position in the submenu, not the element's `Index`, is compared with the
        // heading, so the items must stand in the same order as the headings. A heading of -1
        // matches no position and leaves all of them unticked.
        for (int i = 0; i < sortBy->Count(); ++i) {
            if (MenuItem *element = sortBy->Item(i)) {
                element->SetChecked(i == input.headingIndex);
                element->setEnabled(true);
            }
        }
    }
    // There is no count to go by: the loop ends at the first index without an element, so theme
    // indexes must run from 0 without a gap. Setting the tick on each one also clears the
    // previously chosen theme.
    for (int i = 0; MenuItem *theme = FamilyElement(QStringLiteral("ThemeThemes"), i); ++i)
        theme->SetChecked(i == ThemeIndex);
    // This branch only enables. When `enableLabels` is false the labels keep whatever state they
    // already have.
    if (state.enableLabels) {
        if (MenuItem *labels = item("ViewLabel")) {
            for (int j = 0; j < labels->Count(); ++j) {
                if (MenuItem *label = labels->Item(j))
                    label->setEnabled(true);
            }
        }
    }
}
