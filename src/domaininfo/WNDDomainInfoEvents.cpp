/*
 * Runs the Domain Information window from opening to closing: it restores place and sections, fits
 * the window to the open sections, turns between the info and notes pages and passes the keyboard
 * to and from the main window. What Close writes to the preferences is what the next Open reads. A
 * triangle leads to ToggleSection and on to FitSections, which sets the window's size; FitPages
 * then fits the page panel, the notes and the bottom buttons to it. A page turn starts in
 * FWPBNotes_Action, but the page changes in wTrans_ChangeApearance, called back by the transition.
 */
#include "domaininfo/WNDDomainInfo.h"

#include "app/MGlobals.h"
#include "app/MainWindowAccess.h"
#include "app/Resources.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextFieldUndo.h"
#include "controls/canvasbutton.h"
#include "controls/xExpandingCanvas.h"
#include "domaininfo/FWDisclosure.h"
#include "domaininfo/FWLine.h"
#include "domaininfo/FWListbox.h"
#include "domaininfo/FWPushbutton.h"
#include "domaininfo/TypeAhead.h"
#include "domaininfo/WNDSelectdate.h"
#include "lists/cScroller.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "whois/DomainQuery.h"
#include "windowing/WindowList.h"
#include "windowing/WindowPlacement.h"
#include "windowing/WindowTransition.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWheelEvent>

namespace {
constexpr double kPageTurnSeconds = 0.5;
constexpr int kNotesBottomGap = 55;
constexpr int kPanelTop = 24;
// This gap and the two below are measured from the full height kHeight to edges set when the
// controls are created: the page panel ends at 24 + 731 = 755, the buttons start at 759 and the
// notes end at 39 + 691 = 730. Moving one of those controls means changing its gap too.
constexpr int kPanelBottomGap = WNDDomainInfo::kHeight - 755;
constexpr int kButtonsBottomGap = WNDDomainInfo::kHeight - 759;
constexpr int kNotesLockedGap = WNDDomainInfo::kHeight - 730;
// Between the main window and the window opened beside it.
constexpr int kBesideGap = 8;
} // namespace

void WNDDomainInfo::Open()
{
    MGlobals::DomainInfoVisible = true;

    const QList<Section> sections = Sections();
    // ToggleSection passes the inverse of this flag to FitSections, so a toggle during the restore
    // sizes the window at once. PlaceFromPreferences works with size(), which a running animation
    // would not have brought to its end yet.
    for (const Section &section : sections)
        section.canvas->PreventAnimation = true;
    Preferences &settings = Preferences::instance();
    for (const Section &section : sections)
        section.triangle->SetValue(settings.BooleanValue(QString::fromLatin1(section.preference), section.openByDefault));
    for (const Section &section : sections)
        section.canvas->PreventAnimation = false;
    // Placed at the height its sections give it.
    PlaceFromPreferences();
    update();

    // Bound first, so the scroller sizes itself to the custom-field rows as they are added.
    cScroller1->SetRowHeight(LSTNameServers->GetRowHeight());
    cScroller1->BindListbox(LSTNameServers);
    cScroller2->SetRowHeight(LSTCustomfields->GetRowHeight());
    cScroller2->BindListbox(LSTCustomfields);
    AddCustomFieldNames();

    // Return in a field applies, as it does anywhere else in the window.
    for (QWidget *control : Controls()) {
        if (auto *textField = qobject_cast<TextFieldUndo *>(control))
            connect(textField, &TextFieldUndo::Action, this, &WNDDomainInfo::ApplyFromKeyboard);
    }
    txtNotes->viewport()->installEventFilter(this);
    TakeFocus(txtDomain);
}

// The saved corner, a first place and the work areas of all screens go to PlaceWindow together.
// The first place is beside the main window, or the current position if there is no parent or it
// has no screen.
void WNDDomainInfo::PlaceFromPreferences()
{
    Preferences &settings = Preferences::instance();
    const int left = settings.Value(PreferenceKeys::kDomainInfoLeft);
    const int top = settings.Value(PreferenceKeys::kDomainInfoTop);
    QPoint firstPlace = pos();
    QRect mainArea;
    if (QWidget *main = parentWidget()) {
        if (const QScreen *screen = main->screen()) {
            mainArea = screen->availableGeometry();
            firstPlace = DomainInfoRecord::PlaceBeside(main->frameGeometry(), size(), mainArea, kBesideGap);
        }
    }
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect frame(DomainInfoRecord::PlaceWindow(left, top, firstPlace, size(), screens, kHeaderHeight), size());
    WindowPlacement::Place(this, frame, WindowPlacement::AreaOf(frame, screens, mainArea));
}

