// The viewer's events, its scroll bars and the zoom sliders. Nothing here acts yet.

#include "mainwindow/WNDMain.h"

#include "controls/SliderExtensions.h"
#include "controls/SuperSlider.h"
#include <QScrollBar>

void WNDMain::Displayer_Open(DomainViewer *) {}
void WNDMain::Displayer_UpdateScrollXY(DomainViewer *, int, int) {}
void WNDMain::Displayer_UpdateBars(DomainViewer *, int, int) {}
bool WNDMain::Displayer_ContextualMenuAction(DomainViewer *, QAction *) { return false; }
void WNDMain::Displayer_Change(DomainViewer *, const cDisplayObjectRef &) {}
void WNDMain::Displayer_KeyDown(DomainViewer *, const QString &) {}
void WNDMain::Displayer_ObjectAdded(DomainViewer *, const cDisplayObjectRef &) {}
void WNDMain::Displayer_ObjectRemoved(DomainViewer *, const cDisplayObjectRef &) {}
void WNDMain::Displayer_DoubleClickObject(DomainViewer *, const cDisplayObjectRef &) {}
void WNDMain::Displayer_ViewChanged(DomainViewer *) {}
bool WNDMain::Displayer_PreventObjectClick(DomainViewer *, int, int) { return false; }
void WNDMain::Displayer_ColumnsAdjusted(DomainViewer *, int) {}
void WNDMain::HScroll_ValueChanged(QScrollBar *) {}
void WNDMain::HScroll_Open(QScrollBar *) {}
void WNDMain::VScroll_ValueChanged(QScrollBar *) {}
void WNDMain::cHeaderSpacer_Paint(MainWindowCanvas *, QPainter &) {}
void WNDMain::cHeaderSpacer_Open(MainWindowCanvas *) {}
void WNDMain::ZoomView_ValueChanged(SuperSlider *) {}
void WNDMain::ZoomView_Open(SuperSlider *) {}
void WNDMain::sldWinZoomView_ValueChanged(SliderExtensions *) {}
