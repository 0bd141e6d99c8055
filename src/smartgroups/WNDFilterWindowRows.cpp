// The criteria rows of the smart group sheet: their popups and value fields, adding and removing
// rows, and the marks of rows read from a condition of another form.

#include "smartgroups/WNDFilterWindow.h"

#include "app/MGlobals.h"
#include "app/kCommonStrings.h"
#include "smartgroups/EnhancedPopup.h"
#include "smartgroups/FocusField.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include <initializer_list>

void WNDFilterWindow::popCriteria_Open(int index)
{
    EnhancedPopup *popup = popCriteria(index);
    if (!popup)
        return;
    // Filling the popup is no change of criterion: the row is set up by its operator popup.
    const QSignalBlocker quiet(popup);
    popup->clear();
    const QList<SmartGroupCriteria::Entry> catalogue = SmartGroupCriteria::Catalogue(
        MGlobals::DBNames, MGlobals::ColumnHeaders, mLibraryColumns);
    for (const SmartGroupCriteria::Entry &entry : catalogue) {
        if (entry.separator) {
            popup->insertSeparator(popup->count());
            continue;
        }
        popup->addItem(entry.text, entry.column);
    }
    popup->setCurrentIndex(0);
}

void WNDFilterWindow::popCriteria_Change(int index)
{
    QComboBox *types = popType(index);
    FocusField *field = txtContent(index);
    QLabel *days = lblDaysOld(index);
    if (!types || !field || !days)
        return;
    const EnhancedPopup *popup = popCriteria(index);
    const SmartGroupCriteria::Kind kind = SmartGroupCriteria::KindOf(popup->RowTag(popup->ListIndex()).toString());
    const SmartGroupCriteria::ValueField settings = SmartGroupCriteria::ValueFieldFor(kind);
    types->clear();
    types->addItems(OperatorTexts(kind));
    days->setVisible(settings.daysShown);
    field->SetMask(settings.mask);
    field->resize(settings.width, field->height());
    types->setCurrentIndex(0);
}

void WNDFilterWindow::popType_Open(int index)
{
    if (QComboBox *types = popType(index)) {
        types->clear();
        types->addItems(OperatorTexts(SmartGroupCriteria::Kind::Text));
        types->setCurrentIndex(0);
    }
}

void WNDFilterWindow::lblDaysOld_Open(int index)
{
    QLabel *days = lblDaysOld(index);
    if (!days)
        return;
    // The label ends where a date's narrower value field ends, so it stands on the sheet, over
    // the well, rather than among the row's controls.
    days->setParent(centralWidget());
    days->raise();
}

void WNDFilterWindow::popAnyAll_Open()
{
    popAnyAll->clear();
    popAnyAll->addItems({kCommonStrings::kAny(), kCommonStrings::kAll()});
    popAnyAll->setCurrentIndex(0);
}

int WNDFilterWindow::AddControl(int index)
{
    const int added = mLayout.Add(index);
    if (added < 0)
        return -1;
    CreateRow(added);
    const Row &r = mRows.at(added);
    const std::initializer_list<QWidget *> shown{r.popCriteria, r.popType, r.txtContent, r.BBRemove, r.BBAdd};
    for (QWidget *control : shown)
        control->show();
    // Keyboard order follows the rows on screen: the new row's controls come after those above.
    const Row &above = mRows.at(index);
    setTabOrder(above.popType, r.txtContent);
    setTabOrder(r.txtContent, r.popCriteria);
    setTabOrder(r.popCriteria, r.popType);
    PlaceRows();
    ResizeSheet(true);
    return added;
}

void WNDFilterWindow::BBAdd_Action(int index)
{
    AddControl(index);
}

void WNDFilterWindow::BBRemove_Action(int index)
{
    if (!mLayout.Remove(index))
        return;
    const Row r = mRows.at(index);
    // The row leaves the accessors before its controls go, so nothing finds it half closed.
    mRows.erase(index);
    for (QWidget *control : std::initializer_list<QWidget *>{r.txtContent, r.popCriteria, r.popType, r.lblDaysOld,
                                                              r.BBAdd, r.NoteMark, r.BBRemove}) {
        control->hide();
        // The pressed button is still delivering its click.
        control->deleteLater();
    }
    PlaceRows();
    ResizeSheet(false);
}

void WNDFilterWindow::MarkRow(int index, const QString &note)
{
    QLabel *mark = NoteMark(index);
    if (!mark)
        return;
    const QString earlier = mark->toolTip();
    mark->setToolTip(earlier.isEmpty() ? note : earlier + QStringLiteral("\n\n") + note);
    mark->show();
}

void WNDFilterWindow::ClearMark(int index)
{
    if (QLabel *mark = NoteMark(index)) {
        mark->hide();
        mark->setToolTip(QString());
    }
}