void WNDDomainInfo::TakeFocus(QWidget *field)
{
    // Asked before the request, which some window systems answer at once and others later.
    const bool hadKeyboard = isActiveWindow();
    raise();
    activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    // Needed only if the window was not active yet, because the activation may arrive after the
    // first keys. Close stops it again.
    if (!hadKeyboard)
        mTypeAhead->Start(field);
}

void WNDDomainInfo::ToggleSection(xExpandingCanvas *canvas)
{
    // The canvas changes state first, since SectionsHeight reads GetExpanded to work out the new
    // height.
    canvas->ToggleExpanded();
    FitSections(!canvas->PreventAnimation);
}

// Starts from the height with every section open and takes off each closed one. With the FTP
// section (94) and the blog section (28) closed, the result is kHeight - 122.
int WNDDomainInfo::SectionsHeight() const
{
    // A closed section keeps the size it has open.
    int height = kHeight;
    for (const Section &section : Sections()) {
        if (!section.canvas->GetExpanded())
            height -= section.canvas->height();
    }
    return height;
}

// Place and size both come from FitFrame's result, not from the wanted frame. A resize still
// running is deleted before a new one starts, so two animations do not drive the size together.
void WNDDomainInfo::FitSections(bool animate)
{
    const QRect wanted(pos(), QSize(width(), SectionsHeight()));
    QList<QRect> screens;
    for (const QScreen *shown : QGuiApplication::screens())
        screens << shown->availableGeometry();
    const QRect own = screen() ? screen()->availableGeometry() : QRect();
    const QRect target = WindowPlacement::FitFrame(wanted, minimumSize(), WindowPlacement::AreaOf(wanted, screens, own));
    // Only the size is animated: a drag of the window meanwhile keeps its place.
    delete mSectionResize;
    if (target.topLeft() != pos() && WindowList::CanPlaceWindows())
        move(target.topLeft());
    if (animate && isVisible()) {
        auto *resizing = new QPropertyAnimation(this, "size", this);
        resizing->setDuration(xExpandingCanvas::kAnimationMs);
        resizing->setEndValue(target.size());
        mSectionResize = resizing;
        resizing->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        resize(target.size());
    }
    // The sections moved the buttons with the controls below them, also where the height stays.
    FitPages();
    DoRefresh(true);
}

bool WNDDomainInfo::CancelClose(bool appQuitting)
{
    // The keyboard goes back to the viewer before the panel fades: the main window's keys work
    // at once, also when typed right after Apply.
    if (!appQuitting && isActiveWindow())
        GiveKeyboardToViewer();
    return WNDOSXFloatingWindow::CancelClose(appQuitting);
}

// Type-ahead, picker and query are stopped before the state is saved. sOpen is cleared only if it
// still points to this window, so another window registered there stays registered.
void WNDDomainInfo::Close()
{
    mTypeAhead->Stop();
    ClosePicker();
    StopQuery();
    Preferences &settings = Preferences::instance();
    settings.SetValue(PreferenceKeys::kDomainInfoLeft, x());
    settings.SetValue(PreferenceKeys::kDomainInfoTop, y());
    MGlobals::DomainInfoVisible = false;
    for (const Section &section : Sections())
        settings.SetBooleanValue(QString::fromLatin1(section.preference), section.triangle->Value());
    if (sOpen == this)
        sOpen = nullptr;
}

void WNDDomainInfo::ClosePicker()
{
    if (WNDSelectdate *picker = WNDSelectdate::Current())
        picker->close();
}

void WNDDomainInfo::FitPages()
{
    // resizeEvent can arrive before the controls exist. Of the controls used here FWPBNotes is
    // created last, so once it is set the others are there as well.
    if (!FWPBNotes) // not built yet
        return;
    // In a window 100 lower than kHeight the panel gets 631, the notes 591 and the buttons a top
    // of 659. qMax keeps the heights from going negative.
    PagePanel1->resize(PagePanel1->width(), qMax(0, height() - kPanelTop - kPanelBottomGap));
    txtNotes->resize(txtNotes->width(), qMax(0, height() - 39 - kNotesLockedGap));
    for (FWPushbutton *button : {FWPBOK, FWPBNotes})
        WindowGeometry::SetTop(button, height() - kButtonsBottomGap);
}

