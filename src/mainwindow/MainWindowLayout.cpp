/*
 * Holds the table of design frames and does integer arithmetic on rectangles and heights, without
 * touching a window. FrameAt turns a content size into its difference from the design size and
 * passes that through FollowLocks to ControlLocks. The pinned splitter, the details height and the
 * slider test work from their arguments alone and keep no state.
 */
#include "mainwindow/MainWindowLayout.h"

#include "windowing/ControlLocks.h"

namespace MainWindowLayout {

namespace {

constexpr int L = LockLeft;
constexpr int T = LockTop;
constexpr int R = LockRight;
constexpr int B = LockBottom;

} // namespace

const QList<ControlFrame> &Controls()
{
    // Built at the first call and shared by reference afterwards. Control returns the first row
    // that matches, so names must stay unique.
    static const QList<ControlFrame> controls = {
        {QStringLiteral("LSTLibrary"), QRect(0, 0, 207, 490), L | T | B, true, 2},
        {QStringLiteral("CCDomainDetails1"), QRect(208, 290, 835, 200), L | R | B, true, 3},
        {QStringLiteral("cHeaderSpacer"), QRect(1027, -1, 16, 19), T | R, true, 4},
        {QStringLiteral("HScroll"), QRect(208, 268, 820, 15), L | R | B, true, 5},
        {QStringLiteral("Displayer"), QRect(208, -1, 820, 269), L | T | R | B, true, 6},
        {QStringLiteral("Splitter1"), QRect(208, 283, 835, 8), L | R | B, true, 9},
        {QStringLiteral("ActionBarTop"), QRect(201, -48, 836, 17), L | R, true, 10},
        {QStringLiteral("CNVSmallPreview"), QRect(-1, 469, 208, 21), L | B, false, 15},
        {QStringLiteral("ZoomView"), QRect(874, 503, 148, 20), R | B, true, 16},
        {QStringLiteral("cLibraryHeader1"), QRect(-106, 14, 88, 18), L | T, false, 17},
        {QStringLiteral("CBAdd"), QRect(-135, 381, 41, 19), L | B, false, 18},
        {QStringLiteral("CBDelete"), QRect(-95, 381, 41, 19), L | B, false, 19},
        {QStringLiteral("CBPreview"), QRect(-55, 381, 42, 19), L | B, false, 20},
        {QStringLiteral("CBInfoOLD"), QRect(-60, 237, 42, 19), R | B, false, 21},
        {QStringLiteral("CBFTP"), QRect(-60, 492, 42, 19), R | B, false, 22},
        {QStringLiteral("VScroll"), QRect(1028, 18, 15, 250), T | R | B, true, 23},
        {QStringLiteral("txtTotal"), QRect(208, 502, 519, 20), L | R | B, true, 24},
        {QStringLiteral("REFiller"), QRect(1028, 268, 15, 15), R | B, true, 28},
        {QStringLiteral("tempfield"), QRect(-79, -55, 80, 22), 0, false, 30},
        {QStringLiteral("HSplitter"), QRect(201, -1, 12, 491), T | B, true, 31},
        {QStringLiteral("sldWinZoomView"), QRect(-113, 35, 100, 16), R | B, true, 32},
        {QStringLiteral("TIMain1"), QRect(130, -45, 925, 32), 0, true, 33},
        {QStringLiteral("CBAdd1"), QRect(13, 502, 16, 16), B, true, 33},
        {QStringLiteral("CBRemove"), QRect(34, 502, 16, 16), B, true, 34},
        {QStringLiteral("CBRemove1"), QRect(57, 502, 16, 16), B, true, 35},
        {QStringLiteral("CBInfo"), QRect(-29, -21, 16, 16), 0, false, 36},
    };
    return controls;
}

ControlFrame Control(const QString &name)
{
    for (const ControlFrame &control : Controls()) {
        if (control.name == name)
            return control;
    }
    // A miss has an empty name and a null design rectangle, but its visible flag is true, so that
    // flag cannot tell a miss from a hit.
    return {};
}

QRect FollowLocks(const QRect &frame, int locks, int dW, int dH)
{
    // The locks travel as a plain int, so both enums must give each edge the same bit; a change to
    // one alone stops the build here.
    static_assert(int(LockLeft) == int(ControlLocks::Left) && int(LockTop) == int(ControlLocks::Top)
                  && int(LockRight) == int(ControlLocks::Right) && int(LockBottom) == int(ControlLocks::Bottom));
    return ControlLocks::Follow(frame, locks, dW, dH);
}

QRect FrameAt(const ControlFrame &control, QSize content)
{
    // At 1143 by 631 both differences are 100: Displayer, locked on four edges, grows from 820 by
    // 269 to 920 by 369, while CBAdd1, locked at the bottom, moves from y 502 to 602.
    return FollowLocks(control.design, control.locks, content.width() - kDesignWidth, content.height() - kDesignHeight);
}

PinnedPanes PinSplitter(int minimum, int splitterHeight, int contentHeight, int hScrollHeight, bool hScrollVisible,
                        int actionBarHeight, int headerHeight, bool listMode)
{
    PinnedPanes panes;
    panes.splitterTop = minimum;
    panes.detailsTop = minimum + splitterHeight;
    // With minimum 200, a splitter of 8 and content 531 high, the pane starts at 208 and is 531 -
    // 208 - 40 = 283 high.
    panes.detailsHeight = contentHeight - (minimum + splitterHeight) - kDetailsBottomGap;
    panes.viewerHeight = minimum - (hScrollVisible ? hScrollHeight : 0) - actionBarHeight;
    panes.vScrollHeight = panes.viewerHeight - (listMode ? headerHeight : 0);
    // The bar's height is taken off even while it is hidden, unlike in viewerHeight.
    panes.hScrollTop = minimum - hScrollHeight;
    panes.fillerTop = panes.hScrollTop;
    return panes;
}

int ShrunkDomainInfoHeight(int lastHeight, int viewerHeight)
{
    return viewerHeight < lastHeight ? viewerHeight / 2 : lastHeight;
}

bool OnZoomSlider(const QRect &zoom, int x, int y)
{
    // Adds the width instead of using QRect::right(), which is one pixel less: a slider at 874,
    // 148 wide, takes x up to 1022.
    return zoom.left() <= x && x <= zoom.left() + zoom.width() && zoom.top() <= y && y < zoom.top() + zoom.height();
}

} // namespace MainWindowLayout
