#include "prefswindow/WNDPreferences.h"

#include "app/MGlobals.h"
#include "app/MainWindowAccess.h"
#include "database/DBGlobals.h"
#include "domaininfo/WNDDomainInfo.h"
#include "lists/MegaListbox.h"
#include "prefswindow/AddRemoveButtons.h"
#include "prefswindow/ColumnChooser.h"
#include "prefswindow/CustomFieldNames.h"
#include "prefswindow/PreferencesStrings.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"

namespace {

constexpr int kOKAnswer = 6;
const QString kCustomFieldPrefix = QStringLiteral("ckcustomfield");

// The domain info window when it is showing; it then keeps its list of custom fields in step.
WNDDomainInfo *ShownDomainInfo()
{
    return MGlobals::DomainInfoVisible ? WNDDomainInfo::Current() : nullptr;
}

} // namespace

// ---- The column list -----------------------------------------------------------------------------

void WNDPreferences::LSTColumns_Open()
{
    mLSTColumns->SetColumnType(0, MegaListbox::TypeCheckBox);
    // The rows keep the table's order; only the ticks say what is shown.
    SyncColumnList();
}

QStringList WNDPreferences::ShownHeadings() const
{
    MainWindowAccess *main = MainWindowAccess::instance();
    return ColumnChooser::HeadingsToTick(main ? main->GetColumnHeaders() : QString());
}

ColumnChooser::Rows WNDPreferences::ColumnRows() const
{
    ColumnChooser::Rows rows;
    for (int row = 0; row < mLSTColumns->ListCount(); ++row) {
        rows.texts << mLSTColumns->Cell(row, 0);
        rows.ticked << mLSTColumns->CellCheck(row, 0);
    }
    return rows;
}

void WNDPreferences::SyncColumnList()
{
    const ColumnChooser::Rows synced =
        ColumnChooser::Synced(ColumnRows(), MGlobals::ColumnHeaders, ShownHeadings(), mColumnEdits);
    // Rows of columns that went leave from the bottom up; the others keep their places.
    for (int row = mLSTColumns->ListCount() - 1; row >= 0; --row)
        if (!synced.texts.contains(mLSTColumns->Cell(row, 0), Qt::CaseInsensitive))
            mLSTColumns->RemoveRow(row);
    const int kept = mLSTColumns->ListCount();
    for (int row = kept; row < synced.texts.size(); ++row)
        mLSTColumns->AddRow(synced.texts.at(row));
    for (int row = 0; row < synced.texts.size(); ++row)
        if (mLSTColumns->CellCheck(row, 0) != synced.ticked.at(row))
            mLSTColumns->SetCellCheck(row, 0, synced.ticked.at(row));
    // A column that came is shown where it was added.
    if (kept > 0 && kept < synced.texts.size())
        mLSTColumns->scrollToBottom();
}

void WNDPreferences::LSTColumns_CellAction(int row, int column)
{
    if (row >= 0 && row < mLSTColumns->ListCount() && column == 0)
        mColumnEdits.Toggled(mLSTColumns->Cell(row, 0));
}

bool WNDPreferences::LSTColumns_MouseDown(int, int y)
{
    mLSTColumns->SetEnableDragReorder(ColumnChooser::DragReorderAllowed(y, mLSTColumns->GetRowHeight()));
    return false;
}

bool WNDPreferences::LSTColumns_DragReorderRows(int)
{
    if (ColumnChooser::RefusesDrop(mLSTColumns->ListIndex()))
        return true;
    mColumnEdits.reordered = true;
    return false;
}

// ---- The custom-field editor -----------------------------------------------------------------------

void WNDPreferences::LSTCustomFields_Open()
{
    for (int i = 0; i < MGlobals::DBNames.size() && i < MGlobals::ColumnHeaders.size(); ++i) {
        if (!MGlobals::DBNames.at(i).startsWith(kCustomFieldPrefix, Qt::CaseInsensitive))
            continue;
        const QString &heading = MGlobals::ColumnHeaders.at(i);
        mLSTCustomFields->AddRow(heading);
        // The tag holds the heading as stored; the text differs from it only while it is edited.
        mLSTCustomFields->SetCellTag(mLSTCustomFields->LastIndex(), 0, heading);
    }
    mARCustomField->SetRemoveEnabled(false);
}

