// Drawing the domains in the viewer: each domain as a list row, a large-list row or an icon tile,
// and the progress wheel over domains being updated. Nothing is drawn yet.

#include "mainwindow/WNDMain.h"

void WNDMain::Displayer_DrawAnimation(DomainViewer *, QPainter *, const cDisplayObjectRef &) {}
void WNDMain::Displayer_DrawObject(DomainViewer *, QPainter *, const cDisplayObjectRef &, int, int, int, int, int,
                                   double, bool)
{
}
