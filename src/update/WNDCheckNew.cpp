/*
 * Shows the offer of a newer version and acts on the user's answer. instance() opens the single
 * window or returns the open one, and NewVersion then fills in the texts and addresses that the
 * buttons use. Install goes to the download window, or to a web page when that is not possible;
 * Skip records the version in the preferences; Remind Me Later just closes. The layout comes from
 * a table of rectangles, looked up by object name and recalculated at each resize.
 */
#include "update/WNDCheckNew.h"

#include "app/FileCommands.h"
#include "app/MenuRouter.h"
#include "app/Presenter.h"
#include "controls/cAppIcon.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "update/CheckVersionStrings.h"
#include "update/UpdateApplication.h"
#include "update/UpdateInstaller.h"
#include "update/WNDDownloadUpdate.h"
#include "windowing/ButtonKeys.h"
#include "windowing/WindowPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

namespace {

// The window deletes itself when closed, and QPointer then turns null, so the next instance()
// builds a new one.
QPointer<WNDCheckNew> gWindow;

constexpr int kMaxSize = 32000;
constexpr int kSmallTextSize = 11;
constexpr int kButtonTextSize = 12;

// Two flags on the same axis decide together: the far edge alone moves the control, both edges
// stretch it, and the near edge alone leaves it where it is.
struct Placement {
    const char *name;
    QRect frame;
    bool right;  // follows the right edge (with `left`: stretches)
    bool left;
    bool bottom; // follows the bottom edge (with `top`: stretches)
    bool top;
};

// Left, top, width and height at the window's own size, and the edges each control follows.
constexpr Placement kPlacements[] = {
    {"Canvas1", {20, 14, 64, 64}, false, true, false, true},
    {"StaticText1", {105, 14, 373, 18}, true, true, false, true},
    {"TxtINfo", {105, 41, 438, 32}, true, true, false, true},
    {"s1", {105, 78, 270, 20}, false, true, false, true},
    {"EditField1", {105, 100, 438, 195}, true, true, true, true},
    {"PBSkipThisVersion", {105, 309, 141, 20}, false, true, true, false},
    {"PBRemindMeLater", {278, 310, 135, 20}, true, false, true, false},
    {"PBGetUpdate", {425, 310, 118, 20}, true, false, true, false},
};

// The layout's text sizes count pixels, as its rectangles do.
void setTextSize(QWidget *control, int pixels, bool bold = false)
{
    QFont font = control->font();
    // A size of 0 keeps the control's own text size and changes only the weight.
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setBold(bold);
    control->setFont(font);
}

} // namespace

// A new window is shown at once, still with the placeholder for the new version in its text, so
// the caller should follow with NewVersion.
WNDCheckNew *WNDCheckNew::instance()
{
    if (!gWindow) {
        gWindow = new WNDCheckNew;
        gWindow->show();
    }
    return gWindow;
}

WNDCheckNew *WNDCheckNew::current()
{
    return gWindow;
}

WNDCheckNew::WNDCheckNew()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WNDCheckNew"));
    setWindowTitle(CheckVersionStrings::kSoftwareUpdate());
    setCentralWidget(new QWidget(this));
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kMaxSize, kMaxSize);
    resize(kWidth, kHeight);
    // The order counts from here: the two _Open methods rewrite label texts that makeControls
    // sets, and placeControls finds the controls by the object names given there.
    makeControls();
    StaticText1_Open();
    TxtINfo_Open();
    placeControls();

    AddMenuHandler(QStringLiteral("FileCloseWindow"), [this] { return FileCloseWindow(); });
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileCloseWindow(); });

    // Centred on the screen of the front window.
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a front window the primary screen is used; with no screen at all the window is not
    // centred.
    if (QWidget *front = MenuRouter::instance().FrontWindow(); front && front->screen())
        screen = front->screen();
    if (screen)
        WindowPlacement::CentreOn(this, screen->availableGeometry());
}

