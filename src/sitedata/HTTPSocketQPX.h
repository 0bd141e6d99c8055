#pragma once

#include "platform/HTTPSocket.h"

// An HTTP socket that falls silent for good once its owner closes it: after CloseQPX no event of
// the socket reaches anybody, whatever the connection still delivers, and challenges and send
// reports answer False.
class HTTPSocketQPX : public HTTPSocket {
    Q_OBJECT
public:
    explicit HTTPSocketQPX(QObject *parent = nullptr);
    ~HTTPSocketQPX() override;

    void CloseQPX();

protected:
    bool PassEvent(Event event) override;

    bool WillBeDestroyed = false;
};