void WNDDomainInfo::resizeEvent(QResizeEvent *event)
{
    WNDOSXFloatingWindow::resizeEvent(event);
    FitPages();
    DoRefresh(false);
}

void WNDDomainInfo::moveEvent(QMoveEvent *event)
{
    WNDOSXFloatingWindow::moveEvent(event);
    // The picker is a window of its own and would stay behind at the old place.
    ClosePicker();
}

void WNDDomainInfo::changeEvent(QEvent *event)
{
    WNDOSXFloatingWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    ClosePicker();
    // A button that was captioned before it had its size draws its pictures now.
    for (QWidget *control : Controls()) {
        auto *panelButton = qobject_cast<FWPushbutton *>(control);
        if (panelButton && !panelButton->HasDefaultPicture())
            panelButton->SetCaption(panelButton->Caption());
    }
}

void WNDDomainInfo::MouseDown(int, int)
{
    ClosePicker();
    GiveKeyboardToViewer();
}

void WNDDomainInfo::GiveKeyboardToViewer()
{
    if (MainWindowAccess *main = MainWindowAccess::instance()) {
        if (QWidget *viewer = main->Displayer()) {
            // The window is activated before the focus is set, because a focused widget in an
            // inactive window gets no keys.
            viewer->window()->activateWindow();
            viewer->setFocus(Qt::OtherFocusReason);
        }
    }
}

void WNDDomainInfo::FWPBNotes_Action()
{
    const int notesHeight = height() - WindowGeometry::Top(txtNotes) - kNotesBottomGap;
    txtNotes->resize(txtNotes->width(), qMax(0, notesHeight));
    ScrollBar1->resize(ScrollBar1->width(), qMax(0, notesHeight));
    if (PagePanel1->currentIndex() == 0) {
        // Set before the transition starts, because wTrans_ChangeApearance reads it when the new
        // page is due.
        NextPanel = 1;
        wTrans->TransitionWindow(this, kPageTurnSeconds, WindowTransition::kFlip, WindowTransition::kLeft);
    } else {
        wTrans->TransitionWindow(this, kPageTurnSeconds, WindowTransition::kFlip, WindowTransition::kRight);
    }
}

void WNDDomainInfo::wTrans_ChangeApearance()
{
    // The page still showing decides: page 0 leads to NextPanel, another page leads back to 0. The
    // caption names where the next click goes, so it reads Info while the notes are showing.
    if (PagePanel1->currentIndex() != 0) {
        PagePanel1->setCurrentIndex(0);
        FWPBNotes->SetCaption(QStringLiteral("Notes"));
    } else {
        PagePanel1->setCurrentIndex(NextPanel);
        FWPBNotes->SetCaption(QStringLiteral("Info"));
        txtNotes->setFocus();
    }
    DoRefresh(true);
}

void WNDDomainInfo::ScrollBar1_ValueChanged(int value)
{
    // The value is passed on unscaled, so one unit of ScrollBar1 is one unit of the text's own
    // scroll bar.
    txtNotes->verticalScrollBar()->setValue(value);
}

bool WNDDomainInfo::eventFilter(QObject *watched, QEvent *event)
{
    // Open installs this filter on the viewport, as that is where a scroll area receives its wheel
    // events. The event is not consumed here; the base class decides.
    if (event->type() == QEvent::Wheel && txtNotes && watched == txtNotes->viewport()) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        ScrollBar1->setValue(ScrollBar1->value() + wheel->angleDelta().x() / 120);
    }
    return WNDOSXFloatingWindow::eventFilter(watched, event);
}

void WNDDomainInfo::CNVCloseWindow_Open()
{
    CNVCloseWindow->SetPressedPicture(Resources::GetTiffPicture(QStringLiteral("closebutton.tiff")));
    CNVCloseWindow->SetStandbyPicture(Resources::GetPNGPicture(QStringLiteral("close.png")));
}

void WNDDomainInfo::LineOpened(FWLine *line)
{
    // Starting at -1 and one wider than the window, the line reaches both edges: in a window 306
    // wide it gets 307 and covers x from -1 to 305.
    WindowGeometry::SetLeft(line, -1);
    line->resize(width() + 1, line->height());
}
