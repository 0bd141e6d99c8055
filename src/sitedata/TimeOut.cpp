#include "sitedata/TimeOut.h"

#include "sitedata/TimeOutSocket.h"

TimeOut::TimeOut(TimeOutSocket *socket, int periodMs)
    : QTimer(socket)
    , MySock(socket)
{
    setSingleShot(true);
    connect(this, &QTimer::timeout, this, &TimeOut::Action);
    start(periodMs);
}

TimeOut::~TimeOut()
{
    MySock = nullptr;
    stop();
}

void TimeOut::Action()
{
    // Let go of the socket before telling it: its handler may start a request with a new timer.
    TimeOutSocket *socket = MySock;
    MySock = nullptr;
    if (!socket)
        return;
    socket->Disconnect();
    socket->mTimeOut();
}
