/*
 * Builds the Preferences window on demand and switches its pages. instance() creates it and
 * remembers it in a guarded pointer; closing deletes the window and clears that pointer, so the
 * next opening starts with new controls. Construction goes from the content area to the toolbar,
 * pages, connections and list contents, and ends with the place on screen, each step using what
 * earlier ones made. From then on toolbar clicks select a page through TBPrefs1_Action, while the
 * lists and the add/remove pair report to their own handlers.
 */
#include "prefswindow/WNDPreferences.h"

#include "app/MainWindowAccess.h"
#include "app/MenuRouter.h"
#include "app/Resources.h"
#include "app/SystemFonts.h"
#include "app/mLocalization.h"
#include "database/DBGlobals.h"
#include "lists/MegaListbox.h"
#include "prefswindow/AddRemoveButtons.h"
#include "prefswindow/TBPrefs.h"
#include "windowing/WindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>

namespace {

// QPointer turns null by itself when the window is deleted, so no code here has to reset it.
QPointer<WNDPreferences> gWindow;

constexpr int kPagePanelHeight = 223;
constexpr int kColumnsRowHeight = 20;
constexpr int kCustomFieldsRowHeight = 22;

// Matched to TBPrefs::Buttons() by position, so a new or moved button needs the same change here.
const char *const kToolbarIcons[] = {"General.png", "calendar.png", "customfields.png"};

// The control becomes a child of the page, which deletes it, and gets a fixed position, as the
// pages have no layout to arrange it.
template <class Control>
Control *place(QWidget *page, const char *name, int left, int top, int width, int height)
{
    auto *control = new Control(page);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QCheckBox *checkBox(QWidget *page, const char *name, int top, const QString &caption)
{
    auto *box = place<QCheckBox>(page, name, 20, top, 260, 20);
    box->setText(caption);
    return box;
}

// A label of several lines in the small system font.
QLabel *note(QWidget *page, const char *name, int top, const QString &text)
{
    auto *label = place<QLabel>(page, name, 20, top, 352, 35);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(SystemFonts::SmallSystem());
    return label;
}

// A list of one column without a heading row that fills its width and takes one row at a time.
MegaListbox *singleColumnList(QWidget *page, const char *name, const QRect &frame, int rowHeight, const QFont &font)
{
    auto *list = place<MegaListbox>(page, name, frame.x(), frame.y(), frame.width(), frame.height());
    list->SetColumnCount(1);
    list->SetHasHeading(false);
    list->setFont(font);
    list->SetRowHeight(rowHeight);
    list->DefaultRowHeight = rowHeight;
    list->SetSelectionType(0);
    list->SetScrollBarVertical(true);
    list->SetScrollBarHorizontal(false);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setFrameShape(QFrame::StyledPanel);
    return list;
}

} // namespace

WNDPreferences *WNDPreferences::instance()
{
    if (!gWindow)
        gWindow = new WNDPreferences;
    return gWindow;
}

// Answers null while no window exists, which lets a caller reach an open window without creating
// one.
WNDPreferences *WNDPreferences::Current()
{
    return gWindow;
}

// The order matters: CreateControls puts the page panel on the central widget made by Layout, and
// centring comes last, once the toolbar and content have settled the window's size.
WNDPreferences::WNDPreferences()
{
    Layout();
    CreateControls();
    AddMenuHandlers();
    CenterOnParentScreen();
}

WNDPreferences::~WNDPreferences() = default;

void WNDPreferences::Layout()
{
    setObjectName(QStringLiteral("WNDPreferences"));
    setWindowTitle(mLocalization::kPreferences());
    // Together with the guarded pointer this makes every opening a new window, so nothing shown in
    // the controls carries over from the last one.
    setAttribute(Qt::WA_DeleteOnClose);
    // A document window with a close button only.
    setMinimizeButton(false);
    setZoomIcon(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("Content"));
    // The fixed content size, plus the toolbar, is what the window's own size is later derived
    // from.
    content->setFixedSize(kWidth, kHeight);
    setCentralWidget(content);
}

// The toolbar has to exist before its icons are set, and the controls before they are connected.
// The lists are opened after the connections, so anything they emit while being filled already
// reaches this window's handlers.
void WNDPreferences::CreateControls()
{
    mTBPrefs1 = new TBPrefs(this);
    addToolBar(Qt::TopToolBarArea, mTBPrefs1);
    TBPrefs1_Open();
    _CreateControls0();
    // The window keeps the size of its toolbar and content; the user cannot change it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Applies the size now, before the window is shown, so that centring works with the final
    // measurements.
    adjustSize();
    ConnectControls();
    // Custom fields that could not be read at the start are read again, so that the lists below
    // hold them all; a failure is told by the library.
    if (const auto library = DBGlobals::MyDB)
        library->LoadCustomFieldsIfUnknown();
    LSTColumns_Open();
    LSTCustomFields_Open();
}

void WNDPreferences::_CreateControls0()
{
    mPagePanel1 = place<QStackedWidget>(centralWidget(), "PagePanel1", 0, 0, kWidth, kPagePanelHeight);
    // The page constants serve both as indexes into this array and as positions in the stack, so
    // the pages must be added in that order. They are created without a parent; addWidget hands
    // them to the stack.
    QWidget *pages[3];
    for (QWidget *&page : pages) {
        page = new QWidget;
        mPagePanel1->addWidget(page);
    }
    pages[GeneralPage]->setObjectName(QStringLiteral("General"));
    pages[ICalPage]->setObjectName(QStringLiteral("iCal"));
    pages[CustomFieldsPage]->setObjectName(QStringLiteral("CustomFields"));

    // General.
    QWidget *general = pages[GeneralPage];
    mLSTColumns = singleColumnList(general, "LSTColumns", QRect(20, 17, 352, 114), kColumnsRowHeight,
                                   SystemFonts::Named(QStringLiteral("System")));
    mchkDomainNameOnly = checkBox(general, "chkDomainNameOnly", 137, QStringLiteral("Show domain name only"));
    mchkStoreInKeychain = checkBox(general, "chkStoreInKeychain", 162, QStringLiteral("Store FTP passwords in keychain"));
    // FTP passwords are kept only in the keyring, whatever the setting says.
    mchkStoreInKeychain->setChecked(true);
    mchkStoreInKeychain->setEnabled(false);
    mchkUpdateOnOpen = checkBox(general, "chkUpdateOnOpen", 190, QStringLiteral("Check for update on open"));

    // iCal.
    QWidget *iCal = pages[ICalPage];
    mStaticText2 = note(iCal, "StaticText2", 11,
                        QStringLiteral("Sync your domain expiration dates with iCal so you get notified before they "
                                       "expire."));
    mlblCalendar = place<QLabel>(iCal, "lblCalendar", 20, 55, 69, 20);
    mlblCalendar->setText(QStringLiteral("Calendar:"));
    mtxtCalendar = place<QLineEdit>(iCal, "txtCalendar", 92, 55, 280, 22);
    mlblCalendar->setBuddy(mtxtCalendar);
    mpopAlarm = place<QComboBox>(iCal, "popAlarm", 20, 89, 352, 23);
    // An item's position is the alarm type it stands for: 0, 1 or 2. Adding a choice means raising
    // PreferencesWindowSettings::kAlarmChoices too, or AlarmIndex would show the new type as "No
    // Alarm".
    mpopAlarm->addItems({QStringLiteral("No Alarm"), QStringLiteral("Message"), QStringLiteral("Message With Sound")});

    // Custom Fields.
    QWidget *fields = pages[CustomFieldsPage];
    mStaticText7 = note(fields, "StaticText7", 7,
                        QStringLiteral("Create custom fields for each domain. Double click an existing field to "
                                       "rename it."));
    mLSTCustomFields = singleColumnList(fields, "LSTCustomFields", QRect(20, 46, 352, 124), kCustomFieldsRowHeight,
                                        SystemFonts::SmallSystem());
    mLSTCustomFields->UseAlternateRows = true;
    // AddRemoveButtons fixes its own size at 45 x 20 and Qt keeps the geometry within that, so
    // only the position given here takes effect.
    mARCustomField = place<AddRemoveButtons>(fields, "ARCustomField", 311, 182, 53, 28);

    // Matches the button that TBPrefs checks at its start; no action is triggered for it, so the
    // page is set directly.
    mPagePanel1->setCurrentIndex(GeneralPage);

    // The keyboard focus goes through each page's controls in the order of their rows.
    QWidget::setTabOrder(mLSTColumns, mchkDomainNameOnly);
    // chkStoreInKeychain is passed over because a disabled control cannot take the focus.
    QWidget::setTabOrder(mchkDomainNameOnly, mchkUpdateOnOpen);
    QWidget::setTabOrder(mtxtCalendar, mpopAlarm);
}

void WNDPreferences::ConnectControls()
{
    // actionTriggered comes from a button being used, not from setChecked, so the handler can set
    // the checks without calling itself again.
    connect(mTBPrefs1, &QToolBar::actionTriggered, this, &WNDPreferences::TBPrefs1_Action);

    // These two are function members of the list, not signals, so assigning another function
    // replaces the one set here. They capture this, which is sound because the list belongs to the
    // window and goes with it.
    mLSTColumns->onMouseDown = [this](int x, int y) { return LSTColumns_MouseDown(x, y); };
    mLSTColumns->onDragReorderRows = [this](int newPosition) { return LSTColumns_DragReorderRows(newPosition); };
    connect(mLSTColumns, &MegaListbox::CellAction, this, &WNDPreferences::LSTColumns_CellAction);

    connect(mLSTCustomFields, &MegaListbox::DoubleClick, this, &WNDPreferences::LSTCustomFields_DoubleClick);
    connect(mLSTCustomFields, &MegaListbox::CellAction, this, &WNDPreferences::LSTCustomFields_CellAction);
    connect(mLSTCustomFields, &MegaListbox::Change, this, &WNDPreferences::LSTCustomFields_Change);
    connect(mARCustomField, &AddRemoveButtons::Add, this, &WNDPreferences::ARCustomField_Add);
    connect(mARCustomField, &AddRemoveButtons::Remove, this, &WNDPreferences::ARCustomField_Remove);
}

void WNDPreferences::AddMenuHandlers()
{
    // The Window menu's commands are bound by the base.
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
}

bool WNDPreferences::_FileClose_Action()
{
    // The window takes the normal Qt close path, so its close event still runs; once that is
    // accepted, WA_DeleteOnClose disposes of the window.
    close();
    return true;
}

// Prefers the screen of the main window, then that of the front window, then the primary screen,
// so that on several monitors the window opens where the user is working. With no screen at all it
// stays where it is.
void WNDPreferences::CenterOnParentScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QWidget *parent = MainWindowAccess::instance() ? MainWindowAccess::instance()->Window() : nullptr;
    if (!parent)
        parent = MenuRouter::instance().FrontWindow();
    if (parent && parent->screen())
        screen = parent->screen();
    if (!screen)
        return;
    // The available geometry leaves out areas reserved by the system, such as a task bar, so the
    // window is centred in the usable part.
    WindowPlacement::CentreOn(this, screen->availableGeometry());
}

