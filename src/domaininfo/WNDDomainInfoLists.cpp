/*
 * Sets up the name server list and the custom field list and keeps each in step with its separate
 * scroller. ConnectLists runs once after the controls are created and routes wheel, click, paint
 * and change events. Changes flow both ways: a new row count goes to the scroller through
 * ListRowsChanged, and a new scroll position comes back through ListChanged, which moves the
 * thumb. Custom fields are identified by a tag on their first cell, not by the visible heading.
 */
#include "domaininfo/WNDDomainInfo.h"

#include "controls/TextFieldUndo.h"
#include "domaininfo/FWListbox.h"
#include "domaininfo/FWPushbutton.h"
#include "lists/cScroller.h"

#include <QPainter>

namespace {
// At 22 a row, the name server list (68 high) shows three full rows and the custom field list (96
// high) four.
constexpr int kRowHeight = 22;
const QColor kPlaceholder(204, 204, 204);
} // namespace

void WNDDomainInfo::ConnectLists()
{
    for (FWListbox *list : {LSTNameServers, LSTCustomfields}) {
        list->SetHasHeading(false);
        list->DefaultRowHeight = kRowHeight;
        // Open reads this height back with GetRowHeight and hands it to the scrollers, so it must
        // be set before the window opens.
        list->SetRowHeight(kRowHeight);
        list->SetScrollBarVertical(false);
        list->SetScrollBarHorizontal(false);
        list->SetSelectionType(0);
        list->setFrameShape(QFrame::NoFrame);
        list->SelectionGradientStart = QColor(80, 171, 233);
        list->SelectionGradientEnd = QColor(2, 118, 215);
        list->SelectionGradientTop = QColor(15, 145, 224);
        list->OddColor = Qt::white;
        list->EvenColor = QColor(237, 243, 254);
    }
    LSTNameServers->SetColumnCount(1);
    LSTNameServers->SetColumnPercents({100});
    LSTCustomfields->SetColumnCount(2);
    LSTCustomfields->SetColumnPercents({50, 50});

    connect(LSTNameServers, &MegaListbox::Open, this, &WNDDomainInfo::LSTNameServers_Open);
    connect(LSTCustomfields, &MegaListbox::Open, this, &WNDDomainInfo::LSTCustomfields_Open);
    connect(LSTNameServers, &MegaListbox::Change, this, [this] { ListChanged(LSTNameServers, cScroller1); });
    connect(LSTCustomfields, &MegaListbox::Change, this, [this] { ListChanged(LSTCustomfields, cScroller2); });
    // The list has no scroll bar of its own, so the wheel goes to the scroller beside it. Only the
    // vertical distance is passed on.
    LSTNameServers->onMouseWheel = [this](int, int, int, int deltaY) { return cScroller1->DoMouseWheel(deltaY); };
    LSTCustomfields->onMouseWheel = [this](int, int, int, int deltaY) { return cScroller2->DoMouseWheel(deltaY); };
    LSTNameServers->onCellClick = [](int, int, int, int) { return false; };
    LSTCustomfields->onCellClick = [this](int row, int column, int, int) {
        return LSTCustomfields_CellClick(row, column);
    };
    LSTCustomfields->onCellTextPaint = [this](CellGraphics &g, int row, int column, int, int) {
        return LSTCustomfields_CellTextPaint(g, row, column);
    };
    // Rows removed by the delete key resize the thumb as well as those the buttons remove.
    connect(LSTNameServers->model(), &QAbstractItemModel::rowsRemoved, cScroller1, &cScroller::ListRowsChanged);
    connect(LSTCustomfields->model(), &QAbstractItemModel::rowsRemoved, cScroller2, &cScroller::ListRowsChanged);
}

void WNDDomainInfo::LSTNameServers_Open()
{
    // Name servers are edited directly in the cell. The custom field list gets no such column
    // type; its second column is opened for editing by LSTCustomfields_CellClick.
    LSTNameServers->SetColumnType(0, MegaListbox::TypeEditable);
    LSTNameServers->EnableTabColumns = true;
}

void WNDDomainInfo::LSTCustomfields_Open()
{
    LSTCustomfields->EnableTabColumns = true;
}

