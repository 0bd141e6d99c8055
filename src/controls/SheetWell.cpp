/*
 * Makes a framed well and a progress bar inside it, both owned through the content widget.
 */
#include "controls/SheetWell.h"

#include <QFrame>
#include <QProgressBar>

SheetWell SheetWell::Make(QWidget *content, const QRect &barFrame, int maximum)
{
    SheetWell made;
    made.well = new QFrame(content);
    made.well->setObjectName(QStringLiteral("ImageWell1"));
    made.well->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    made.well->setGeometry(20, 93, 419, 67);

    made.bar = new QProgressBar(made.well);
    made.bar->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar's parent is the well, so the well must be placed first: a frame at (30, 110) becomes
    // (10, 17).
    made.bar->setGeometry(barFrame.translated(-made.well->pos()));
    // With a maximum of 0, Qt shows a busy indicator instead of a share done.
    made.bar->setRange(0, maximum);
    made.bar->setValue(0);
    made.bar->setTextVisible(false);
    return made;
}