void WNDPreferences::TBPrefs1_Open()
{
    const QList<QAction *> buttons = mTBPrefs1->Buttons();
    for (int i = 0; i < buttons.size(); ++i) {
        // The index runs over the buttons, so kToolbarIcons needs at least as many names as there
        // are buttons.
        const QImage icon = Resources::GetPNGPicture(QString::fromLatin1(kToolbarIcons[i]));
        buttons.at(i)->setIcon(QIcon(QPixmap::fromImage(icon)));
    }
}

void WNDPreferences::TBPrefs1_Action(QAction *item)
{
    // Sets every button from the one used, so the checks agree with the page even when that button
    // was already pushed.
    for (QAction *button : mTBPrefs1->Buttons())
        button->setChecked(button == item);
    // The page is chosen by objectName, so these names must stay equal to those TBPrefs gives its
    // buttons. A name that matches none leaves the current page showing.
    const QString name = item->objectName();
    if (name.compare(QLatin1String("TBGeneral"), Qt::CaseInsensitive) == 0)
        mPagePanel1->setCurrentIndex(GeneralPage);
    else if (name.compare(QLatin1String("TBiCal"), Qt::CaseInsensitive) == 0)
        mPagePanel1->setCurrentIndex(ICalPage);
    else if (name.compare(QLatin1String("TBCustomFields"), Qt::CaseInsensitive) == 0)
        mPagePanel1->setCurrentIndex(CustomFieldsPage);
}
