#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>

class QWidget;

// Animates a change of a window's content: the window's look is captured, its owner changes the
// content in ChangeApearance, and the old look then gives way to the new one over the given
// time. The animation runs on the event loop; TransitionWindow returns at once and
// TransitionFinished follows when the time has passed.
class WindowTransition : public QObject {
    Q_OBJECT
public:
    // The transitions offered: the old look fades, or turns away to one side.
    enum CGSTransitionType { kFade = 1, kMoveIn = 3, kFlip = 9 };
    enum CGSTransitionOption { kDefault = 0, kLeft = 1, kRight = 2, kDown = 3, kUp = 4 };

    explicit WindowTransition(QObject *parent = nullptr);

    void TransitionWindow(QWidget *window, double seconds, int type, int option);

signals:
    // Raised once per transition, after the capture and before the animation: change the
    // window's content here.
    void ChangeApearance();
    void TransitionFinished();
};
