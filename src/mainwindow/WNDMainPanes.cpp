// The panes' slides, the splitters and the library header, and what follows a finished load of
// the details page. Nothing here acts yet.

#include "mainwindow/WNDMain.h"

#include "controls/Splitter.h"
#include "controls/canvasbutton.h"
#include "lists/cLibraryHeader.h"
#include "mainwindow/CCDomainDetails.h"
#include "viewer/cSitePreview.h"
#include <QTimer>

void WNDMain::PreviewSlider_Action(QTimer *) {}
void WNDMain::PreviewSlider1_Action(QTimer *) {}
void WNDMain::CCDomainDetails1_DocumentLoaded(CCDomainDetails *, const QImage &) {}
void WNDMain::TMRSetFocus_Action(QTimer *) {}
void WNDMain::Splitter1_MouseUp(Splitter *, int, int) {}
void WNDMain::Splitter1_Open(Splitter *) {}
void WNDMain::Splitter1_Split(Splitter *) {}
void WNDMain::HSplitter_MouseUp(Splitter *, int, int) {}
void WNDMain::HSplitter_Open(Splitter *) {}
void WNDMain::HSplitter_Split(Splitter *) {}
void WNDMain::HSplitter_CustomPaint(Splitter *, QPainter &) {}
void WNDMain::cLibraryHeader1_Open(cLibraryHeader *) {}
void WNDMain::cLibraryHeader1_Resized(cLibraryHeader *, int) {}
void WNDMain::cLibraryHeader1_MouseUp(cLibraryHeader *, int, int) {}
void WNDMain::CNVSmallPreview_Open(cSitePreview *) {}
void WNDMain::CBPreview_Open(canvasbutton *) {}
void WNDMain::CBPreview_Action(canvasbutton *) {}
void WNDMain::CBInfoOLD_Open(canvasbutton *) {}
void WNDMain::CBInfoOLD_Action(canvasbutton *) {}
