// The viewer's events: its scroll bars and the fillers beside them, the mode's bars and sliders,
// what a change of the selection shows elsewhere, its contextual menu, keys and double click, the
// domain count, the stored column widths and the zoom sliders.

#include "mainwindow/WNDMain.h"

#include "app/Localizable.h"
#include "app/MGlobals.h"
#include "app/MenuItem.h"
#include "app/PixelLines.h"
#include "app/mLocalization.h"
#include "controls/SliderExtensions.h"
#include "controls/SuperSlider.h"
#include "controls/txtCounter.h"
#include "domaininfo/WNDDomainInfo.h"
#include "mainwindow/ControlCommands.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/ViewerBars.h"
#include "platform/RuntimeException.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "viewer/DisplayLayout.h"
#include "viewer/cSitePreview.h"
#include "viewer/mGraphics.h"

#include <QAction>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

namespace {

// A large list row: with the offset below, names start at 65 + 10 = 75, the same two numbers
// SetViewToLargeList uses.
constexpr int kListRowHeight = 65;
constexpr int kNameOffsetBeyondRow = 10;

const QColor kLightFillerTop(0xDC, 0xDC, 0xDC);
const QColor kLightFillerBottom(0xFF, 0xFF, 0xFF);
const QColor kDarkFillerTop(0xDB, 0xDB, 0xDB);
const QColor kDarkFillerBottom(0xBB, 0xBB, 0xBB);
const QColor kFillerTopLine(0x40, 0x40, 0x40);
const QColor kFillerBottomLine(0x54, 0x54, 0x54);
const QColor kFillerEdge(0x96, 0x96, 0x96);
const QColor kFillerEdgeShade(0xBB, 0xBB, 0xBB);

// Reads a control into plain values that ViewerBars can calculate with; Apply writes the result
// back to the control.
ViewerBars::Bar BarOf(const QWidget *control)
{
    // Hidden by the window, not merely not shown yet.
    return {control->geometry(), !control->isHidden()};
}

void Apply(QWidget *control, const ViewerBars::Bar &bar)
{
    control->setGeometry(bar.frame);
    control->setVisible(bar.visible);
}

} // namespace

void WNDMain::Displayer_Open(DomainViewer *) {}

void WNDMain::Displayer_UpdateBars(DomainViewer *viewer, int width, int height)
{
    // The present places of the viewer and bars are gathered first, the next layout is worked out
    // from them in one go, and only then are the controls changed. No step therefore reads a place
    // that an earlier step has already moved.
    ViewerBars::Layout layout;
    layout.viewer = viewer->geometry();
    layout.hScroll = BarOf(HScroll());
    layout.vScroll = BarOf(VScroll());
    layout.headerFiller = BarOf(cHeaderSpacer());
    const ViewerBars::Layout next = ViewerBars::Update(layout, width, height, viewer->Mode() == 1, viewer->HeaderHeight());
    // Set only when it differs, so a layout that has settled leaves the viewer alone.
    if (next.viewer != layout.viewer)
        viewer->setGeometry(next.viewer);
    Apply(HScroll(), next.hScroll);
    Apply(VScroll(), next.vScroll);
    Apply(cHeaderSpacer(), next.headerFiller);
    // A maximum lowered below the bar's value makes Qt pull the value down and signal the change:
    // a bar at 300 given a maximum of 200 ends at 200. HScroll_ValueChanged then brings the
    // viewer's ScrollX along.
    if (HScroll()->maximum() != next.hMaximum)
        HScroll()->setMaximum(next.hMaximum);
    if (VScroll()->maximum() != next.vMaximum)
        VScroll()->setMaximum(next.vMaximum);
    REFiller()->setVisible(next.cornerFiller);
}

void WNDMain::Displayer_UpdateScrollXY(DomainViewer *viewer, int x, int y)
{
    // The viewer's own ScrollX and ScrollY are not written here; the bars' ValueChanged handlers
    // copy them from the bars.
    bool moved = false;
    for (const auto &[bar, wanted] : {std::pair{HScroll(), x}, std::pair{VScroll(), y}}) {
        // The wanted position is bounded by the bar's maximum before it is compared, so asking to
        // go further when the bar is already at its end counts as no move and draws nothing.
        const int value = ViewerBars::Clamped(wanted, bar->maximum());
        if (value != bar->value()) {
            bar->setValue(value);
            moved = true;
        }
    }
    if (moved)
        viewer->RefreshDisplay();
}

void WNDMain::HScroll_ValueChanged(QScrollBar *bar)
{
    // A bar that has only caught up with the viewer has nothing to draw. Without this test, such a
    // change would cause a needless refresh.
    if (bar->value() == Displayer()->ScrollX)
        return;
    Displayer()->ScrollX = bar->value();
    Displayer()->RefreshDisplay();
}

