/*
 * The window is grabbed as it looks, ChangeApearance is emitted, and the grabbed picture is then
 * laid over the new content in a label that fades and may slide out. The label is the parent of
 * the effect and the animations, so deleting it clears up what a transition made.
 */
#include "windowing/WindowTransition.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>

WindowTransition::WindowTransition(QObject *parent)
    : QObject(parent)
{
}

void WindowTransition::TransitionWindow(QWidget *window, double seconds, int type, int option)
{
    if (!window)
        return;
    const QPixmap before = window->grab();
    emit ChangeApearance();
    window->update();
    const int duration = qMax(0, int(seconds * 1000));
    if (duration == 0) {
        // Deferred to the event loop, so that TransitionFinished arrives after this call has
        // returned, as with an animation.
        QTimer::singleShot(0, this, &WindowTransition::TransitionFinished);
        return;
    }

    // The old look lies over the new content and is animated away.
    auto *cover = new QLabel(window);
    cover->setPixmap(before);
    cover->setGeometry(window->rect());
    cover->show();
    cover->raise();
    auto *effect = new QGraphicsOpacityEffect(cover);
    cover->setGraphicsEffect(effect);

    auto *group = new QParallelAnimationGroup(cover);
    auto *fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(duration);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // Directions count for types other than kFade: with kLeft in a window 400 wide the cover
    // slides from x 0 to -400 while fading.
    if (type != kFade && (option == kLeft || option == kRight || option == kUp || option == kDown)) {
        const QRect start = window->rect();
        QPoint away;
        if (option == kLeft)
            away = QPoint(-start.width(), 0);
        else if (option == kRight)
            away = QPoint(start.width(), 0);
        else
            away = QPoint(0, option == kUp ? -start.height() : start.height());
        auto *slide = new QPropertyAnimation(cover, "geometry", group);
        slide->setDuration(duration);
        slide->setStartValue(start);
        slide->setEndValue(start.translated(away));
    }
    // The cover belongs to the window and can outlive this object.
    const QPointer<WindowTransition> guard(this);
    connect(group, &QAbstractAnimation::finished, cover, [guard, cover] {
        cover->deleteLater();
        if (guard)
            emit guard->TransitionFinished();
    });
    group->start();
}
