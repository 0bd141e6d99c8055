#pragma once

#include <QToolBar>

class QAction;

// The main window's toolbar: "Add Domain", "Edit Info" and "Update Domain Details..." buttons
// with a separator between the last two and a flexible space after them, before the search field
// that the main window appends. A click reaches the window through actionTriggered with the item,
// whose objectName names it.
class TIMain : public QToolBar {
    Q_OBJECT
public:
    // The framework's toolbar-button styles used here.
    enum Style { PushButton = 0, Separator = 1, FlexibleSpace = 6 };

    explicit TIMain(QWidget *parent = nullptr);

    QAction *TBAddDomain = nullptr;
    QAction *TbEditInfo = nullptr;
    QAction *ToolItem1 = nullptr;
    QAction *TBUpdateInfo = nullptr;
    QAction *ToolItem3 = nullptr;

    // The style an item was built with.
    static int StyleOf(const QAction *item);

protected:
    // The items' help tags are empty: no tooltip shows over them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *AddItem(const QString &name, Style style, const QString &caption, const QImage &icon);
};
