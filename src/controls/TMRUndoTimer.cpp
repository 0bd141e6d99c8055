/*
 * Turns a burst of Restart calls into one "undoAction" message, sent to its messenger once
 * kPauseMs pass without another call; after Release has cleared the pointer, Restart and Action
 * send nothing.
 */
#include "controls/TMRUndoTimer.h"

#include "controls/undoMessenger.h"

TMRUndoTimer::TMRUndoTimer(undoMessenger *messenger, QObject *parent)
    : QTimer(parent), myMessenger(messenger)
{
    setSingleShot(true);
    setInterval(kPauseMs);
    connect(this, &QTimer::timeout, this, &TMRUndoTimer::Action);
}

TMRUndoTimer::~TMRUndoTimer()
{
    Release();
}

void TMRUndoTimer::Release()
{
    stop();
    myMessenger = nullptr;
}

void TMRUndoTimer::Restart()
{
    if (myMessenger)
        start();
}

void TMRUndoTimer::Action()
{
    if (!myMessenger) {
        stop();
        return;
    }
    myMessenger->sendMessage(QStringLiteral("undoAction"), QVariant());
}
