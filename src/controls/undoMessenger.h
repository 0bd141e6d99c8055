#pragma once

#include <QString>
#include <QVariant>

// What the undo pause timer reports to: the undoable text field and text area implement it.
class undoMessenger {
public:
    virtual ~undoMessenger() = default;
    virtual bool sendMessage(const QString &name, const QVariant &value) = 0;
};
