// The panes' slides, the splitters and the library header, and what follows a finished load of
// the details page.

#include "mainwindow/WNDMain.h"

#include "app/Resources.h"
#include "controls/ActionBar.h"
#include "controls/SliderExtensions.h"
#include "controls/Splitter.h"
#include "controls/SuperSlider.h"
#include "controls/canvasbutton.h"
#include "controls/txtCounter.h"
#include "lists/cLibraryHeader.h"
#include "mainwindow/CCDomainDetails.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowTimers.h"
#include "mainwindow/PaneSlides.h"
#include "viewer/cSitePreview.h"

#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWebEngineView>

namespace {

// Timer modes for `MainWindowTimers::SetMode`. A slide repeats until its own step sets the mode to
// 0.
constexpr int kSlideRepeating = 2;
constexpr int kOnce = 1;
// Dragged this close to the window's bottom, the splitter nudges a window at its minimum size.
constexpr int kSplitterNudgeZone = 50;
const QColor kActiveBar(0xC6, 0xC6, 0xC6);
const QColor kInactiveBar(0xCB, 0xCB, 0xCB);

void SetHeight(QWidget *control, int height)
{
    control->resize(control->width(), height);
}

void SetTop(QWidget *control, int top)
{
    control->move(control->x(), top);
}

// Moves a control right by `delta` and narrows it by as much.
void ShiftLeftEdge(QWidget *control, int delta)
{
    control->setGeometry(control->x() + delta, control->y(), control->width() - delta, control->height());
}

} // namespace

// Performs one tick of the preview slide. The current geometry is read from the controls,
// `PaneSlides::PreviewStep` works out the next position towards `PreviewVisible`, and the result
// is written back. Only `Increaser` is carried between ticks outside the controls, and the details
// slide uses the same member.
void WNDMain::PreviewSlider_Action(QTimer *timer)
{
    cSitePreview *pane = CNVSmallPreview();
    cLibraryListbox *list = LSTLibrary();
    PaneSlides::Preview state;
    state.step = Increaser;
    state.listTop = list->y();
    state.listHeight = list->height();
    state.paneTop = pane->y();
    state.paneHeight = pane->height();
    // `isHidden()` reports the pane's own flag. `isVisible()` would also be false whenever the
    // window around it is not shown.
    state.paneVisible = !pane->isHidden();
    state = PaneSlides::PreviewStep(state, PreviewVisible);
    Increaser = state.step;
    pane->setGeometry(pane->x(), state.paneTop, pane->width(), state.paneHeight);
    pane->setVisible(state.paneVisible);
    SetHeight(list, state.listHeight);
    // Stopping the timer also makes the preview button answer again, since `CBPreview_Action`
    // ignores clicks while the mode is not 0.
    if (!state.running)
        MainWindowTimers::SetMode(timer, 0);
}

