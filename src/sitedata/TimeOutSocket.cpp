#include "sitedata/TimeOutSocket.h"

#include "sitedata/TimeOut.h"

TimeOutSocket::TimeOutSocket(QObject *parent)
    : HTTPSocketQPX(parent)
{
}

TimeOutSocket::~TimeOutSocket()
{
    releaseTimer();
}

void TimeOutSocket::Get(const QString &url, const QString &filePath, int timeoutMs)
{
    if (timeoutMs > 0) {
        releaseTimer();
        mTimer = new TimeOut(this, timeoutMs);
    }
    if (filePath.isEmpty())
        HTTPSocket::Get(url);
    else
        HTTPSocket::Get(url, filePath);
}

void TimeOutSocket::mTimeOut()
{
    if (WillBeDestroyed)
        return;
    Disconnect();
    TimedOut();
}

void TimeOutSocket::TimedOut()
{
    emit timedOut();
}

bool TimeOutSocket::PassEvent(Event event)
{
    const bool pass = HTTPSocketQPX::PassEvent(event);
    if (pass && (event == Event::Connected || event == Event::Error))
        releaseTimer();
    return pass;
}

// The timer may be the one firing right now (a TimedOut handler that starts the next request),
// so it is stopped and cut loose at once but deleted only when the event loop is back.
void TimeOutSocket::releaseTimer()
{
    if (!mTimer)
        return;
    mTimer->MySock = nullptr;
    mTimer->stop();
    mTimer->deleteLater();
    mTimer = nullptr;
}
