#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// The surroundings of the domain viewer, apart from the window: its two scroll bars, the filler
// above the vertical bar that continues the list header, and the corner filler between the bars,
// as the viewer's content size asks; how a wanted scroll offset lands on the bars; and what a
// change of the viewer's selection shows elsewhere.
namespace ViewerBars {

struct Bar {
    QRect frame;
    bool visible = false;
};

struct Layout {
    QRect viewer;
    Bar hScroll;
    Bar vScroll;
    Bar headerFiller; // above the vertical bar
    bool cornerFiller = false;
    int hMaximum = 0;
    int vMaximum = 0;
};

// The bars for content `contentWidth` by `contentHeight` (the viewer reports 0 wide in icon
// mode). A bar that appears takes its room from the viewer and gives it back when it goes; in list
// mode the vertical bar starts under the header band, beside the filler.
Layout Update(Layout layout, int contentWidth, int contentHeight, bool listMode, int headerHeight);

// A wanted offset on a bar of that maximum: within 0 and the maximum.
int Clamped(int wanted, int maximum);

// The tiles' change of size for a move of a zoom slider by `delta`: 1.5 times as wide (fraction
// dropped towards zero) and as tall as the move.
QSize ZoomChange(int delta);

// What a change of the viewer's selection shows. -1 stands for several domains, -2 for none. The
// pane shows the page of one domain, or its own page saying that none is selected, that several
// are, or that the one selected has no name yet.
struct SelectionTargets {
    enum class Page { NoDomain, Domain, Unnamed, Several } page = Page::NoDomain;
    int previewId = -2;
    int infoId = -2;
};
constexpr int kSeveralDomains = -1;
constexpr int kNoDomain = -2;
// `hasObject`: the viewer named an object; `name`: the selected domain's "DomainName"; a domain
// still called `placeholder` has been added but not yet named.
SelectionTargets Targets(bool hasObject, int selCount, int selectedId, const QString &name, const QString &placeholder);

} // namespace ViewerBars
