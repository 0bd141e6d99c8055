#pragma once

#include "sitedata/HTTPSocketQPX.h"

class TimeOut;

// An HTTPSocketQPX whose GET can carry a connect time-out: when neither Connected nor Error has
// come within the given milliseconds, the socket is disconnected and raises TimedOut. Once the
// connection stands, a slow answer is never timed out here.
class TimeOutSocket : public HTTPSocketQPX {
    Q_OBJECT
public:
    explicit TimeOutSocket(QObject *parent = nullptr);
    ~TimeOutSocket() override;

    using HTTPSocket::Get;
    // GET into the file when filePath is not empty, else into memory; a timeoutMs above 0 arms a
    // fresh time-out (replacing one still running), 0 or less leaves the timer as it is.
    void Get(const QString &url, const QString &filePath, int timeoutMs);

    // Called by the timer when it fires.
    void mTimeOut();

    // The timer of the last Get that asked for a time-out, running or spent; nullptr when none.
    TimeOut *MyTimer() const { return mTimer; }

signals:
    void timedOut();

protected:
    virtual void TimedOut();
    bool PassEvent(Event event) override;

private:
    void releaseTimer();

    TimeOut *mTimer = nullptr;
};