void WNDPreferences::LSTCustomFields_Change()
{
    mARCustomField->SetRemoveEnabled(mLSTCustomFields->ListIndex() >= 0);
}

void WNDPreferences::LSTCustomFields_DoubleClick(int row)
{
    // A double click below the rows leaves the list as it is.
    if (row < 0 || row >= mLSTCustomFields->ListCount())
        return;
    mLSTCustomFields->doEditCell(row, 0);
}

void WNDPreferences::LSTCustomFields_CellAction(int row, int column)
{
    if (row < 0 || row >= mLSTCustomFields->ListCount() || column != 0)
        return;
    const QString stored = mLSTCustomFields->CellTag(row, 0).toString();
    const QString text = mLSTCustomFields->Cell(row, 0);
    QString refusal;
    switch (CustomFieldNames::CheckRename(stored, text, MGlobals::ColumnHeaders)) {
    case CustomFieldNames::Rename::Unchanged:
        return;
    case CustomFieldNames::Rename::Empty:
        refusal = PreferencesStrings::kFieldNameEmpty();
        break;
    case CustomFieldNames::Rename::InUse:
        refusal = PreferencesStrings::kFieldNameInUse();
        break;
    case CustomFieldNames::Rename::Allowed:
        break;
    }
    const auto library = DBGlobals::MyDB;
    // The row never shows a heading the library did not store.
    if (!refusal.isEmpty() || !library || !library->CustomFieldRename(stored, text)) {
        mLSTCustomFields->SetCell(row, 0, stored);
        if (!refusal.isEmpty())
            MGlobals::MsgBox(refusal, 0, this);
        return;
    }
    mLSTCustomFields->SetCellTag(row, 0, text);
    // The field keeps its place in the column list and, when shown, in the viewer.
    const int columnRow = mLSTColumns->IndexOf(stored, 0, 0);
    if (columnRow >= 0)
        mLSTColumns->SetCell(columnRow, 0, text);
    mColumnEdits.Renamed(stored, text);
    Preferences &preferences = Preferences::instance();
    if (const TransportableItemRef columns =
            ColumnChooser::WithHeadingRenamed(preferences.ObjectValue(PreferenceKeys::kColumns), stored, text))
        preferences.SetObjectValue(PreferenceKeys::kColumns, columns);
}

void WNDPreferences::ARCustomField_Add()
{
    const auto library = DBGlobals::MyDB;
    if (!library)
        return;
    // Fields that could not be read as the window opened are read, and listed, before one is added
    // beside them; the library says why when they still cannot be.
    if (!library->CustomFieldsKnown()) {
        if (!library->CustomFieldsLoad())
            return;
        mLSTCustomFields->DeleteAllRows();
        LSTCustomFields_Open();
        SyncColumnList();
    }
    const QString heading = CustomFieldNames::NewFieldHeading(mLSTCustomFields->ListCount(), MGlobals::ColumnHeaders);
    QString column;
    // A failure has been reported by the library; the list stays as it was.
    if (!library->CustomFieldCreate(heading, QString(), column))
        return;
    mLSTCustomFields->AddRow(heading);
    mLSTCustomFields->SetCellTag(mLSTCustomFields->LastIndex(), 0, heading);
    SyncColumnList();
    if (WNDDomainInfo *info = ShownDomainInfo())
        info->AddCustomField(heading, column);
}

void WNDPreferences::ARCustomField_Remove()
{
    const int row = mLSTCustomFields->ListIndex();
    const auto library = DBGlobals::MyDB;
    if (row < 0 || !library)
        return;
    if (MGlobals::MsgBox(PreferencesStrings::kConfirmDeleteField(), 1, this) != kOKAnswer)
        return;
    const QString heading = mLSTCustomFields->CellTag(row, 0).toString();
    const QString column = MGlobals::GetDBNameForDisplayColumnName(heading);
    if (!library->CustomFieldRemove(heading))
        return;
    if (WNDDomainInfo *info = ShownDomainInfo())
        info->RemoveCustomField(column);
    // The row that takes the removed row's place is selected, so the remove button follows it.
    mLSTCustomFields->RemoveSingleRow(row);
    SyncColumnList();
}
