// The smart group sheet's query: OK builds it from the rows, Cancel abandons the sheet, and a
// stored query is read back into the rows.

#include "smartgroups/WNDFilterWindow.h"

#include "app/Localizable.h"
#include "app/Presenter.h"
#include "controls/TextFieldUndo.h"
#include "smartgroups/EnhancedPopup.h"
#include "smartgroups/FocusField.h"
#include "smartgroups/SmartGroupQuery.h"
#include "smartgroups/StoredQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

// These two are the values left in ButtonPressed; the captions on the buttons come from
// kCommonStrings instead.
const QString kOK = QStringLiteral("OK");
const QString kCancel = QStringLiteral("Cancel");
// Must match the order in which popAnyAll_Open adds its two items.
constexpr int kAllIndex = 1;

} // namespace

void WNDFilterWindow::ShowMessage(const QString &message, const QString &explanation)
{
    Presenter::Tell(message, explanation, Presenter::Icon::Note, this);
}

// Reads the rows, lets SmartGroupQuery build the query, and closes the sheet only on success.
// After an error the sheet stays open with its entries, and MySQL and ButtonPressed are left as
// they were.
void WNDFilterWindow::PushButton1_Action()
{
    using Error = SmartGroupQuery::Result::Error;
    // The rows in the order of their indexes, not as they stand on screen.
    const QList<int> indexes = RowIndexes();
    QList<SmartGroupQuery::Criterion> rows;
    for (const int index : indexes) {
        const EnhancedPopup *criterion = popCriteria(index);
        const QComboBox *types = popType(index);
        // The kind is told from the number of operators: OperatorTexts gives 2 for a date, 3 for a
        // number and 6 for text.
        rows.append({criterion->RowTag(criterion->ListIndex()).toString(),
                     SmartGroupCriteria::KindOfOperatorCount(types->count()), types->currentIndex(),
                     txtContent(index)->text()});
    }
    // No value means no limit was asked for; a checked box with an empty field gives an empty
    // string, which Build can tell apart.
    std::optional<QString> limit;
    if (chkLimit->isChecked())
        limit = txtLimit->text();
    const SmartGroupQuery::Result result =
        SmartGroupQuery::Build(rows, popAnyAll->currentIndex() == kAllIndex, mLibraryColumns, limit);
    // Build reports a position in the list, not a row index: with indexes 0, 2 and 5, position 1
    // is row 2.
    const int faultyRow = result.row >= 0 ? indexes.at(result.row) : -1;
    switch (result.error) {
    case Error::None:
        MySQL = result.sql;
        ButtonPressed = kOK;
        // MySQL and ButtonPressed are set first, as the handler receives the whole window. If it
        // returns false, ButtonPressed is emptied again and the sheet stays open.
        if (StoreHandler && !StoreHandler(*this)) {
            ButtonPressed.clear();
            return;
        }
        close();
        return;
    case Error::NoCondition:
        ShowMessage(kNotCreatedMsg(), kSetConditionMsg());
        return;
    case Error::NotANumber: {
        // This error has to come with a row, since the kind, the criterion's name and the focus
        // are all taken from it.
        const SmartGroupCriteria::Kind kind = rows.at(result.row).kind;
        ShowMessage(kNotCreatedMsg(),
                    Localizable::Filled(kNumberNeededMsg(), {popCriteria(faultyRow)->currentText(),
                                                             QString::number(SmartGroupCriteria::MaxDigits(kind))}));
        txtContent(faultyRow)->setFocus(Qt::OtherFocusReason);
        return;
    }
    case Error::UnknownColumn:
        ShowMessage(kNotCreatedMsg(),
                    Localizable::Filled(kUnknownCriterionMsg(), {popCriteria(faultyRow)->currentText()}));
        return;
    case Error::BadLimit:
        ShowMessage(kNotCreatedMsg(), Localizable::Filled(kLimitNeededMsg(), {QString::number(SmartGroupQuery::kLimitDigits)}));
        txtLimit->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void WNDFilterWindow::PushButton2_Action()
{
    ButtonPressed = kCancel;
    close();
}

// Expects a freshly created sheet: the first stored row goes into the row already there, and each
// later one is added below the one before. A query that yields no rows leaves the blank row.
void WNDFilterWindow::EditSmartFolder(const QString &sql, const QString &name)
{
    txtGroupName->setText(name);
    const StoredQuery::Reading reading = StoredQuery::Read(sql);
    // Any other join leaves the popup as it stands.
    if (reading.join == StoredQuery::Join::Any)
        popAnyAll->setCurrentIndex(0);
    else if (reading.join == StoredQuery::Join::All)
        popAnyAll->setCurrentIndex(kAllIndex);
    isEditing = true;

    int previous = -1;
    for (const StoredQuery::Row &stored : reading.rows) {
        const int index = previous < 0 ? RowsOnScreen().constFirst() : AddControl(previous);
        previous = index;
        // A column no criterion has leaves the row at its own criterion; a separator's empty tag
        // is no criterion either.
        EnhancedPopup *criterion = popCriteria(index);
        // The criterion goes first, because popCriteria_Change refills the operator popup and
        // returns it to index 0; an operator chosen earlier would be lost.
        if (!stored.column.isEmpty())
            criterion->SelectRowTag(stored.column);
        if (stored.column.isEmpty()
            || criterion->RowTag(criterion->ListIndex()).toString().compare(stored.column, Qt::CaseInsensitive) != 0)
            MarkRow(index, Localizable::Filled(kUnknownColumnNote(), {stored.column}));
        QComboBox *types = popType(index);
        // An index of 4 on a date criterion, which has two operators, is not applied and the row
        // is marked instead.
        if (stored.operatorIndex < types->count())
            types->setCurrentIndex(stored.operatorIndex);
        else
            MarkRow(index, kUnknownOperatorNote());
        txtContent(index)->setText(stored.value);
        // MarkRow appends, so this note can join the earlier ones in one tooltip.
        if (!stored.exact)
            MarkRow(index, kLooseRowNote() + QStringLiteral("\n") + stored.piece.trimmed());
    }

    if (reading.limit) {
        // Checking the box also enables the field, through the toggled connection.
        chkLimit->setChecked(true);
        txtLimit->setText(*reading.limit);
    }
    // OK builds the query from the rows alone, so what is listed here would be dropped on saving.
    if (!reading.unread.isEmpty()) {
        lblUnread->setToolTip(kUnreadExpl() + QStringLiteral("\n") + reading.unread.join(QStringLiteral("\n")));
        lblUnread->show();
    }

    if (!txtGroupName->text().isEmpty())
        if (FocusField *first = txtContent(0))
            first->setFocus(Qt::OtherFocusReason);
}
