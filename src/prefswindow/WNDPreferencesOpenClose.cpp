/*
 * Moves the settings between the preferences and the window's controls. Open fills the controls
 * from a settings copy kept in mSettings, and Close overlays the controls' values on that copy,
 * writes and saves it, then refreshes the main window. Both hinge on mLoaded, which also holds
 * back the column sync on activation.
 */
#include "prefswindow/WNDPreferences.h"

#include "app/MainWindowAccess.h"
#include "lists/MegaListbox.h"
#include "platform/RuntimeException.h"
#include "prefs/Preferences.h"
#include "prefswindow/ColumnChooser.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QLineEdit>

void WNDPreferences::Open()
{
    try {
        mSettings = PreferencesWindowSettings::Read(Preferences::instance());
        mtxtCalendar->setText(mSettings.CalendarName);
        mpopAlarm->setCurrentIndex(PreferencesWindowSettings::AlarmIndex(mSettings.AlarmType));
        mchkDomainNameOnly->setChecked(mSettings.DomainNameOnly);
        mchkUpdateOnOpen->setChecked(mSettings.CheckVersion);
        SyncColumnList();
        // Set last, so a RuntimeException from a step above leaves it false and Close stores
        // nothing.
        mLoaded = true;
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("WNDPreferences.Open"));
    }
}

void WNDPreferences::Close()
{
    // A window that never loaded the settings would write its empty controls over them.
    if (!mLoaded)
        return;
    PreferencesWindowSettings settings = mSettings;
    settings.CheckVersion = mchkUpdateOnOpen->isChecked();
    settings.CalendarName = mtxtCalendar->text();
    settings.AlarmType = mpopAlarm->currentIndex();
    settings.DomainNameOnly = mchkDomainNameOnly->isChecked();
    Preferences &preferences = Preferences::instance();
    settings.Write(preferences, ColumnsFromList());
    preferences.Save();

    MainWindowAccess *main = MainWindowAccess::instance();
    if (!main)
        return;
    // The stored widths stay as the user left them in the viewer.
    main->UpdateListHeaders(false);
    // Choosing the library entry again loads its domains with the new columns.
    const int row = main->LibraryListIndex();
    // Deselecting first makes the next call a real change of selection, though the row is the
    // same.
    main->SetLibraryListIndex(-1);
    main->SetLibraryListIndex(row);
}

void WNDPreferences::changeEvent(QEvent *event)
{
    WindowMenuWindow::changeEvent(event);
    // ActivationChange also arrives when the window loses the front, hence the isActiveWindow
    // test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && mLoaded)
        SyncColumnList();
}

TransportableItemRef WNDPreferences::ColumnsFromList() const
{
    if (mColumnEdits.IsEmpty())
        return nullptr;
    // Edits apply to the headings shown now, not those at opening.
    return ColumnChooser::StoredColumns(ColumnChooser::ColumnsAfterEdits(ShownHeadings(), ColumnRows(), mColumnEdits));
}
