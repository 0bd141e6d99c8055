// The smart group sheet: its window, the row accessors, and the keyboard and activation handling.

#include "smartgroups/WNDFilterWindow.h"

#include "platform/Basic.h"
#include "smartgroups/EnhancedPopup.h"
#include "smartgroups/FocusField.h"
#include "windowing/WindowList.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

const QChar kTab(9);

} // namespace

WNDFilterWindow::WNDFilterWindow(QWidget *parent) : WindowMenuWindow(parent)
{
    setFrame(WindowList::kSheetFrame);
    // A sheet has no title-bar buttons: OK and Cancel are the only ways out.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setTitle(QStringLiteral("Filter Window"));
    setObjectName(QStringLiteral("WNDFilterWindow"));
    connect(this, &WindowMenuWindow::SmoothMotionFinished, this, [this] { setFixedSize(size()); });
    mColumnsRead = SmartGroupCriteria::LibraryColumns(mLibraryColumns);
    CreateControls();
    // The name comes first, as the fields stand; a stored group with a name starts in its first row.
    txtGroupName->setFocus(Qt::OtherFocusReason);
}

WNDFilterWindow::~WNDFilterWindow() = default;

template <class Control>
Control *WNDFilterWindow::control(int index, Control *Row::*member) const
{
    const auto found = mRows.find(index);
    return found == mRows.end() ? nullptr : found->second.*member;
}

EnhancedPopup *WNDFilterWindow::popCriteria(int index) const
{
    return control(index, &Row::popCriteria);
}

QComboBox *WNDFilterWindow::popType(int index) const
{
    return control(index, &Row::popType);
}

FocusField *WNDFilterWindow::txtContent(int index) const
{
    return control(index, &Row::txtContent);
}

QLabel *WNDFilterWindow::lblDaysOld(int index) const
{
    return control(index, &Row::lblDaysOld);
}

QToolButton *WNDFilterWindow::BBRemove(int index) const
{
    return control(index, &Row::BBRemove);
}

QToolButton *WNDFilterWindow::BBAdd(int index) const
{
    return control(index, &Row::BBAdd);
}

QLabel *WNDFilterWindow::NoteMark(int index) const
{
    return control(index, &Row::NoteMark);
}

// ---- Keys and activation -------------------------------------------------------------------

bool WNDFilterWindow::Event_KeyDown(const QString &key, bool shift)
{
    if (key != kTab)
        return false;
    int reference = -1;
    for (const int index : RowIndexes()) {
        if (txtContent(index)->HasFocus) {
            reference = index;
            break;
        }
    }
    int target = reference < 0 ? -1 : shift ? mLayout.Above(reference) : mLayout.Below(reference);
    if (target < 0)
        target = 0; // the designed first row, while it stands
    if (FocusField *field = txtContent(target))
        field->setFocus(shift ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

void WNDFilterWindow::Event_Activate()
{
    FocusField *focused = nullptr;
    for (const int index : RowIndexes()) {
        if (txtContent(index)->HasFocus) {
            focused = txtContent(index);
            break;
        }
    }
    if (FocusField *first = txtContent(0))
        first->update();
    if (focused)
        focused->setFocus(Qt::ActiveWindowFocusReason);
}

bool WNDFilterWindow::focusNextPrevChild(bool next)
{
    // Every Tab of the sheet, wherever the focus is, goes between the value fields.
    return Event_KeyDown(kTab, !next);
}

bool WNDFilterWindow::event(QEvent *event)
{
    const bool handled = WindowMenuWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return handled;
}

void WNDFilterWindow::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter press OK and Escape Cancel, wherever the focus is, as a sheet's default
    // and cancel buttons do.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PushButton1->click();
        return;
    case Qt::Key_Escape:
        PushButton2->click();
        return;
    default:
        WindowMenuWindow::keyPressEvent(event);
    }
}