void WNDMain::VScroll_ValueChanged(QScrollBar *bar)
{
    if (bar->value() == Displayer()->ScrollY)
        return;
    Displayer()->ScrollY = bar->value();
    Displayer()->RefreshDisplay();
}

void WNDMain::HScroll_Open(QScrollBar *bar)
{
    // Over the viewer it touches, never under it.
    bar->raise();
}

void WNDMain::Displayer_ViewChanged(DomainViewer *viewer)
{
    if (viewer->Mode() == 1) {
        // In list mode the vertical bar starts below the column header, whose height is added to
        // the viewer's top; tiles have no header, so there it starts at 0.
        VScroll()->move(VScroll()->x(), viewer->y() + viewer->HeaderHeight());
        // Large rows are what list mode starts from. SetViewToList looks at the row height after
        // its call to setMode, and anything above 60, such as this 65, is brought down to 24
        // there.
        viewer->SetObjectHeight(kListRowHeight);
        viewer->setColumnAlignmentOffset(0, kListRowHeight + kNameOffsetBeyondRow);
        ZoomView()->setVisible(false);
        sldWinZoomView()->setVisible(false);
    } else {
        VScroll()->move(VScroll()->x(), 0);
        // Only the bottom bar's slider: the second one, laid out left of the window and kept at
        // its distance from the right edge, would stand over the tiles of a wider window.
        ZoomView()->setVisible(true);
    }
}

void WNDMain::Displayer_Change(DomainViewer *viewer, const cDisplayObjectRef &item)
{
    try {
        const int selectedId = int(viewer->GetDomainId(viewer->Listindex()));
        // The domain selected, which need not be the one the change was about (a click that
        // unselects one of two).
        const cDisplayObjectRef selected = viewer->SelCount() == 1 ? viewer->GetSelectedObject() : nullptr;
        // The name stays empty unless exactly one domain is selected. It is handed on together
        // with the text a new domain carries as its name, so that a domain not yet named can be
        // told from a real one.
        const QString name = selected ? selected->GetProperty(QStringLiteral("DomainName")).toString() : QString();
        const ViewerBars::SelectionTargets targets =
            ViewerBars::Targets(bool(item), viewer->SelCount(), selectedId, name, mLocalization::kNewDomainNameText());
        using Page = ViewerBars::SelectionTargets::Page;
        // One decision made by ViewerBars::Targets drives three places: the details pane here,
        // then the small preview and the info window below. A new kind of selection belongs in
        // that decision, so the three do not disagree.
        switch (targets.page) {
        case Page::Domain:
            GetWebSiteDetails(selectedId, false, false, true, false, false);
            break;
        case Page::Unnamed:
            viewer->RefreshObject(selected);
            ShowPaneNote(MainWindowTexts::kUnnamedDomain(), MainWindowTexts::kUnnamedDomainExpl());
            break;
        case Page::Several:
            ShowPaneNote(
                Localizable::Filled(MainWindowTexts::kDomainsSelected(), {QString::number(viewer->SelCount())}),
                MainWindowTexts::kDomainsSelectedExpl());
            break;
        case Page::NoDomain:
            LoadDefaultHTML();
            break;
        }
        CNVSmallPreview()->GetDomainDetails(targets.previewId);
        // A change of selection only refills an info window that is already visible. Double click
        // and the menu's edit command call EditDomain without this test, because there the user
        // asked for the window.
        if (MGlobals::DomainInfoVisible)
            WNDDomainInfo::instance()->EditDomain(targets.infoId, this);
    } catch (RuntimeException &e) {
        // The exception is passed on with this handler's name, which tells where it came through.
        Cascade(e, QStringLiteral("WNDMain.Displayer.Change"));
    }
}

bool WNDMain::Displayer_ContextualMenuAction(DomainViewer *viewer, QAction *item)
{
    if (!item)
        return false;
    // The menu holds the Edit menu's own Copy item.
    if (item == MenuItemNamed(QStringLiteral("EditCopy")))
        viewer->CopyItems();
    using ControlCommands::ViewerMenu;
    // Commands are recognised by the item's text, unlike the toolbar's, which go by object name,
    // so the texts and ViewerMenuCommand have to agree. The Copy item handled above passes through
    // here as well, since nothing returns after it.
    switch (ControlCommands::ViewerMenuCommand(item->text())) {
    case ViewerMenu::EditDomain:
        WNDDomainInfo::instance()->EditDomain(viewer->GetDomainId(viewer->Listindex()), this);
        break;
    case ViewerMenu::NewDomain:
        PostDomainAdded();
        break;
    case ViewerMenu::ExportDomainReport:
        ExportDomainReport();
        break;
    // The braces are needed: C++ does not let a switch jump to a later case past the
    // initialisation of these locals.
    case ViewerMenu::OpenInBrowser: {
        const cDisplayObjectRef selected = viewer->GetSelectedObject();
        const QString name = selected ? selected->GetProperty(QStringLiteral("DomainName")).toString() : QString();
        OpenDomainAddress(QUrl(ControlCommands::BrowserAddress(name)));
        break;
    }
    case ViewerMenu::UpdateDomainDetails:
        WhatToUpdateDetails();
        break;
    case ViewerMenu::DeleteDomain:
        RemoveSelectedDomains();
        break;
    case ViewerMenu::None:
        break;
    }
    // Any item counts as handled, even one that matched no command; only a missing item gives
    // false.
    return true;
}

