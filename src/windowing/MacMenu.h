#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class QWidget;

// A wrapper of one popup menu: makes a new menu, adopts one or copies another, edits items
// (numbered from 1), attaches submenus and pops the menu up, reporting the chosen item through
// Action. Failures never throw: each is reported through MacOSError (the operation, the
// function and a status) and the operation ends with a neutral result. Several wrappers may
// stand for one menu; a menu a wrapper made lives until its last wrapper is gone, unless a
// parent menu holds it as a submenu.
class MacMenu : public QObject {
    Q_OBJECT
public:
    // A new, empty menu with menu ID 37.
    MacMenu();
    // Adopts `menu`; a wrapper of nullptr stays empty and reports nothing.
    explicit MacMenu(QMenu *menu);
    // A copy of the source's menu (items, texts, marks and states); empty for an empty source.
    explicit MacMenu(const MacMenu *source);
    ~MacMenu() override;

    // The wrapped menu (nullptr when none).
    QMenu *Ref() const { return mRef.data(); }

    int Count() const;
    void Append(const QString &text);
    // The new item gets the number `item`; Count() + 1 appends.
    void Insert(int item, const QString &text);
    void Remove(int item);
    QString Text(int item);
    void setText(int item, const QString &text);
    // The menu's font family ("" for the system font) and size in points (0 for the default).
    QString TextFont();
    void setTextFont(const QString &name);
    int TextSize();
    // Sizes other than 0 and 9 to 24 are refused silently.
    void setTextSize(int size);
    // A new wrapper of the item's submenu; nullptr when it has none.
    std::unique_ptr<MacMenu> Submenu(int item);
    // Attaches the child's menu as the item's submenu and numbers it with this wrapper's next
    // menu ID; a nullptr or empty child changes nothing.
    void setSubmenu(int item, MacMenu *child);
    bool Checked(int item) const;
    void setChecked(int item, bool checked);
    bool Enabled(int item);
    void setEnabled(int item, bool enabled);
    int Indent(int item);
    void setIndent(int item, int level);
    // An icon named by a four-character code, from the desktop's icon theme.
    void setIcon(int item, const QString &code);
    bool Bold(int item) const { return TextStyle(item) & kBold; }
    void setBold(int item, bool on) { SetTextStyle(item, kBold, on); }
    bool Italic(int item) const { return TextStyle(item) & kItalic; }
    void setItalic(int item, bool on) { SetTextStyle(item, kItalic, on); }
    bool Underline(int item) const { return TextStyle(item) & kUnderline; }
    void setUnderline(int item, bool on) { SetTextStyle(item, kUnderline, on); }
    // Pops the menu up with its first item at (horizontal, vertical) of `relativeTo` (the
    // screen when nullptr) and raises Action for a choice; nothing for none.
    void Show(int horizontal, int vertical, QWidget *relativeTo = nullptr);

    // The menu ID given to the menu (37 for a new one, 1, 2, ... for attached submenus).
    static int MenuID(const QMenu *menu);

    // Status reported when an item number names no item.
    static constexpr int kMenuItemNotFound = -5620;

signals:
    void Action(MacMenu *menu, int item);
    void Open();
    void MacOSError(const QString &operation, const QString &function, int status);

private:
    enum Style : quint8 { kBold = 1, kItalic = 2, kUnderline = 4 };

    void adopt(QMenu *menu);
    void applyFont();
    QAction *item(int number) const;
    // The item, or nullptr after reporting the failure of `operation`.
    QAction *itemOrError(int number, const char *operation);
    quint8 TextStyle(int item) const;
    void SetTextStyle(int item, quint8 bit, bool on);

    QPointer<QMenu> mRef;
    int LastMenuIDAssigned = 0;
};
