/*
 * Creates menu items from plain arguments and passes them to the given menu, which then owns them.
 * Both helpers set the item up completely before AppendTo, so listeners to ItemAdded see it
 * finished.
 */
#include "app/MenuBuilding.h"

#include "app/MenuItem.h"
#include "platform/RuntimeException.h"

#include <QIcon>
#include <QPixmap>

namespace GlobalMethods {

namespace {

void AppendTo(MenuItem *menu, MenuItem *item, const char *place)
{
    // Ownership passes only with Append, so the item has to be deleted here before the throw or it
    // would leak.
    if (!menu) {
        delete item;
        throw NilObjectException(QStringLiteral("%1: the menu is nil").arg(QLatin1String(place)));
    }
    menu->Append(item);
}

} // namespace

void AppendQPX(MenuItem *menu, const QString &text, const QVariant &tag, bool enabled, const QImage &icon,
               bool checked, const QString &name, bool autoEnable)
{
    auto *item = new MenuItem;
    if (!icon.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(icon)));
    item->SetText(text);
    item->setTag(tag);
    item->AutoEnable = false;
    item->setEnabled(enabled);
    item->SetChecked(checked);
    item->setName(name);
    item->AutoEnable = autoEnable;
    AppendTo(menu, item, "GlobalMethods.AppendQPX");
}

void AddSeparatorQPX(MenuItem *menu)
{
    auto *item = new MenuItem;
    item->SetText(QStringLiteral("-"));
    item->AutoEnable = false;
    // AutoEnable is off as well, so a menu refresh does not enable the separator again.
    item->setEnabled(false);
    AppendTo(menu, item, "GlobalMethods.AddSeparatorQPX");
}

} // namespace GlobalMethods
