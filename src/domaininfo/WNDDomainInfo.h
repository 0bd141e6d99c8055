#pragma once

#include "domaininfo/DomainInfoRecord.h"
#include "domaininfo/WNDOSXFloatingWindow.h"

#include <QPointer>
#include <QString>

class FWDateButton;
class FWDisclosure;
class FWLine;
class FWListbox;
class FWPushbutton;
class DomainQuery;
class PanelProgressWheel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPropertyAnimation;
class QScrollBar;
class QStackedWidget;
class TextAreaUndo;
class TextFieldUndo;
class TypeAhead;
class Updater;
class Whois;
class WindowTransition;
class canvasbutton;
class cScroller;
class xExpandingCanvas;
struct CellGraphics;

// The floating "Domain Information" panel that shows and edits one domain: name, registration,
// FTP access (the password in the keyring), hosting, name servers, blog, custom fields and notes,
// in five collapsible sections and a notes page. Apply writes the row and reports it to the
// Updater as "domainchanged", or as "domainadded" for a new domain, which has no row before Apply;
// the "i" button fills the registration fields from the whois command.
// One window at a time, reached through instance().
class WNDDomainInfo : public WNDOSXFloatingWindow {
    Q_OBJECT
public:
    // The open window, or a new one, which shows itself.
    static WNDDomainInfo *instance();
    // The open window, or nullptr.
    static WNDDomainInfo *Current();
    ~WNDDomainInfo() override;

    static constexpr int kWidth = 307;
    static constexpr int kHeight = 799;
    // No single domain chosen: the window empties and Apply is off.
    static constexpr qint64 kNoDomain = -2;

    // The row shown: -1 for a domain not yet stored.
    qint64 DomainID = -1;
    // Told about every save; the window does not own it.
    Updater *myUpdater = nullptr;

    void EditDomain(qint64 id, Updater *updater);
    // Empties the window for a domain that is stored only when applied, and takes the keyboard
    // focus in its name field.
    void NewDomain(Updater *updater);
    void ShowError();
    void ResetAllFields(bool keepDates);
    void AddCustomField(const QString &heading, const QString &column);
    void RemoveCustomField(const QString &column);

    // The members, by the names the window gives them.
    QStackedWidget *PagePanel1 = nullptr;
    TextFieldUndo *txtDomain = nullptr;
    QLabel *StaticText14 = nullptr;
    xExpandingCanvas *xExpandingCanvas1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    TextFieldUndo *txtRegistrar = nullptr;
    QLabel *StaticText5 = nullptr;
    TextFieldUndo *txtRegistrarURL = nullptr;
    QLabel *StaticText6 = nullptr;
    TextFieldUndo *CBOwner = nullptr;
    FWDateButton *FWPBCreationDate = nullptr;
    FWDateButton *FWPBExpiresDate = nullptr;
    QLabel *StaticText13 = nullptr;
    xExpandingCanvas *xExpandingCanvas2 = nullptr;
    QLabel *StaticText11 = nullptr;
    TextFieldUndo *txtFTPServer = nullptr;
    QLabel *StaticText9 = nullptr;
    TextFieldUndo *txtFTPLogin = nullptr;
    QLabel *StaticText10 = nullptr;
    TextFieldUndo *txtFTPPassword = nullptr;
    FWPushbutton *FWPBDomainInfo2 = nullptr;
    QLabel *StaticText12 = nullptr;
    xExpandingCanvas *xExpandingCanvas3 = nullptr;
    QLabel *StaticText7 = nullptr;
    TextFieldUndo *txtHost = nullptr;
    QLabel *StaticText8 = nullptr;
    TextFieldUndo *txtHostURL = nullptr;
    FWPushbutton *FWPBDomainInfo1 = nullptr;
    FWPushbutton *FWPBRemoveRow = nullptr;
    QLabel *StaticText15 = nullptr;
    FWListbox *LSTNameServers = nullptr;
    cScroller *cScroller1 = nullptr;
    PanelProgressWheel *PWQuery = nullptr;
    TextAreaUndo *txtNotes = nullptr;
    FWLine *FWLine1 = nullptr;
    FWLine *FWLine2 = nullptr;
    FWLine *FWLine3 = nullptr;
    FWDisclosure *FWDisclosure1 = nullptr;
    FWDisclosure *FWDisclosure2 = nullptr;
    FWPushbutton *FWPBDomainInfo = nullptr;
    FWDisclosure *FWDisclosure3 = nullptr;
    FWLine *FWLine4 = nullptr;
    xExpandingCanvas *xExpandingCanvas4 = nullptr;
    TextFieldUndo *txtBlogURL = nullptr;
    QLabel *StaticText17 = nullptr;
    QLabel *StaticText16 = nullptr;
    FWDisclosure *FWDisclosure4 = nullptr;
    FWLine *FWLine5 = nullptr;
    QLabel *StaticText18 = nullptr;
    FWDisclosure *FWDisclosure5 = nullptr;
    xExpandingCanvas *xExpandingCanvas5 = nullptr;
    FWListbox *LSTCustomfields = nullptr;
    cScroller *cScroller2 = nullptr;
    FWLine *FWLine6 = nullptr;
    DomainQuery *domaininfo = nullptr;
    QLabel *Canvas1 = nullptr;
    QComboBox *CBOwner1 = nullptr;
    QCheckBox *chkCheckDomain = nullptr;
    canvasbutton *CNVCloseWindow = nullptr;
    WindowTransition *wTrans = nullptr;
    FWPushbutton *FWPBOK = nullptr;
    FWPushbutton *FWPBNotes = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    Whois *whoisLookup = nullptr;