void WNDMain::OpenDomainAddress(const QUrl &address)
{
    OpenWebAddress(address.toString());
}

void WNDMain::Displayer_KeyDown(DomainViewer *, const QString &key)
{
    // The key arrives as text, so it is compared with a string holding just the backspace
    // character.
    if (key == QString(QChar(DisplayLayout::BackspaceKey)))
        RemoveSelectedDomains();
}

void WNDMain::Displayer_DoubleClickObject(DomainViewer *viewer, const cDisplayObjectRef &)
{
    WNDDomainInfo::instance()->EditDomain(viewer->GetDomainId(viewer->Listindex()), this);
}

void WNDMain::Displayer_ObjectAdded(DomainViewer *, const cDisplayObjectRef &)
{
    // No list has -1 entries, so the next ObjectForDomain call rebuilds its index. The count alone
    // would not show the need: with five objects, one removed and one added still leaves five.
    mHandling.indexedCount = -1;
    // A group load counts its domains once at its end.
    if (!mHandling.loadingGroup)
        txtTotal()->Add();
}

void WNDMain::Displayer_ObjectRemoved(DomainViewer *, const cDisplayObjectRef &)
{
    mHandling.indexedCount = -1;
    // Unlike an addition, a removal is counted at once, also while a group is loading.
    txtTotal()->Subtract();
}

void WNDMain::Displayer_ColumnsAdjusted(DomainViewer *viewer, int column)
{
    // A column index outside the list, such as -1 or one equal to the number of columns, is
    // ignored, since at() requires a valid index.
    if (column < 0 || column >= viewer->ListColumns.size())
        return;
    const cDisplayColumn &adjusted = viewer->ListColumns.at(column);
    // Kept in memory; the preferences reach their file at the next save.
    Preferences::instance().SetValue(PreferenceKeys::ColumnWidth(adjusted.ColumnName, column == 0), adjusted.WidthActual);
}

void WNDMain::ZoomView_ValueChanged(SuperSlider *slider)
{
    // Only the difference is passed on: a slider going from 80 to 100 gives 20. Both zoom sliders
    // can thus change the same tiles without having to hold the same value.
    ZoomTiles(slider->value - slider->prevValue);
}

void WNDMain::sldWinZoomView_ValueChanged(SliderExtensions *slider)
{
    ZoomTiles(slider->value() - slider->prevValue);
}

void WNDMain::ZoomTiles(int delta)
{
    // Rows keep their size; the sliders are hidden in list mode.
    if (Displayer()->Mode() != 0)
        return;
    // The change is added to the size the tiles already have. The absolute size comes from
    // SetViewToIcons when it leaves list mode: a zoom of 100 gives a height of 100 + 50 and a
    // width of 100 * 1.5, both 150.
    const QSize change = ViewerBars::ZoomChange(delta);
    Displayer()->AdjustRelativeObjectSize(change.width(), change.height());
}

void WNDMain::ZoomView_Open(SuperSlider *) {}

void WNDMain::cHeaderSpacer_Paint(MainWindowCanvas *canvas, QPainter &g)
{
    const int width = canvas->width(), height = canvas->height();
    const int header = Displayer()->HeaderHeight();
    const bool light = Displayer()->LightStyleHeaders;
    // The light style shades down to the header's height and ends after the top line; the dark one
    // shades the whole canvas and goes on to a bottom line and a left edge.
    if (light)
        mGraphics::gradient(g, 0, width, 0, header, kLightFillerTop, kLightFillerBottom);
    else
        mGraphics::gradient(g, 0, width, 0, height, kDarkFillerTop, kDarkFillerBottom);
    PixelLines::Line(g, 0, 0, width, 0, kFillerTopLine);
    if (light)
        return;
    PixelLines::Line(g, 0, height - 1, width, height - 1, kFillerBottomLine);
    // The two edge lines stop short of the top and bottom lines, so they do not paint over them:
    // on a canvas 20 high they run from 1 to 18, between the lines at 0 and 19.
    PixelLines::Line(g, 1, 1, 1, height - 2, kFillerEdge);
    PixelLines::Line(g, 2, 1, 2, height - 2, kFillerEdgeShade);
}

void WNDMain::cHeaderSpacer_Open(MainWindowCanvas *canvas)
{
    // The viewer settles its header's height when it opens, which may come after this.
    Displayer()->OpenCanvas();
    // Only the height follows the header; the width stays as laid out.
    canvas->resize(canvas->width(), Displayer()->HeaderHeight());
    canvas->raise();
}
