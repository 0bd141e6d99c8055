#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// The main window's fixed layout, apart from the window: the design rectangle and the lock
// flags of every control, how a control follows a change of the content size by its locks, the
// pinned splitter of a window that has become short, and the other pieces of arithmetic the
// window applies while it is resized. Window coordinates are the content area's (origin at its
// top-left corner, negative values outside it).
namespace MainWindowLayout {

constexpr int kDesignWidth = 1043;
constexpr int kDesignHeight = 531;
constexpr int kMinWidth = 851;
constexpr int kMinHeight = 400;
constexpr int kMaxSize = 32000;
// The bottom bar that holds the counter, the zoom slider and the group buttons; the window can be
// dragged by it.
constexpr int kBottomBar = 41;
// Below the details pane a pinned splitter leaves this much of the window.
constexpr int kDetailsBottomGap = 40;

enum Lock { LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };

struct ControlFrame {
    QString name;
    QRect design;
    int locks = 0;
    bool visible = true;
    int tabIndex = 0;
};

// The 25 content controls and the toolbar, in creation order, at the design size.
const QList<ControlFrame> &Controls();
// The frame of the control of that name; a null frame when there is none.
ControlFrame Control(const QString &name);

// `frame` after the content area changed by (dW, dH), by the locks: both of a pair stretch,
// the far one alone moves, the near one alone or none keeps the control in place.
QRect FollowLocks(const QRect &frame, int locks, int dW, int dH);
// Every control's frame at a content size reached from the design size by locks alone.
QRect FrameAt(const ControlFrame &control, QSize content);

// The panes around the horizontal splitter when it has reached its highest place.
struct PinnedPanes {
    int splitterTop;
    int detailsTop;
    int detailsHeight;
    int viewerHeight;
    int vScrollHeight;
    int hScrollTop;
    int fillerTop;
};
// With the splitter pinned at `minimum` (its height `splitterHeight`) in a content area
// `contentHeight` high: the details pane starts under the splitter and ends kDetailsBottomGap
// above the bottom; the viewer ends above the horizontal scroll bar (when shown) and the action
// bar's height; the vertical scroll bar leaves the list header free in list mode.
PinnedPanes PinSplitter(int minimum, int splitterHeight, int contentHeight, int hScrollHeight, bool hScrollVisible,
                        int actionBarHeight, int headerHeight, bool listMode);

// The viewer height the details pane slides back to, after a resize that left the viewer
// `viewerHeight` high: half the viewer when it is now lower than `lastHeight`, else unchanged.
int ShrunkDomainInfoHeight(int lastHeight, int viewerHeight);

// Whether a click at (x, y) lies on the zoom slider `zoom` (its right edge included, its bottom
// edge not), where it must not start a window drag.
bool OnZoomSlider(const QRect &zoom, int x, int y);

} // namespace MainWindowLayout
