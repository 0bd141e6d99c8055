/*
 * Works out the positions and heights of two sliding panes, one step per call. Each step function
 * takes the state by value and returns the changed copy, which the caller must pass in again for
 * the next step, until running is false. The grown step width travels in that state, so a slide
 * speeds up from call to call.
 */
#include "mainwindow/PaneSlides.h"

#include <algorithm>

namespace PaneSlides {

namespace {

constexpr double kGrowth = 1.8;

int hScrollRoom(const Details &state)
{
    return state.hScrollVisible ? state.hScrollHeight : 0;
}

// The splitter, the scroll bars and the corner filler follow the viewer's new height.
void followViewer(Details &state)
{
    // Everything here is derived from the viewer's top and height, so this must run again after
    // each change of viewerHeight.
    state.splitterTop = state.viewerTop + state.viewerHeight + hScrollRoom(state);
    state.vScrollHeight = state.viewerHeight - state.headerHeight;
    state.hScrollTop = state.viewerTop + state.viewerHeight;
    state.fillerTop = state.hScrollTop;
}

// The corner filler at the end of a slide: in the corner of the two bars, or inside the viewer's
// bottom-right corner when there is no horizontal bar.
void placeFiller(Details &state)
{
    state.fillerTop = state.hScrollVisible ? state.hScrollTop
                                           : state.viewerTop + state.viewerHeight - state.fillerHeight;
}

void end(Details &state)
{
    state.step = kFirstStep;
    state.running = false;
    // Counts the closing layout on top of any resize already counted: the last opening step
    // reports 2, the last closing step 1.
    ++state.viewerResizes;
    placeFiller(state);
}

} // namespace

// From 2 the widths run 3, 5, 9, 16, 28, 50, 90; with a limit of 150 the next is 150 and not 162.
int NextStep(int step, int limit)
{
    const double next = step * kGrowth;
    return int(limit > 0 ? std::min(next, double(limit)) : next);
}

Preview PreviewStep(Preview state, bool opening)
{
    state.step = NextStep(state.step, kPreviewStepLimit);
    if (opening) {
        state.paneVisible = true;
        state.paneTop -= state.step;
        state.paneHeight += state.step;
        // Until now the pane only covered the list; its height is cut to end at the pane's top
        // once the slide is over.
        if (state.paneHeight > kOpenHeight) {
            state.step = kFirstStep;
            state.running = false;
            state.listHeight = state.paneTop - state.listTop;
        }
    } else {
        state.listHeight += state.step;
        state.paneTop += state.step;
        state.paneHeight -= state.step;
        if (state.paneHeight < 1) {
            state.paneHeight = 0;
            state.listHeight = state.paneTop - state.listTop;
            state.running = false;
            state.paneVisible = false;
            state.step = kFirstStep;
        }
    }
    if (state.paneHeight < 1) {
        state.step = kFirstStep;
        state.running = false;
    }
    return state;
}

Details DetailsStep(Details state, bool opening)
{
    state.viewerResizes = 0;
    state.step = NextStep(state.step);
    if (opening) {
        // The larger value wins, so a wide last step cannot shrink the viewer below
        // lastViewerHeight.
        state.viewerHeight = std::max(state.viewerHeight - state.step, state.lastViewerHeight);
        ++state.viewerResizes;
        followViewer(state);
        state.paneTop = state.splitterTop + state.splitterHeight;
        state.paneHeight = state.listHeight + state.previewHeight - state.splitterTop + state.splitterHeight + 1;
        if (state.viewerHeight <= state.lastViewerHeight)
            end(state);
        return state;
    }
    const int bottom = state.windowHeight - kClosedGap;
    state.viewerHeight = std::min(state.viewerHeight + state.step, bottom);
    followViewer(state);
    if (state.splitterTop >= bottom) {
        state.paneHeight = 0;
        // The final height comes from the left column and not from where the slide stopped, so the
        // dependent positions must be worked out a second time.
        state.viewerHeight =
            state.listHeight + state.previewHeight - state.listTop - hScrollRoom(state) + 10;
        followViewer(state);
        state.paneTop = state.splitterTop + state.splitterHeight;
        end(state);
    }
    return state;
}

} // namespace PaneSlides
