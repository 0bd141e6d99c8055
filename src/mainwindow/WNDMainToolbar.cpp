// The action bar, the toolbar's buttons and the tips. Nothing here acts yet.

#include "mainwindow/WNDMain.h"

#include "controls/ActionBar.h"
#include "controls/TIMain.h"
#include "controls/canvasbutton.h"
#include <QTimer>

void WNDMain::ActionBarTop_Open(ActionBar *) {}
void WNDMain::ActionBarTop_ButtonAction(ActionBar *, ActionButton *) {}
void WNDMain::TIMain1_Action(TIMain *, QAction *) {}
void WNDMain::TMRToolbarPic_Action(QTimer *) {}
void WNDMain::TMRCloseTips_Action(QTimer *) {}
void WNDMain::CBFTP_Open(canvasbutton *) {}
void WNDMain::CBInfo_Open(canvasbutton *) {}
void WNDMain::CBInfo_Action(canvasbutton *) {}
