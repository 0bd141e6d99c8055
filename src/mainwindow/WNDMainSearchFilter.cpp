// The search field's narrowing: the chosen library entry loaded again with only the domains whose
// name, as the viewer shows it, holds the search text.

#include "mainwindow/WNDMain.h"

#include "mainwindow/SearchFilter.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"

void WNDMain::FilterDomains(const QString &text)
{
    // The loader keeps the search text while it loads a narrowed entry.
    PreventFilter = true;
    cLibraryListbox *list = LSTLibrary();
    const int row = list->ListIndex();
    const DomainGroupRef group = row > cLibraryListbox::kLibraryRow ? list->GetGroup(row) : nullptr;
    const SearchFilter::Narrowed narrowed =
        SearchFilter::Statement(group, text, Preferences::instance().Value(PreferenceKeys::kDomainNameOnly));
    // The library list hands its loader only the statement; the pattern waits here to be bound.
    FilterValues = narrowed.values;
    list->mGroupSelected(narrowed.statement);
    FilterValues.clear();
    PreventFilter = false;
}
