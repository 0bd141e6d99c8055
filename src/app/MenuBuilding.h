#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

class MenuItem;

// Helpers for building popup menus item by item.
namespace GlobalMethods {

// Appends a new item to `menu`. A null icon leaves the item without one. Throws
// NilObjectException when `menu` is nullptr.
void AppendQPX(MenuItem *menu, const QString &text, const QVariant &tag, bool enabled, const QImage &icon,
               bool checked, const QString &name, bool autoEnable);
// Appends a disabled separator to `menu`. Throws NilObjectException when `menu` is nullptr.
void AddSeparatorQPX(MenuItem *menu);

} // namespace GlobalMethods
