/*
 * Fills the menu from the options, waits for a choice and answers its index, which each item
 * carries as data, so equal texts stay distinct.
 */
#include "lists/MegaListPopup.h"

#include <QCursor>

MegaListPopup::MegaListPopup(QWidget *parent) : QMenu(parent) {}

int MegaListPopup::Show(const MegaListOptionsRef &options)
{
    mSelection = -1;
    mOptions = options;
    clear();
    if (options) {
        for (int i = 0; i < options->Options.size(); ++i)
            addAction(options->Options.at(i))->setData(i);
    }
    if (QAction *chosen = PopUp())
        mSelection = chosen->data().toInt();
    return mSelection;
}

QAction *MegaListPopup::PopUp()
{
    return exec(QCursor::pos());
}
