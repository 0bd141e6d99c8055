// The viewer's columns and sorting: the chosen columns every load reads, the headings rebuilt from
// them with their stored widths, and the Columns and Sort By menus.

#include "mainwindow/WNDMain.h"

#include "app/MGlobals.h"
#include "app/MenuItem.h"
#include "app/StringFunctions.h"
#include "database/DBGlobals.h"
#include "mainwindow/ColumnChoice.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "windowing/Columns.h"
#include "windowing/SortBy.h"

#include <algorithm>
#include <cmath>

namespace {

// A column is never narrower than its heading in the list font with this much room around it.
constexpr int kHeadingRoom = 20;

// Every element of the family but the first leaves the menu.
void CloseAllButFirst(WNDMain &window, const QString &family)
{
    QList<MenuItem *> extra;
    for (int i = 1; MenuItem *item = window.FamilyElement(family, i); ++i)
        extra << item;
    for (MenuItem *item : extra)
        item->Close();
}

// The place of a heading or column name in its column table, letter case ignored; -1 when absent.
int TableIndex(const QStringList &table, const QString &name)
{
    for (int k = 0; k < table.size(); ++k)
        if (table.at(k).compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

} // namespace

QString WNDMain::GetColumnHeaders()
{
    const ColumnChoice::Shown shown = ColumnChoice::Read(Preferences::instance().ObjectValue(PreferenceKeys::kColumns),
                                                         MGlobals::ColumnHeaders, MGlobals::DBNames);
    if (shown.columnCount)
        Displayer()->setColumnCount(*shown.columnCount);
    return shown.columns;
}

void WNDMain::UpdateListHeaders(bool applyWidths)
{
    DomainViewer *viewer = Displayer();
    const QStringList names = GetColumnHeaders().split(QLatin1Char(','));
    viewer->setColumnCount(int(names.size()) - 1);
    for (int i = 0; i < names.size(); ++i) {
        const int found = TableIndex(MGlobals::DBNames, names.at(i));
        if (found < 0 || found >= MGlobals::ColumnHeaders.size())
            continue;
        const QString heading = MGlobals::ColumnHeaders.at(found);
        cDisplayColumn &column = viewer->ListColumns[i];
        column.ColumnName = heading;
        column.ColumnTag = MGlobals::DBNames.at(found);
        const int minimum =
            int(std::ceil(StringFunctions::GetStringWidth(heading, QStringLiteral("System"), 12))) + kHeadingRoom
            + column.ColumnAlignmentOffset;
        column.MinWidthActual = minimum;
        if (applyWidths) {
            const int stored = Preferences::instance().Value(PreferenceKeys::ColumnWidth(heading, i == 0));
            column.WidthActual = ColumnChoice::AppliedWidth(i, viewer->ColumnCount(), stored, minimum);
        }
    }
    AdjustDomainColumnWidths();
}

void WNDMain::AdjustDomainColumnWidths()
{
    Displayer()->Resized();
}

void WNDMain::ColumnsChanged()
{
    CloseAllButFirst(*this, QStringLiteral("SortBy"));
    DomainViewer *viewer = Displayer();
    for (int i = 0; i <= viewer->ColumnCount(); ++i) {
        MenuItem *item = i == 0 ? FamilyElement(QStringLiteral("SortBy"), 0) : new ::SortBy;
        if (!item)
            continue;
        item->SetText(viewer->Heading(i));
        item->AutoEnable = true;
        item->SetChecked(i == viewer->HeadingIndex());
    }
}

void WNDMain::RecreateViewColumnsMenu()
{
    CloseAllButFirst(*this, QStringLiteral("Columns"));
    const QStringList shown = GetColumnHeaders().split(QLatin1Char(','));
    for (int entry = 1; entry < MGlobals::ColumnHeaders.size() && entry < MGlobals::DBNames.size(); ++entry) {
        MenuItem *item = entry == 1 ? FamilyElement(QStringLiteral("Columns"), 0) : new ::Columns;
        if (!item)
            continue;
        item->SetText(MGlobals::ColumnHeaders.at(entry));
        item->SetChecked(shown.contains(MGlobals::DBNames.at(entry), Qt::CaseInsensitive));
    }
}

bool WNDMain::Columns(int index)
{
    // The choice stored below names the custom fields shown too: fields the start could not read
    // are read first, so that the choice never loses them, and while they still cannot be read
    // nothing changes (the library has said why). They come after the built-in items, which keep
    // their places.
    const auto library = DBGlobals::MyDB;
    if (library && !library->CustomFieldsKnown()) {
        const QStringList before = MGlobals::ColumnHeaders;
        if (!library->CustomFieldsLoad())
            return false;
        if (MGlobals::ColumnHeaders != before) {
            UpdateListHeaders(false);
            RecreateViewColumnsMenu();
        }
    }
    MenuItem *toggled = FamilyElement(QStringLiteral("Columns"), index);
    if (!toggled)
        return false;
    toggled->SetChecked(!toggled->isChecked());

    DomainViewer *viewer = Displayer();
    const int sortIndex = viewer->HeadingIndex();
    const int toggledColumn = viewer->GetColumnIndexByColumnName(toggled->text());
    const bool addedBeforeSort =
        sortIndex >= 1 && toggledColumn < 0
        && TableIndex(MGlobals::ColumnHeaders, toggled->text()) < TableIndex(MGlobals::ColumnHeaders, viewer->Heading(sortIndex));
    const ColumnChoice::SortMove move = ColumnChoice::KeepSortColumn(sortIndex, toggledColumn, addedBeforeSort);
    viewer->setHeadingIndex(move.beforeRebuild);

    QStringList checked;
    for (int i = 0; MenuItem *item = FamilyElement(QStringLiteral("Columns"), i); ++i)
        if (item->isChecked())
            checked << item->text();
    Preferences &preferences = Preferences::instance();
    preferences.SetObjectValue(PreferenceKeys::kColumns,
                               ColumnChoice::Stored(MGlobals::ColumnHeaders.value(0), checked));
    preferences.Save();

    UpdateListHeaders(false);
    if (move.raiseAfterRebuild)
        viewer->setHeadingIndex(viewer->HeadingIndex() + 1);
    ColumnsChanged();
    UpdateListing();
    return false;
}

bool WNDMain::SortBy(int index)
{
    Displayer()->setHeadingIndex(index);
    return false;
}
