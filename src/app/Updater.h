#pragma once

#include <QVariant>

// How windows report results to the main window: a message name (compared without regard to
// letter case; unknown names are ignored), a value and an object. The main window implements it;
// the domain info window and the thumbnail window hold the Updater they were started with.
class Updater {
public:
    virtual ~Updater() = default;
    virtual void SendMessage(const QVariant &message, const QVariant &value, const QVariant &object) = 0;
};
