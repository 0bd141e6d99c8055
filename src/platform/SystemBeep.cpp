/*
 * Sounds the alert through the installed handler if there is one, otherwise through Qt, and stays
 * silent when the application object is no QApplication.
 */
#include "platform/SystemBeep.h"

#include <QApplication>

namespace SystemBeep {

namespace {
std::function<void()> &handler()
{
    static std::function<void()> instance;
    return instance;
}
} // namespace

void Beep()
{
    if (handler())
        handler()();
    else if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

void SetHandler(std::function<void()> newHandler) { handler() = std::move(newHandler); }

} // namespace SystemBeep
