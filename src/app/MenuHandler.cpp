/*
 * Keeps two tables of handlers, one for plain items and one for indexed elements, and runs the one
 * bound to a name. Names are lowered both when stored and when looked up, which makes matching
 * ignore letter case.
 */
#include "app/MenuHandler.h"

bool MenuHandler::handleMenu(const QString &name)
{
    const auto handler = mHandlers.constFind(name.toLower());
    // A missing binding and a handler that answers false look the same to the caller: the command
    // passes on.
    return handler != mHandlers.constEnd() && (*handler)();
}

bool MenuHandler::handleMenuElement(const QString &name, int index)
{
    const auto handler = mElementHandlers.constFind(name.toLower());
    return handler != mElementHandlers.constEnd() && (*handler)(index);
}

void MenuHandler::AddMenuHandler(const QString &name, Handler handler)
{
    mHandlers.insert(name.toLower(), std::move(handler));
}

void MenuHandler::AddElementMenuHandler(const QString &name, ElementHandler handler)
{
    mElementHandlers.insert(name.toLower(), std::move(handler));
}

bool MenuHandler::HasMenuHandler(const QString &name) const
{
    return mHandlers.contains(name.toLower()) || mElementHandlers.contains(name.toLower());
}
