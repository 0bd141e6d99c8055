#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <memory>

class MacMenu;
class QAction;
class QLineEdit;
class QWidget;
class QWidgetAction;

// A search field for a window's toolbar: a QLineEdit with an optional search icon (which pops
// up the search menu when there is one) and its own cancel button, which raises Cancel rather
// than clearing the text, so the window decides what cancelling means.
class SearchFieldToolbarItem : public QObject {
    Q_OBJECT
public:
    explicit SearchFieldToolbarItem(QObject *parent = nullptr);
    ~SearchFieldToolbarItem() override;

    // The field's width range in pixels (100 to 100 at first).
    int MaxWidth() const { return mMaxWidth; }
    void setMaxWidth(int width);
    int MinWidth() const { return mMinWidth; }
    void setMinWidth(int width);
    // True while the field holds the keyboard focus.
    bool HasFocus = false;

    // Puts the field into the window's toolbar at `position`, or at its end; nothing when the
    // window has no toolbar.
    void Insert(QWidget *window, int position);
    void Append(QWidget *window);
    // The search menu popped up by the search icon; nullptr clears it.
    void setMenu(MacMenu *menu);
    // A new wrapper of the search menu; nullptr when there is none.
    std::unique_ptr<MacMenu> Menu() const;
    void SetFocus();

    QString Text() const;
    void setText(const QString &text);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString DescriptiveText() const;
    void setDescriptiveText(const QString &text);
    bool CancelButton() const;
    void setCancelButton(bool shown);
    bool SearchIcon() const;
    void setSearchIcon(bool shown);
    // The label the toolbar shows for the item where it shows labels.
    QString Caption() const;
    void setCaption(const QString &caption);
    QString HelpTag() const;
    void setHelpTag(const QString &text);
    bool Enabled() const;
    void setEnabled(bool enabled);
    // Whether the item answers being chosen from the toolbar's overflow menu.
    bool OverflowMenuItemEnabled() const { return mOverflowEnabled; }
    void setOverflowMenuItemEnabled(bool enabled) { mOverflowEnabled = enabled; }
    // Left edge and width of the field within the toolbar.
    int Left() const;
    int Width() const;

    // The field itself, for layouts and tests.
    QLineEdit *Field() const { return mField.data(); }

    // The magnifier the field shows at its start, drawn here at 1x and 2x, so it is the same
    // whatever icon theme the desktop has (or lacks).
    static QIcon MagnifierIcon();

signals:
    void TextAccepted();
    void Cancel();
    void LostFocus();
    void GotFocus();
    // The search menu is about to open.
    void EnableMenuItems();
    void MenuItemSelected(MacMenu *menu, int item);
    void OverflowMenuItemSelected();
    // The user changed the text.
    void TextChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(QWidget *window, int position);
    void applyWidths();

    QPointer<QLineEdit> mField;
    QWidgetAction *mItem = nullptr;
    QAction *mSearchAction = nullptr;
    QAction *mCancelAction = nullptr;
    std::unique_ptr<MacMenu> mMenu;
    int mMaxWidth = 100;
    int mMinWidth = 100;
    bool mOverflowEnabled = false;
    QString mHelpTag;
};
