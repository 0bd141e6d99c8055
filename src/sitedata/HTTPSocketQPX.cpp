/*
 * Sets WillBeDestroyed before disconnecting, so that events raised by the disconnect itself are
 * already refused by PassEvent.
 */
#include "sitedata/HTTPSocketQPX.h"

HTTPSocketQPX::HTTPSocketQPX(QObject *parent)
    : HTTPSocket(parent)
{
}

HTTPSocketQPX::~HTTPSocketQPX()
{
    if (!WillBeDestroyed)
        CloseQPX();
}

void HTTPSocketQPX::CloseQPX()
{
    WillBeDestroyed = true;
    if (IsConnected())
        Disconnect();
    Close();
}

bool HTTPSocketQPX::PassEvent(Event)
{
    return !WillBeDestroyed;
}