// Performs one tick of the details pane's slide, in the same read, step and write back manner as
// the preview's, with `DomainDetailsVisible` as the goal. More controls take part because the
// viewer, its scroll bars, the filler and the splitter all have to move together.
void WNDMain::PreviewSlider1_Action(QTimer *timer)
{
    DomainViewer *viewer = Displayer();
    PaneSlides::Details state;
    state.step = Increaser;
    state.viewerTop = viewer->y();
    state.viewerHeight = viewer->height();
    state.lastViewerHeight = LastDomainInfoHeight;
    state.hScrollVisible = !HScroll()->isHidden();
    state.hScrollHeight = HScroll()->height();
    state.hScrollTop = HScroll()->y();
    // The header takes up room only in view mode 1; in other modes it counts as 0.
    state.headerHeight = viewer->Mode() == 1 ? viewer->HeaderHeight() : 0;
    state.vScrollHeight = VScroll()->height();
    state.fillerTop = REFiller()->y();
    state.fillerHeight = REFiller()->height();
    state.splitterTop = Splitter1()->y();
    state.splitterHeight = Splitter1()->height();
    state.paneTop = CCDomainDetails1()->y();
    state.paneHeight = CCDomainDetails1()->height();
    state.listTop = LSTLibrary()->y();
    state.listHeight = LSTLibrary()->height();
    state.previewHeight = CNVSmallPreview()->height();
    state.windowHeight = ContentSize().height();
    state = PaneSlides::DetailsStep(state, DomainDetailsVisible);

    // Only part of the state is written back. The library list, the preview height and the window
    // height serve as input to the calculation and are not changed here.
    Increaser = state.step;
    SetHeight(viewer, state.viewerHeight);
    SetTop(Splitter1(), state.splitterTop);
    CCDomainDetails1()->setGeometry(CCDomainDetails1()->x(), state.paneTop, CCDomainDetails1()->width(), state.paneHeight);
    SetHeight(VScroll(), state.vScrollHeight);
    SetTop(HScroll(), state.hScrollTop);
    SetTop(REFiller(), state.fillerTop);
    // The step decides how often the viewer is told of its new size, possibly not at all. This
    // comes after the scroll bars and the filler are placed, so the viewer finds them in their new
    // positions.
    for (int i = 0; i < state.viewerResizes; ++i)
        viewer->Resized();
    if (!state.running)
        MainWindowTimers::SetMode(timer, 0);
}

// Puts the page back at the remembered `ScrollPos`, provided the pane has a web view. The focus is
// not assigned directly but through a single shot of `TMRSetFocus`, whose action calls
// `AssignFocus`.
void WNDMain::CCDomainDetails1_DocumentLoaded(CCDomainDetails *pane, const QImage &)
{
    if (pane->HTMLViewer1())
        pane->SetScrollPosition(ScrollPos);
    // The focus goes back to where it was once the page has settled.
    MainWindowTimers::SetMode(TMRSetFocus(), kOnce);
}

void WNDMain::TMRSetFocus_Action(QTimer *)
{
    AssignFocus();
}

void WNDMain::Splitter1_MouseUp(Splitter *, int, int) {}

void WNDMain::Splitter1_Open(Splitter *bar)
{
    // The casts are needed because a braced list in a range loop must hold a single type, here
    // `QWidget *`.
    for (QWidget *control : {static_cast<QWidget *>(CBFTP()), static_cast<QWidget *>(CBInfo()),
                             static_cast<QWidget *>(ZoomView()), static_cast<QWidget *>(sldWinZoomView()),
                             static_cast<QWidget *>(cHeaderSpacer()), REFiller(), static_cast<QWidget *>(txtTotal())})
        bar->AvoidControls.append(control);
    SetSplitterMax();
}

// Near the bottom edge, a window at exactly its minimum height or width is made one pixel larger
// in that direction. With a content height of 600 this applies once the bar's top is beyond 550.
void WNDMain::Splitter1_Split(Splitter *bar)
{
    using namespace MainWindowLayout;
    const QSize content = ContentSize();
    if (bar->y() > content.height() - kSplitterNudgeZone) {
        if (content.height() == kMinHeight)
            SetContentSize(QSize(content.width(), content.height() + 1));
        // The size is read again rather than taken from `content`, so the extra pixel of height
        // just added is not lost when the width changes.
        if (ContentSize().width() == kMinWidth)
            SetContentSize(QSize(ContentSize().width() + 1, ContentSize().height()));
    }
    SetTop(REFiller(), HScroll()->y());
    Displayer()->Resized();
}

void WNDMain::HSplitter_MouseUp(Splitter *, int, int) {}

void WNDMain::HSplitter_Open(Splitter *bar)
{
    for (QWidget *control : {REFiller(), static_cast<QWidget *>(cHeaderSpacer()), static_cast<QWidget *>(VScroll())})
        bar->AvoidControls.append(control);
}

void WNDMain::HSplitter_Split(Splitter *)
{
    Displayer()->Resized();
    CCDomainDetails1()->update();
}

