/*
 * Builds window menu bars over one shared menu tree and adds run-time elements to that tree.
 * CreateMenuBar shows the existing titles and follows later ones through ItemAdded. A MenuElement
 * finds the application's bar while it is being constructed, so that bar, with element 0 of the
 * family, must be in place first.
 */
#include "app/MenuBar.h"

#include "app/MenuRouter.h"
#include "platform/RuntimeException.h"

#include <QMenu>
#include <QMenuBar>

MenuBar::MenuBar(QObject *parent)
    : MenuItem(parent)
{
    setObjectName(QStringLiteral("MenuBar"));
    // The submenu must exist from the start, because CreateMenuBar reads its actions without a
    // null check.
    Submenu(true);
}

QMenuBar *MenuBar::CreateMenuBar(QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    bar->setObjectName(objectName());
    bar->addActions(Submenu()->actions());
    // Titles added later (none are, after building) would not show; the bar follows additions.
    connect(this, &MenuItem::ItemAdded, bar, [this, bar](MenuItem *item) {
        // ItemAdded is also raised for deeper descendants, which must not appear as titles. When
        // the new title is last, Item gives nullptr and insertAction appends.
        if (item->ParentItem() == this)
            bar->insertAction(Item(item->Position() + 1), item);
    });
    return bar;
}

MenuBar *MenuBar::Application()
{
    return MenuRouter::instance().menuBar();
}

void MenuBar::_InstallClone(MenuItem *element)
{
    MenuItem *first = nullptr;
    std::function<void(MenuItem *)> search = [&](MenuItem *menu) {
        for (int i = 0; i < menu->Count() && !first; ++i) {
            MenuItem *item = menu->Item(i);
            if (!item)
                continue;
            if (item->Index == 0 && item->Name().compare(element->Name(), Qt::CaseInsensitive) == 0)
                first = item;
            else
                search(item);
        }
    };
    search(this);
    if (!first)
        throw NilObjectException(QStringLiteral("The menu bar has no item array named ") + element->Name());
    MenuItem *family = first->ParentItem();
    // The next index is one above the highest in use, so indexes 0, 1 and 3 give 4; gaps are not
    // refilled.
    int next = 0;
    for (int i = 0; i < family->Count(); ++i) {
        const MenuItem *item = family->Item(i);
        if (item && item->Index >= 0 && item->Name().compare(element->Name(), Qt::CaseInsensitive) == 0)
            next = qMax(next, item->Index + 1);
    }
    element->Index = next;
    family->Append(element);
}

MenuElement::MenuElement(const QString &familyName, const QString &placeholder)
    : MenuItem(familyName, placeholder)
{
    AutoEnable = true;
    Index = 0;
    MenuBar *bar = MenuBar::Application();
    if (!bar)
        throw NilObjectException(QStringLiteral("There is no application menu bar for ") + familyName);
    bar->_InstallClone(this);
}
