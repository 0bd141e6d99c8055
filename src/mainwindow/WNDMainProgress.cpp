// The progress of domains being updated: the animator's ticks and marks and the counter. Nothing
// here acts yet.

#include "mainwindow/WNDMain.h"

#include "controls/txtCounter.h"
#include "viewer/TMRDomainAnimator.h"

void WNDMain::TMRAnimateDisplayer_Action(TMRDomainAnimator *) {}
void WNDMain::TMRAnimateDisplayer_Done(TMRDomainAnimator *) {}
void WNDMain::TMRAnimateDisplayer_DomainRemoved(TMRDomainAnimator *, int) {}
void WNDMain::TMRAnimateDisplayer_Start(TMRDomainAnimator *) {}
void WNDMain::TMRAnimateDisplayer_DomainAdded(TMRDomainAnimator *, int) {}
void WNDMain::txtTotal_Open(txtCounter *) {}
