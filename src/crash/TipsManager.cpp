/*
 * Starts a fade on each tip balloon among the application's top-level windows, then closes that
 * same set with a single timer.
 */
#include "crash/TipsManager.h"

#include "crash/TipsWindow.h"

#include <QApplication>
#include <QList>
#include <QPropertyAnimation>
#include <QTimer>

namespace TipsManager {

void CloseAllTipsWithFade()
{
    QList<QPointer<TipsWindow>> fading;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *tip = qobject_cast<TipsWindow *>(window);
        if (!tip)
            continue;
        // The balloon owns its animation, so one closed early takes it along.
        auto *fade = new QPropertyAnimation(tip, "windowOpacity", tip);
        fade->setDuration(kFadeMs);
        fade->setStartValue(tip->windowOpacity());
        fade->setEndValue(0.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        fading.append(tip);
    }
    // Cleared before the timer fires, not after the closing.
    TipsGroup = nullptr;
    // The guarded pointers turn null for balloons deleted during the wait.
    QTimer::singleShot(kCloseAfterMs, qApp, [fading] {
        for (const QPointer<TipsWindow> &tip : fading) {
            if (tip)
                tip->close();
        }
    });
}

} // namespace TipsManager
