#pragma once

#include "lists/MegaListOptions.h"

#include <QMenu>

// The popup menu that offers a column's options. One popup serves any number of columns and
// lists: every Show empties it and fills it again.
class MegaListPopup : public QMenu {
    Q_OBJECT
public:
    explicit MegaListPopup(QWidget *parent = nullptr);

    // The index of the chosen option, or -1 when the menu was dismissed.
    int Show(const MegaListOptionsRef &options);

protected:
    // Pops the filled menu up at the pointer and answers the chosen item, nullptr when none.
    virtual QAction *PopUp();

private:
    int mSelection = -1;
    MegaListOptionsRef mOptions;
};
