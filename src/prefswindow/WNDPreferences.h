#pragma once

#include "prefswindow/ColumnChooser.h"
#include "prefswindow/PreferencesWindowSettings.h"
#include "windowing/WindowMenuWindow.h"

#include <QString>

class AddRemoveButtons;
class MegaListbox;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TBPrefs;

// The one Preferences window: three pages chosen with its toolbar. General holds the column list
// (which columns the main window shows, in which order) and three check boxes; iCal the calendar
// name and the alarm of the expiry events; Custom Fields the list of custom fields, which are
// created, renamed and removed in the library at once. The column list follows the columns
// chosen elsewhere while the window is open. Everything else waits for the close: it stores
// every setting (the columns only when the user changed them here), saves the preferences file,
// and has the main window rebuild its column headings and load its listing again.
//
// The window's methods live in files by concern: construction, layout and the toolbar here
// (WNDPreferences.cpp), opening and closing (WNDPreferencesOpenClose.cpp), and the two lists
// (WNDPreferencesLists.cpp).
class WNDPreferences : public WindowMenuWindow {
    Q_OBJECT
public:
    // The content area, below the toolbar.
    static constexpr int kWidth = 392;
    static constexpr int kHeight = 230;

    // The open window, or a new one, hidden until the caller shows it.
    static WNDPreferences *instance();
    // The open window, or nullptr; never creates one.
    static WNDPreferences *Current();
    ~WNDPreferences() override;

    // ---- Controls ----
    TBPrefs *TBPrefs1() const { return mTBPrefs1; }
    QStackedWidget *PagePanel1() const { return mPagePanel1; }
    MegaListbox *LSTColumns() const { return mLSTColumns; }
    QCheckBox *chkDomainNameOnly() const { return mchkDomainNameOnly; }
    QCheckBox *chkStoreInKeychain() const { return mchkStoreInKeychain; }
    QCheckBox *chkUpdateOnOpen() const { return mchkUpdateOnOpen; }
    QLabel *StaticText2() const { return mStaticText2; }
    QLabel *lblCalendar() const { return mlblCalendar; }
    QLineEdit *txtCalendar() const { return mtxtCalendar; }
    QComboBox *popAlarm() const { return mpopAlarm; }
    QLabel *StaticText7() const { return mStaticText7; }
    MegaListbox *LSTCustomFields() const { return mLSTCustomFields; }
    AddRemoveButtons *ARCustomField() const { return mARCustomField; }

    // The pages of PagePanel1.
    enum Page { GeneralPage = 0, ICalPage = 1, CustomFieldsPage = 2 };

    // ---- Handlers of the column list and the custom-field editor (WNDPreferencesLists.cpp) ----
    void LSTColumns_Open();
    // A click on a row's box.
    void LSTColumns_CellAction(int row, int column);
    // True refuses the drop.
    bool LSTColumns_DragReorderRows(int newPosition);
    // Never takes the press over.
    bool LSTColumns_MouseDown(int x, int y);
    void LSTCustomFields_DoubleClick(int row);
    void LSTCustomFields_Open();
    void LSTCustomFields_CellAction(int row, int column);
    void LSTCustomFields_Change();
    void ARCustomField_Add();
    void ARCustomField_Remove();

    // ---- Toolbar ----
    void TBPrefs1_Action(QAction *item);
    void TBPrefs1_Open();

protected:
    // Loads the settings into the controls, at the first showing.
    void Open() override;
    // Stores the settings, saves them and refreshes the main window.
    void Close() override;
    // The column list catches up with columns chosen elsewhere whenever the window comes to the front.
    void changeEvent(QEvent *event) override;

private:
    WNDPreferences();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void AddMenuHandlers();
    bool _FileClose_Action();
    void ConnectControls();
    void CenterOnParentScreen();
    // The headings of the columns the main window shows now, in its order.
    QStringList ShownHeadings() const;
    ColumnChooser::Rows ColumnRows() const;
    // Rows for columns that came or went, ticks for the shown ones (but those the user clicked).
    void SyncColumnList();
    // The "Columns" setting with the user's changes of the column list; nothing when they made none.
    TransportableItemRef ColumnsFromList() const;

    // The settings as loaded; those the window does not show go back unchanged.
    PreferencesWindowSettings mSettings;
    bool mLoaded = false;
    ColumnChooser::Edits mColumnEdits;

    TBPrefs *mTBPrefs1 = nullptr;
    QStackedWidget *mPagePanel1 = nullptr;
    MegaListbox *mLSTColumns = nullptr;
    QCheckBox *mchkDomainNameOnly = nullptr;
    QCheckBox *mchkStoreInKeychain = nullptr;
    QCheckBox *mchkUpdateOnOpen = nullptr;
    QLabel *mStaticText2 = nullptr;
    QLabel *mlblCalendar = nullptr;
    QLineEdit *mtxtCalendar = nullptr;
    QComboBox *mpopAlarm = nullptr;
    QLabel *mStaticText7 = nullptr;
    MegaListbox *mLSTCustomFields = nullptr;
    AddRemoveButtons *mARCustomField = nullptr;
};