void WNDCheckNew::makeControls()
{
    QWidget *content = centralWidget();
    Canvas1 = new cAppIcon(content);
    StaticText1 = new QLabel(CheckVersionStrings::kNewVersionAvailable(), content);
    setTextSize(StaticText1, 0, true);
    TxtINfo = new QLabel(CheckVersionStrings::kWhichVersion(), content);
    TxtINfo->setWordWrap(true);
    TxtINfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextSize(TxtINfo, kSmallTextSize);
    s1 = new QLabel(CheckVersionStrings::kReleaseNotes(), content);
    setTextSize(s1, kSmallTextSize, true);
    EditField1 = new QPlainTextEdit(content);
    EditField1->setReadOnly(true);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PBSkipThisVersion = new QPushButton(CheckVersionStrings::kSkipThisVersion(), content);
    PBRemindMeLater = new QPushButton(CheckVersionStrings::kRemindMeLater(), content);
    setTextSize(PBRemindMeLater, kButtonTextSize);
    PBGetUpdate = new QPushButton(CheckVersionStrings::kInstallUpdate(), content);
    setTextSize(PBGetUpdate, kButtonTextSize);
    // Plain text keeps Qt from reading markup into a label, for instance when NewVersion puts a
    // version name into TxtINfo.
    for (QLabel *label : {StaticText1, TxtINfo, s1})
        label->setTextFormat(Qt::PlainText);

    // These names are the keys into kPlacements. A control whose name is not in the table is never
    // positioned by placeControls.
    const std::pair<QWidget *, const char *> names[] = {
        {Canvas1, "Canvas1"}, {StaticText1, "StaticText1"}, {TxtINfo, "TxtINfo"}, {s1, "s1"},
        {EditField1, "EditField1"}, {PBSkipThisVersion, "PBSkipThisVersion"},
        {PBRemindMeLater, "PBRemindMeLater"}, {PBGetUpdate, "PBGetUpdate"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QString::fromLatin1(name));

    connect(PBGetUpdate, &QPushButton::clicked, this, &WNDCheckNew::PBGetUpdate_Action);
    connect(PBRemindMeLater, &QPushButton::clicked, this, &WNDCheckNew::PBRemindMeLater_Action);
    connect(PBSkipThisVersion, &QPushButton::clicked, this, &WNDCheckNew::PBSkipThisVersion_Action);
    for (QPushButton *button : {PBSkipThisVersion, PBRemindMeLater, PBGetUpdate})
        button->setAutoDefault(false);
    ButtonKeys::MakeDefault(PBGetUpdate);
}

// Works from the table's rectangles and the growth over kWidth and kHeight, not from the current
// positions, so repeated resizing adds up no error. With 100 more in width and 50 in height,
// EditField1 grows from 438 by 195 to 538 by 245, PBGetUpdate moves from (425, 310) to (525, 360),
// and PBSkipThisVersion only moves down, from 309 to 359. An unknown name gives a null rectangle.
QRect WNDCheckNew::FrameFor(const QString &control, const QSize &size)
{
    const int grownWidth = size.width() - kWidth;
    const int grownHeight = size.height() - kHeight;
    for (const Placement &placement : kPlacements) {
        if (control != QLatin1String(placement.name))
            continue;
        QRect frame = placement.frame;
        if (placement.right && placement.left)
            frame.setWidth(frame.width() + grownWidth);
        else if (placement.right)
            frame.translate(grownWidth, 0);
        if (placement.bottom && placement.top)
            frame.setHeight(frame.height() + grownHeight);
        else if (placement.bottom)
            frame.translate(0, grownHeight);
        return frame;
    }
    return {};
}

void WNDCheckNew::placeControls()
{
    // An empty central widget is treated as having the design size, which puts the controls
    // exactly at the table's rectangles.
    const QSize size = centralWidget()->size().isEmpty() ? QSize(kWidth, kHeight) : centralWidget()->size();
    // Direct children only: the text field's inner parts, such as its scroll bar, are arranged by
    // the field itself.
    for (QWidget *control : centralWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect frame = FrameFor(control->objectName(), size);
        if (!frame.isNull())
            control->setGeometry(frame);
    }
}

void WNDCheckNew::resizeEvent(QResizeEvent *event)
{
    WindowMenuWindow::resizeEvent(event);
    placeControls();
}

void WNDCheckNew::StaticText1_Open()
{
    StaticText1->setText(Basic::Replace(StaticText1->text(), QStringLiteral("^0"), UpdateApplication::DisplayName()));
}

// Fills in only the running version at "^1"; "^0" stays in the text until NewVersion supplies the
// offered one.
void WNDCheckNew::TxtINfo_Open()
{
    TxtINfo->setText(Basic::Replace(TxtINfo->text(), QStringLiteral("^1"), UpdateApplication::LongVersion()));
}

// Besides the visible texts this stores what the buttons need later: pNewVersion for skipping and
// downloading, pDownloadURL for the download and pMoreInfo for the web page.
void WNDCheckNew::NewVersion(const QString &newVersion, const QString &releaseNotes, const QString &productPageURL,
                             const QString &downloadURL)
{
    pNewVersion = newVersion;
    // A later offer to the open window keeps this line: its "^0" is gone by then.
    TxtINfo->setText(Basic::Replace(TxtINfo->text(), QStringLiteral("^0"), UpdateApplication::NameAndVersion(newVersion)));
    EditField1->setPlainText(releaseNotes);
    pDownloadURL = downloadURL;
    pMoreInfo = productPageURL;
}

// Tries the ways to get the update in turn: the product page when the temporary folder cannot be
// written or no download address is known, a message when an archive could not be installed here,
// and otherwise the download window. The window closes only after the missing address or the start
// of the download; in the other cases it stays open for another choice.
void WNDCheckNew::PBGetUpdate_Action()
{
    FolderItem temporary;
    try {
        temporary = FileCommands::GetApplicationTemporaryFolder(QStringLiteral("Sitemarq"));
    } catch (const NilObjectException &) {
        return; // the user has been told why
    }
    if (!temporary.IsWriteable()) {
        UpdateApplication::OpenWebPage(pMoreInfo);
        return;
    }
    if (pDownloadURL.isEmpty()) {
        UpdateApplication::OpenWebPage(pMoreInfo);
        close();
        return;
    }
    // Only an update archive is installed in place; anything else is only downloaded.
    const bool archive = pDownloadURL.right(4).compare(QLatin1String(".zip"), Qt::CaseInsensitive) == 0;
    const FolderItem installFolder = UpdateInstaller::InstallFolder();
    const UpdateInstaller::Refusal refusal = UpdateInstaller::CanUpdateInPlace(installFolder);
    // The refusal counts only for an address ending in ".zip", in upper or lower case. Other files
    // go on to the download even where the program cannot replace itself.
    if (archive && refusal != UpdateInstaller::Refusal::None) {
        offerDownloadPage(UpdateInstaller::RefusalText(refusal, installFolder));
        return;
    }
    WNDDownloadUpdate::instance()->GetFile(pDownloadURL, pMoreInfo, pNewVersion);
    close();
}

// Explains why the update cannot be installed here and opens the product page only if the user
// picks the action button.
void WNDCheckNew::offerDownloadPage(const QString &reason)
{
    Presenter::Message m;
    m.message = Basic::Replace(CheckVersionStrings::kCantUpdateHere(), QStringLiteral("^0"), UpdateApplication::DisplayName());
    m.explanation = reason;
    m.icon = Presenter::Icon::Caution;
    m.actionCaption = CheckVersionStrings::kOpenDownloadPage();
    m.cancelCaption = CheckVersionStrings::kcancel();
    m.parent = this;
    if (Presenter::instance().ShowMessage(m) == Presenter::Button::Action)
        UpdateApplication::OpenWebPage(pMoreInfo);
}

// Stores nothing, so the version is not marked as skipped.
void WNDCheckNew::PBRemindMeLater_Action()
{
    close();
}

// The preference key contains the version, so skipping one version says nothing about the next:
// after 2.1 is skipped, 2.2 has a key of its own.
void WNDCheckNew::PBSkipThisVersion_Action()
{
    Preferences::instance().SetValue(PreferenceKeys::SkipVersion(pNewVersion), true);
    close();
}

// Serves both close commands registered in the constructor and, like Remind Me Later, leaves the
// preferences alone.
bool WNDCheckNew::FileCloseWindow()
{
    close();
    return true;
}
