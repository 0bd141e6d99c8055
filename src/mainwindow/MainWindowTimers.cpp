#include "mainwindow/MainWindowTimers.h"

#include <QTimer>

namespace MainWindowTimers {

void SetMode(QTimer *timer, int mode)
{
    if (mode == 0) {
        timer->stop();
        return;
    }
    timer->setSingleShot(mode == 1);
    // Setting the mode starts the countdown again, as typing into the search field relies on.
    timer->start();
}

int Mode(const QTimer *timer)
{
    if (!timer->isActive())
        return 0;
    return timer->isSingleShot() ? 1 : 2;
}

} // namespace MainWindowTimers