// Draws a single vertical line down the middle of the bar, in a shade that depends on whether its
// window is active. Integer division puts the line at x 4 on a bar 9 wide.
void WNDMain::HSplitter_CustomPaint(Splitter *bar, QPainter &g)
{
    g.setPen(bar->isActiveWindow() ? kActiveBar : kInactiveBar);
    const int x = bar->width() / 2;
    g.drawLine(x, 0, x, bar->height());
}

void WNDMain::cLibraryHeader1_Open(cLibraryHeader *) {}

// Everything left of the divider grows by `delta`, the divider moves by it, and everything to the
// right gives up the same width. With a delta of 20, a viewer at x 200 and 600 wide goes to x 220
// and 580 wide, so its right edge stays at 800. A negative delta does the reverse.
void WNDMain::cLibraryHeader1_Resized(cLibraryHeader *, int delta)
{
    LSTLibrary()->resize(LSTLibrary()->width() + delta, LSTLibrary()->height());
    CNVSmallPreview()->resize(CNVSmallPreview()->width() + delta, CNVSmallPreview()->height());
    HSplitter()->move(HSplitter()->x() + delta, HSplitter()->y());
    ShiftLeftEdge(ActionBarTop(), delta);
    // `NoUpdate` is held only while the viewer's own geometry changes. It is cleared before the
    // closing `Resized()`, which runs once the scroll bar and panes have their final places.
    Displayer()->NoUpdate = true;
    ShiftLeftEdge(Displayer(), delta);
    Displayer()->NoUpdate = false;
    ShiftLeftEdge(HScroll(), delta);
    ShiftLeftEdge(Splitter1(), delta);
    ShiftLeftEdge(CCDomainDetails1(), delta);
    Displayer()->Resized();
    CCDomainDetails1()->update();
}

void WNDMain::cLibraryHeader1_MouseUp(cLibraryHeader *, int, int)
{
    Displayer()->Resized();
}

// The pane gets no height and sits at the list's lower edge: a list at y 100 and 400 high puts it
// at 500. The list must therefore have its place before this runs.
void WNDMain::CNVSmallPreview_Open(cSitePreview *preview)
{
    // Closed under the library list until a preview button slides it open.
    preview->setGeometry(preview->x(), LSTLibrary()->y() + LSTLibrary()->height(), preview->width(), 0);
    preview->hide();
}

void WNDMain::CBPreview_Open(canvasbutton *button)
{
    button->SetStandbyPicture(Resources::GetPNGPicture(QStringLiteral("up.png")));
    button->SetPressedPicture(Resources::GetPNGPicture(QStringLiteral("up_alt.png")));
}

// Starts a slide in the other direction. A click during a running slide is dropped, because
// `PreviewVisible` is the goal read on every tick and changing it midway would turn the slide
// around. The arrow shows what the next click will do: "down" once the pane is opening, "up" once
// it is closing.
void WNDMain::CBPreview_Action(canvasbutton *button)
{
    if (MainWindowTimers::Mode(PreviewSlider()) != 0)
        return;
    MainWindowTimers::SetMode(PreviewSlider(), kSlideRepeating);
    PreviewVisible = !PreviewVisible;
    const QString picture = PreviewVisible ? QStringLiteral("down") : QStringLiteral("up");
    button->SetStandbyPicture(Resources::GetPNGPicture(picture + QStringLiteral(".png")));
    button->SetPressedPicture(Resources::GetPNGPicture(picture + QStringLiteral("_alt.png")));
    button->RefreshState(true);
}

void WNDMain::CBInfoOLD_Open(canvasbutton *button)
{
    button->SetStandbyPicture(Resources::GetPNGPicture(QStringLiteral("moreinfo.png")));
    button->SetPressedPicture(Resources::GetPNGPicture(QStringLiteral("moreinfo_alt.png")));
}

void WNDMain::CBInfoOLD_Action(canvasbutton *)
{
    ToggleDomainInfo();
}
