#pragma once

class QTimer;

// The timers of the main window as the layout describes them: a mode (0 off, 1 once after its
// period, 2 every period) over a QTimer.
namespace MainWindowTimers {

void SetMode(QTimer *timer, int mode);
int Mode(const QTimer *timer);

} // namespace MainWindowTimers
