#pragma once

#include <QPointer>
#include <QTimer>

class TimeOutSocket;

// The single-shot timer of one connect time-out of a TimeOutSocket.
class TimeOut : public QTimer {
    Q_OBJECT
public:
    // Starts at once and fires at most once.
    TimeOut(TimeOutSocket *socket, int periodMs);
    ~TimeOut() override;

    // The socket this timer watches; cleared when the timer fires or is let go of.
    QPointer<TimeOutSocket> MySock;

private:
    void Action();
};
