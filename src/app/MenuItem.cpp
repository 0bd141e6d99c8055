/*
 * Implements a menu tree on top of QAction, where an item's children are the actions of a QMenu it
 * creates when first needed. Insert makes the item a child of its new owner, places it in the menu
 * and then announces it up the chain of parents, so a listener on the top item hears of additions
 * at any depth. Lookups and positions read the QMenu itself, so no second list has to be kept in
 * step.
 */
#include "app/MenuItem.h"

#include <QHash>
#include <QMenu>

namespace {

QHash<QString, MenuItem::Factory> &Classes()
{
    // A local static is built on first use, so a class can be registered during static
    // initialisation of another source file.
    static QHash<QString, MenuItem::Factory> classes;
    return classes;
}

} // namespace

MenuItem::MenuItem(QObject *parent)
    : QAction(parent)
{
    // The menu router, not Qt's text heuristics, decides what an item is.
    setMenuRole(QAction::NoRole);
}

MenuItem::MenuItem(const QString &name, const QString &text, QObject *parent)
    : MenuItem(parent)
{
    setObjectName(name);
    SetText(text);
}

MenuItem::~MenuItem()
{
    // The QMenu is created without a parent, so the item has to delete it; the QPointer is null if
    // the menu has already gone.
    delete mSubmenu.data();
}

void MenuItem::SetText(const QString &text)
{
    const bool separator = text == QLatin1String("-");
    setSeparator(separator);
    // A style draws a separator's text as a section title beside its line.
    setText(separator ? QString() : text);
    if (mSubmenu)
        mSubmenu->setTitle(text);
}

QKeySequence MenuItem::ShortcutFromText(const QString &shortcut)
{
    if (shortcut.isEmpty())
        return {};
    // A plus sign anywhere makes plus the separator, so "Cmd+-" keeps the minus as its key.
    // "command-option-T" has none, is split at the hyphens and becomes "Ctrl+Alt+T".
    const QChar separator = shortcut.contains(QChar('+')) ? QChar('+') : QChar('-');
    QStringList parts = shortcut.split(separator);
    // The last part is the key and the rest are modifiers; a modifier word not listed below is
    // left out.
    const QString key = parts.takeLast();
    QStringList modifiers;
    for (const QString &part : parts) {
        const QString word = part.trimmed().toLower();
        if (word == QLatin1String("cmd") || word == QLatin1String("command"))
            modifiers << QStringLiteral("Ctrl");
        else if (word == QLatin1String("option") || word == QLatin1String("opt") || word == QLatin1String("alt"))
            modifiers << QStringLiteral("Alt");
        else if (word == QLatin1String("shift"))
            modifiers << QStringLiteral("Shift");
        else if (word == QLatin1String("control") || word == QLatin1String("ctrl"))
            modifiers << QStringLiteral("Meta");
    }
    modifiers << key.toUpper();
    return QKeySequence::fromString(modifiers.join(QChar('+')), QKeySequence::PortableText);
}

void MenuItem::SetKeyboardShortcut(const QString &shortcut)
{
    setShortcut(ShortcutFromText(shortcut));
}

void MenuItem::SetChecked(bool checked)
{
    // QAction ignores setChecked(true) on an item that is not checkable, so this must come first.
    if (checked)
        setCheckable(true);
    setChecked(checked);
}

QMenu *MenuItem::Submenu(bool create)
{
    if (!mSubmenu && create) {
        mSubmenu = new QMenu;
        mSubmenu->setObjectName(objectName());
        mSubmenu->setTitle(text());
        setMenu(mSubmenu.data());
    }
    return mSubmenu.data();
}

int MenuItem::Count() const
{
    return mSubmenu ? int(mSubmenu->actions().size()) : 0;
}

MenuItem *MenuItem::Item(int index) const
{
    if (!mSubmenu || index < 0 || index >= mSubmenu->actions().size())
        return nullptr;
    // An action that is not a MenuItem still takes up an index and counts in Count, but gives
    // nullptr here, so loops over the items must test for it.
    return qobject_cast<MenuItem *>(mSubmenu->actions().at(index));
}

MenuItem *MenuItem::ParentItem() const
{
    return qobject_cast<MenuItem *>(parent());
}

int MenuItem::Position() const
{
    const MenuItem *owner = ParentItem();
    return owner && owner->mSubmenu ? int(owner->mSubmenu->actions().indexOf(const_cast<MenuItem *>(this))) : -1;
}

void MenuItem::Append(MenuItem *item)
{
    Insert(Count(), item);
}

void MenuItem::Insert(int index, MenuItem *item)
{
    if (!item)
        return;
    QMenu *menu = Submenu(true);
    // The parent is set before adopt, so listeners to ItemAdded can already use ParentItem and
    // Position.
    item->setParent(this);
    const QList<QAction *> actions = menu->actions();
    // An index outside the menu appends: with three items, both -1 and 3 put the new one last.
    if (index >= 0 && index < actions.size())
        menu->insertAction(actions.at(index), item);
    else
        menu->addAction(item);
    adopt(item);
}

void MenuItem::adopt(MenuItem *item)
{
    // The signal is raised on this item first and then on each ancestor, always carrying the added
    // item.
    for (MenuItem *owner = this; owner; owner = owner->ParentItem())
        emit owner->ItemAdded(item);
}

MenuItem *MenuItem::Child(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        MenuItem *item = Item(i);
        if (item && item->Name().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

MenuItem *MenuItem::FindItem(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        MenuItem *item = Item(i);
        if (!item)
            continue;
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0)
            return item;
        // An item's whole submenu is searched before its next sibling, so with duplicate names the
        // first in menu order wins.
        if (MenuItem *below = item->FindItem(name))
            return below;
    }
    return nullptr;
}

void MenuItem::Close()
{
    // The item leaves the menu and its parent at once, so Count and FindItem no longer see it.
    // Only the deletion waits, which lets an item close itself from its own triggered signal.
    if (MenuItem *owner = ParentItem(); owner && owner->mSubmenu)
        owner->mSubmenu->removeAction(this);
    setParent(nullptr);
    deleteLater();
}

void MenuItem::RegisterClass(const QString &className, Factory factory)
{
    // Registering a class name again replaces the earlier factory.
    Classes().insert(className, std::move(factory));
}

MenuItem *MenuItem::Create(const QString &className)
{
    const auto factory = Classes().constFind(className);
    return factory != Classes().constEnd() ? (*factory)() : new MenuItem;
}
