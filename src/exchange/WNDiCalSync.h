#pragma once

#include "windowing/ProgressSheet.h"

#include <QPointer>

class QFrame;
class QProgressBar;
class QTimer;

// The sheet shown while the expiry dates are written into the calendar: a heading, an
// explanation, a progress bar that counts domains and a Cancel button that stops the run. Cancel,
// Escape and closing the window otherwise (its close box, a quit) all stop the run and let the
// window go at once. It closes 200 ms after the run reports that it has finished; a run that
// failed leaves it open until Cancel. One window at a time.
class WNDiCalSync : public ProgressSheet {
    Q_OBJECT
public:
    static constexpr QSize kSize{459, 213};
    static constexpr int kCloseDelayMs = 200;

    // The open window, or a new one (not yet shown).
    static WNDiCalSync *instance();
    // The open window, or nullptr.
    static WNDiCalSync *Current();

    QFrame *ImageWell1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;

    // The run has completed or was stopped: the window closes shortly.
    void Finished();
    void SetProgress(int value, int maximum);
    void Timer1_Action();

private:
    WNDiCalSync();
    void makeControls();

    static inline QPointer<WNDiCalSync> sOpen;
};