void WNDDomainInfo::FWPBDomainInfo1_Action()
{
    // The row is added first, so LastIndex is the new row and its placeholder text can be
    // overtyped at once. Only removed rows are reported to the scroller by signal, so an addition
    // has to call ListRowsChanged itself.
    LSTNameServers->AddRow(QStringLiteral("New Name Server"));
    LSTNameServers->EditCell(LSTNameServers->LastIndex(), 0);
    cScroller1->ListRowsChanged();
}

void WNDDomainInfo::FWPBRemoveRow_Action()
{
    // With no row or several rows selected nothing is removed; with exactly one, ListIndex is that
    // row.
    if (LSTNameServers->SelCount() != 1)
        return;
    LSTNameServers->RemoveSingleRow(LSTNameServers->ListIndex());
    cScroller1->ListRowsChanged();
}

void WNDDomainInfo::FWPBDomainInfo2_Action()
{
    // A mode other than Normal counts as masked, so the first click reveals the text. Only the
    // display changes, not the text.
    const bool masked = txtFTPPassword->echoMode() != QLineEdit::Normal;
    txtFTPPassword->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
}

bool WNDDomainInfo::LSTCustomfields_CellClick(int row, int column)
{
    // Column 0 holds the heading and is not opened for editing. The range check covers clicks
    // outside the existing rows.
    if (column == 1 && row >= 0 && row < LSTCustomfields->ListCount())
        LSTCustomfields->EditCell(row, 1);
    return false;
}

bool WNDDomainInfo::LSTCustomfields_CellTextPaint(CellGraphics &g, int row, int column)
{
    // The hint is drawn only in an empty value cell of an existing row.
    if (column != 1 || row < 0 || row >= LSTCustomfields->ListCount() || !LSTCustomfields->Cell(row, 1).isEmpty())
        return false;
    QPainter &p = g.painter;
    p.save();
    p.setPen(kPlaceholder);
    const QFontMetrics metrics = p.fontMetrics();
    // drawText expects the baseline, not the top. With a row of 22, a font height of 16 and an
    // ascent of 12, the text box starts at 3 and the baseline is at 15.
    const int y = (LSTCustomfields->GetRowHeight() - metrics.height()) / 2 + metrics.ascent();
    p.drawText(1, y, metrics.elidedText(QStringLiteral("Click to edit"), Qt::ElideRight, g.Width));
    p.restore();
    return false;
}

void WNDDomainInfo::ListChanged(FWListbox *list, cScroller *scroller)
{
    // The thumb goes where the first visible row puts it, the inverse of how the thumb scrolls.
    const int rows = scroller->Maximum();
    const double travel = scroller->height() - cScroller::kValueMargin;
    // An empty list gives 0 here instead of a division by zero, and the thumb rests at the top.
    const double pixelsPerRow = rows > 0 ? travel / rows : 0;
    // Adding 0.5 before the cut to int rounds to the nearest pixel. With 50 pixels of travel, 3
    // rows and position 2 the offset is 33.33, which becomes 33 below kTrackInset.
    scroller->SetWidgetTop(cScroller::kTrackInset + int(list->ScrollPosition() * pixelsPerRow + 0.5));
    scroller->update();
}

void WNDDomainInfo::AddCustomField(const QString &heading, const QString &column)
{
    LSTCustomfields->AddRow(heading);
    const int row = LSTCustomfields->LastIndex();
    // The tag holds the column name by which RemoveCustomField finds the row again; the heading is
    // only what the user sees.
    LSTCustomfields->SetCellTag(row, 0, column);
    LSTCustomfields->InvalidateCell(row, 1);
    LSTCustomfields->viewport()->update();
    cScroller2->ListRowsChanged();
}

void WNDDomainInfo::RemoveCustomField(const QString &column)
{
    for (int row = 0; row < LSTCustomfields->ListCount(); ++row) {
        // Case is ignored, and the search ends at the first match, since the rows after a removed
        // one move up and the running index would skip one. A name that is not found leaves the
        // list as it is.
        if (LSTCustomfields->CellTag(row, 0).toString().compare(column, Qt::CaseInsensitive) == 0) {
            LSTCustomfields->RemoveRow(row);
            break;
        }
    }
    cScroller2->ListRowsChanged();
}
