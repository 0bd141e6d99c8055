#pragma once

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <QVariant>
#include <functional>

class QMenu;

// One menu item: a QAction whose objectName is the item's name, the key by which a chosen item
// reaches its handler. An item that holds a submenu is the title of that menu; the menu bar is
// the top item, whose children are the menu titles. Children are owned by their parent item.
class MenuItem : public QAction {
    Q_OBJECT
public:
    explicit MenuItem(QObject *parent = nullptr);
    MenuItem(const QString &name, const QString &text, QObject *parent = nullptr);
    ~MenuItem() override;

    QString Name() const { return objectName(); }
    void setName(const QString &name) { setObjectName(name); }

    // On: enabled at every menu refresh. Off: disabled at every refresh unless an enabling step
    // enables it again.
    bool AutoEnable = true;
    // Position within a run-time submenu family (Columns, SortBy, ...); -1 outside a family.
    int Index = -1;

    QVariant Tag() const { return data(); }
    void setTag(const QVariant &tag) { setData(tag); }

    // The item's text; "-" makes a separator (whose text stays empty) and "&" marks the access key.
    void SetText(const QString &text);
    // "Cmd+Shift+N", "Cmd+Option+N", "command-option-T": Command is Ctrl and Option is Alt here.
    void SetKeyboardShortcut(const QString &shortcut);
    static QKeySequence ShortcutFromText(const QString &shortcut);
    // A check mark makes the item checkable; clearing it keeps the item's place for one.
    void SetChecked(bool checked);

    // The submenu this item heads; made on first use when `create` is set.
    QMenu *Submenu(bool create = false);
    int Count() const;
    MenuItem *Item(int index) const;
    // The item's position in its parent's menu, or -1.
    int Position() const;
    MenuItem *ParentItem() const;
    // Appends or inserts `item` into this item's submenu; this item takes ownership.
    void Append(MenuItem *item);
    void Insert(int index, MenuItem *item);
    // The item of that name directly below this one, letter case ignored; nullptr when none.
    MenuItem *Child(const QString &name) const;
    // The item of that name anywhere below this one (hidden items included); nullptr when none.
    MenuItem *FindItem(const QString &name) const;
    // Removes the item from its menu and deletes it once control returns to the event loop.
    void Close();

    // Raised for every item at each menu refresh, after automatic enabling.
    virtual void EnableMenu() {}
    // Raised when the item is chosen, before any handler is asked; true means handled.
    virtual bool Action() { return false; }

    // Item classes by name, so that a folder above the one that builds a menu can supply the
    // class of one of its items (as "MICheckForUpdate" for the Help menu).
    using Factory = std::function<MenuItem *()>;
    static void RegisterClass(const QString &className, Factory factory);
    // A new item of the registered class; a plain MenuItem when the name is not registered.
    static MenuItem *Create(const QString &className);

signals:
    // This item or one of its descendants gained a child; the menu bar routes the new items.
    void ItemAdded(MenuItem *item);

private:
    void adopt(MenuItem *item);

    QPointer<QMenu> mSubmenu;
};
