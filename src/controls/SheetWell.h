#pragma once

#include <QRect>

class QFrame;
class QProgressBar;
class QWidget;

// The sunken well under a progress sheet's heading, at the place every such sheet gives it, with
// the sheet's progress bar in it: a bar without text that starts empty.
struct SheetWell {
    QFrame *well = nullptr;
    QProgressBar *bar = nullptr;

    // Makes the two controls in `content`, named ImageWell1 and ProgressBar1; the bar of
    // `maximum` steps is placed at `barFrame`, given in the window's coordinates.
    static SheetWell Make(QWidget *content, const QRect &barFrame, int maximum);
};
