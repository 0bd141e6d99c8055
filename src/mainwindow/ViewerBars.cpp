/*
 * Works out the scroll bars around the viewer, the limits of a scroll offset, the change of tile
 * size and what a selection shows, as plain calculations on the values passed in. A layout is
 * taken by value and handed back changed, so the caller has to keep the result and pass it in next
 * time: each bar's `visible` tells whether its room has already been taken from the viewer.
 */
#include "mainwindow/ViewerBars.h"

#include "platform/Basic.h"

#include <algorithm>

namespace ViewerBars {

Layout Update(Layout layout, int contentWidth, int contentHeight, bool listMode, int headerHeight)
{
    QRect &viewer = layout.viewer;
    Bar &h = layout.hScroll;
    Bar &v = layout.vScroll;
    Bar &filler = layout.headerFiller;
    // Both overflows are measured on the viewer as passed in, before a bar takes or gives back
    // room: content 500 wide in a viewer of 480 gives 20.
    const int dx = std::max(contentWidth - viewer.width(), 0);
    const int dy = std::max(contentHeight - viewer.height(), 0);

    if (dx == 0) {
        // Room is given back only by a bar that was showing; otherwise each further call would
        // make the viewer taller.
        if (h.visible) {
            h.visible = false;
            viewer.setHeight(viewer.height() + h.frame.height());
        }
    } else if (!h.visible) {
        // The viewer shrinks first, because the bar is placed at its new lower edge: top 0, height
        // 400 and a bar of 15 give a viewer of 385 with the bar at 385.
        viewer.setHeight(viewer.height() - h.frame.height());
        h.visible = true;
        h.frame.moveTop(viewer.top() + viewer.height());
    }

    if (dy == 0) {
        if (v.visible) {
            v.visible = false;
            viewer.setWidth(viewer.width() + v.frame.width());
            filler.visible = false;
        }
    } else if (!v.visible) {
        viewer.setWidth(viewer.width() - v.frame.width());
        if (listMode) {
            filler.visible = true;
            filler.frame.setHeight(headerHeight);
            v.frame.moveTop(filler.frame.top() + filler.frame.height());
            v.frame.setHeight(viewer.height() - filler.frame.height());
        }
        v.visible = true;
    }

    // This also runs for a bar that was already showing, since the horizontal bar may have changed
    // the viewer's height, or the mode may have switched. In list mode a viewer of 385 with a
    // header of 17 leaves a bar of 368.
    if (v.visible) {
        if (listMode) {
            filler.visible = true;
            filler.frame.setHeight(headerHeight);
            v.frame.moveTop(viewer.top() + filler.frame.height());
            v.frame.setHeight(viewer.height() - filler.frame.height());
        } else {
            v.frame.moveTop(viewer.top());
            v.frame.setHeight(viewer.height());
            filler.visible = false;
        }
    }

    layout.hMaximum = dx;
    layout.vMaximum = dy;
    layout.cornerFiller = h.visible;
    return layout;
}

int Clamped(int wanted, int maximum)
{
    // With a maximum of 100, -5 becomes 0 and 120 becomes 100.
    return std::min(maximum, std::max(wanted, 0));
}

QSize ZoomChange(int delta)
{
    // A move of -3 gives -4 by -3, as the cast cuts -4.5 towards zero.
    return QSize(int(delta * 1.5), delta);
}

SelectionTargets Targets(bool hasObject, int selCount, int selectedId, const QString &name, const QString &placeholder)
{
    SelectionTargets targets;
    if (hasObject && selCount == 1)
        targets.page = Basic::SameText(name, placeholder) ? SelectionTargets::Page::Unnamed
                                                          : SelectionTargets::Page::Domain;
    else if (selCount > 1)
        targets.page = SelectionTargets::Page::Several;
    if (!hasObject || selCount == 0)
        targets.previewId = kNoDomain;
    else if (selCount > 1)
        targets.previewId = kSeveralDomains;
    else
        targets.previewId = selectedId;
    // Several selected domains count as none here, unlike for the preview, which has an id for
    // them.
    targets.infoId = hasObject && selCount == 1 ? selectedId : kNoDomain;
    return targets;
}

} // namespace ViewerBars
