// The viewer's three views, the colour labels of the selected domains, the details pane's toggle
// and the splitter limit.

#include "mainwindow/WNDMain.h"

#include "app/Resources.h"
#include "controls/ActionBar.h"
#include "controls/ActionButton.h"
#include "controls/Splitter.h"
#include "controls/SuperSlider.h"
#include "controls/canvasbutton.h"
#include "database/DBGlobals.h"
#include "mainwindow/CCDomainDetails.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowTimers.h"

#include <QTimer>

namespace {

constexpr int kListRowHeight = 24;
constexpr int kListTextOffset = 30;
constexpr int kLargeListRowHeight = 65;
constexpr int kLargeListTextOffset = 75;
// The row height above which a list row shows a thumbnail.
constexpr int kLargeRowsFrom = 60;
constexpr int kTileExtraHeight = 50;
// A pane this low or lower counts as closed.
constexpr int kClosedPaneHeight = 10;
// The splitter below the viewer keeps this far from the window's bottom edge.
constexpr int kSplitterBottomLimit = 39;

void PressOnly(ActionBar *bar, const char *pressed)
{
    for (const char *identifier : {"View Icons", "View List", "View Large List"}) {
        if (ActionButton *button = bar->GetButtonByIdentifier(QLatin1String(identifier)))
            button->SetVALUE(qstrcmp(identifier, pressed) == 0);
    }
    bar->update();
}

} // namespace

bool WNDMain::ViewAsIcons()
{
    SetViewToIcons();
    return false;
}

bool WNDMain::ViewList()
{
    SetViewToList();
    return false;
}

bool WNDMain::ViewAsLargeList()
{
    SetViewToLargeList();
    return false;
}

void WNDMain::SetViewToIcons()
{
    PressOnly(ActionBarTop(), "View Icons");
    DomainViewer *viewer = Displayer();
    // Tiles already shown keep the size the zoom gave them.
    if (viewer->Mode() != 1)
        return;
    const int zoom = ZoomView()->value;
    viewer->SetObjectHeight(zoom + kTileExtraHeight);
    viewer->ObjectWidth = int(zoom * 1.5);
    viewer->setMode(0);
}

void WNDMain::SetViewToLargeList()
{
    PressOnly(ActionBarTop(), "View Large List");
    DomainViewer *viewer = Displayer();
    viewer->RemoveAllCachedObjects();
    viewer->ObjectHeight = kLargeListRowHeight;
    viewer->setColumnAlignmentOffset(0, kLargeListTextOffset);
    viewer->setMode(1);
    viewer->Resized();
}

void WNDMain::SetViewToList()
{
    PressOnly(ActionBarTop(), "View List");
    DomainViewer *viewer = Displayer();
    viewer->NoUpdate = true;
    viewer->setMode(1);
    viewer->RemoveAllCachedObjects();
    if (viewer->ObjectHeight > kLargeRowsFrom) {
        viewer->ObjectHeight = kListRowHeight;
        viewer->setColumnAlignmentOffset(0, kListTextOffset);
    }
    viewer->NoUpdate = false;
    viewer->Resized();
}

bool WNDMain::LabelLabelItem(int index)
{
    DomainViewer *viewer = Displayer();
    const auto library = DBGlobals::MyDB;
    BatchRun batch(*this, QStringLiteral("the labelling of domains"));
    QList<cDisplayObjectRef> labelled;
    {
        const TransactionOwner::Acting acting(batch.Owner());
        const int count = viewer->ListCount();
        for (int i = 0; i < count; ++i) {
            if (!viewer->Selected(i))
                continue;
            const cDisplayObjectRef domain = viewer->GetObject(i);
            // One transaction for the selection: the first label the library refuses ends it,
            // told once, and none of them is stored or shown.
            if (library && !library->SetLabelForId(domain->GetDomainId(), index, false)) {
                library->RollBackDB();
                labelled.clear();
                break;
            }
            labelled << domain;
        }
        if (library && !labelled.isEmpty() && !library->CommitDB())
            labelled.clear();
    }
    for (const cDisplayObjectRef &domain : std::as_const(labelled))
        domain->AddProperty(QStringLiteral("label"), index);
    viewer->Redraw();
    return true;
}

void WNDMain::ToggleDomainInfo()
{
    if (PreviewSlider1()->isActive())
        return;
    DomainDetailsVisible = CCDomainDetails1()->height() > kClosedPaneHeight;
    if (DomainDetailsVisible) {
        LastDomainInfoHeight = Displayer()->height();
        CBInfo()->SetStandbyPicture(Resources::hidepreview());
        CBInfo()->SetPressedPicture(Resources::hidepreview());
    } else {
        CBInfo()->SetStandbyPicture(Resources::showpreview());
        CBInfo()->SetPressedPicture(Resources::showpreview());
        // The pane needs room to open into.
        const QSize size = ContentSize();
        if (size.height() <= MainWindowLayout::kMinHeight)
            SetContentSize(size + QSize(0, 1));
        else if (size.width() <= MainWindowLayout::kMinWidth)
            SetContentSize(size + QSize(1, 0));
    }
    MainWindowTimers::SetMode(PreviewSlider1(), 2);
    DomainDetailsVisible = !DomainDetailsVisible;
}

void WNDMain::SetSplitterMax()
{
    Splitter1()->Maximum = kSplitterBottomLimit;
}
