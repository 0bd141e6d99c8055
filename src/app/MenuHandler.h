#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Anything that takes menu commands by item name: a control, a window or the application. The
// menu router offers a chosen item to the focused control, then to the front window, then to
// the application; the first that answers true has handled it. Before a menu opens and before a
// shortcut is dispatched, each of them gets its EnableMenuItems turn.
class MenuHandler {
public:
    using Handler = std::function<bool()>;
    using ElementHandler = std::function<bool(int index)>;

    virtual ~MenuHandler() = default;

    // True when the command was handled and goes no further. The default runs the handler
    // bound to that name with AddMenuHandler; without one the command passes on.
    virtual bool handleMenu(const QString &name);
    // A chosen element of a run-time submenu family (Columns, SortBy, ...) with its index.
    virtual bool handleMenuElement(const QString &name, int index);
    // The router's enabling step. A base window runs its own step here and then raises
    // EnableMenuItems, so a subclass's setting has the last word.
    virtual void enableMenuItems() { EnableMenuItems(); }
    // The enabling event: sets Enabled, Text or Checked of the items this handler serves.
    virtual void EnableMenuItems() {}

    // Binds an item name (letter case ignored) to a handler; a later binding replaces it.
    void AddMenuHandler(const QString &name, Handler handler);
    void AddElementMenuHandler(const QString &name, ElementHandler handler);
    bool HasMenuHandler(const QString &name) const;

private:
    QHash<QString, Handler> mHandlers;
    QHash<QString, ElementHandler> mElementHandlers;
};