    // True while a WHOIS fill is under way.
    bool QueryRunning() const { return mQueryInFlight != 0; }
    // The fields as the controls hold them now.
    DomainInfoRecord::Fields FieldsShown() const;

    // Section table: triangle, canvas and preference key, in the order the window opens them.
    struct Section {
        FWDisclosure *triangle;
        xExpandingCanvas *canvas;
        const char *preference;
        bool openByDefault;
    };
    QList<Section> Sections() const;

protected:
    void Open() override;
    void MouseDown(int x, int y) override;
    bool CancelClose(bool appQuitting) override;
    void Close() override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WNDDomainInfo(QWidget *parent);

    // Building (WNDDomainInfoLayout.cpp).
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void SetTabOrder();
    template <class T>
    T *place(QWidget *container, const char *name, int left, int top, int width, int height);
    QLabel *label(QWidget *container, const char *name, int left, int top, int width, int height,
                  const QString &text, bool heading);
    TextFieldUndo *field(QWidget *container, const char *name, int left, int top, int width);
    FWPushbutton *button(QWidget *container, const char *name, int left, int top, int width, int height,
                         const QString &caption);

    // Loading (WNDDomainInfoLoad.cpp).
    void AddCustomFieldNames();
    // The custom-field rows made again when they no longer show the library's fields, in order.
    void SyncCustomFieldNames();
    void UpdateScrollBar() {}
    void ShowFields(const DomainInfoRecord::Fields &fields);
    QString LoadPassword(const DomainInfoRecord::Fields &fields);

    // Saving (WNDDomainInfoSave.cpp).
    void txtDomain_LostFocus();
    void FWPBOK_Action();
    bool Event_KeyDown(int key);
    void ApplyFromKeyboard();
    bool WriteDomain(const DomainInfoRecord::Fields &fields, qint64 &reportedId, QStringList &writtenColumns);

    // The FTP password (WNDDomainInfoSave.cpp).
    void txtFTPPassword_GotFocus();
    void txtFTPServer_LostFocus() {}

    // WHOIS (WNDDomainInfoWhois.cpp).
    void FWPBDomainInfo_Action();
    void domaininfo_Done();
    void PWQuery_Open();
    void StopQuery();
    void ShowQueryIdle();
    void whoisLookup_Done() {}

    // Lists (WNDDomainInfoLists.cpp).
    void FWPBDomainInfo1_Action();
    void FWPBRemoveRow_Action();
    void FWPBDomainInfo2_Action();
    void LSTNameServers_Open();
    void LSTCustomfields_Open();
    bool LSTCustomfields_CellClick(int row, int column);
    bool LSTCustomfields_CellTextPaint(CellGraphics &g, int row, int column);
    void ListChanged(FWListbox *list, cScroller *scroller);
    void ConnectLists();

    // Window events, sections and pages (WNDDomainInfoEvents.cpp).
    void ToggleSection(xExpandingCanvas *canvas);
    void FWPBNotes_Action();
    void wTrans_ChangeApearance();
    void ScrollBar1_ValueChanged(int value);
    void CNVCloseWindow_Open();
    void LineOpened(FWLine *line);
    void ClosePicker();
    void PlaceFromPreferences();
    // The height the open sections give the window, whatever height it has now.
    int SectionsHeight() const;
    // Gives the window the height of its open sections within the screen's available area, moved
    // up into it or cut to it where it does not fit, smoothly when `animate`.
    void FitSections(bool animate);
    // Brings the window to the front with the keyboard focus in `field`; keys typed before the
    // window has the keyboard go to the field too. After a message, which took the keyboard with
    // it, the field the message was about takes it back.
    void TakeFocus(QWidget *field);
    // Gives the keyboard to the main window's viewer, in front of the panel.
    void GiveKeyboardToViewer();
    // The pages end above Notes and Apply, which keep to the window's bottom: a window the screen
    // cut shows less of its page, never less of them.
    void FitPages();

    int NextPanel = 0;
    // The name of the row as it was loaded, which a save keeps without checking it again, and the
    // FTP server and login its password is kept under in the keyring.
    QString mStoredName;
    QString mStoredServer;
    QString mStoredLogin;
    // The row still held an older library's plain-text password, which a save takes out of the file.
    bool mLibraryHeldPassword = false;
    // WHOIS fills: a number for each query started; an answer for another number is ignored.
    int mQueryNumber = 0;
    int mQueryInFlight = 0;
    // The resize to the height of the open sections under way, if any.
    QPointer<QPropertyAnimation> mSectionResize;
    // Takes the keys typed while the window waits for the keyboard.
    TypeAhead *mTypeAhead = nullptr;
    static inline QPointer<WNDDomainInfo> sOpen;
};
