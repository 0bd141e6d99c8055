/*
 * Draws the list's cells and keeps track of the editors open on them. paint asks the list in turn
 * for background, text position and text, and does the plain drawing itself where the list answers
 * that it has not. createEditor notes the editor and its index in mEditing; EditorOf searches that
 * table, and eventFilter uses it to tell the list which cell a key was pressed in.
 */
#include "lists/MegaListDelegate.h"

#include "lists/MegaListbox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

MegaListDelegate::MegaListDelegate(MegaListbox *list) : QStyledItemDelegate(list), mList(list) {}

void MegaListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const int column = index.column();
    const QRect rect = option.rect;
    painter->save();
    // From here on the cell's top left corner is (0, 0), so the list's painting works in cell
    // coordinates, and the clip keeps it off the neighbouring cells.
    painter->translate(rect.topLeft());
    painter->setClipRect(0, 0, rect.width(), rect.height());
    CellGraphics g{*painter, rect.width(), rect.height()};

    const bool selected = mList->IsCellSelected(row);
    const bool backgroundDone = mList->PaintCellBackground(g, row, column);
    const QPalette::ColorGroup group = mList->HasFocus ? QPalette::Active : QPalette::Inactive;
    if (!backgroundDone && selected)
        painter->fillRect(0, 0, rect.width(), rect.height(), option.palette.color(group, QPalette::Highlight));

    painter->setFont(mList->font());
    // With UseGradient the text stays black even in a selected row.
    painter->setPen(selected && !mList->UseGradient ? option.palette.color(group, QPalette::HighlightedText)
                                                    : QColor(Qt::black));
    const int x = mList->CellTextLeft(row, column);
    if (mList->CellType(row, column) == MegaListbox::TypeCheckBox) {
        QStyleOptionViewItem box(option);
        // The box starts kCheckBoxWidth left of the text and is centred in height: in a row of 21
        // pixels its top is at (21 - 13) / 2 = 4.
        box.rect = QRect(x - MegaListbox::kCheckBoxWidth, (rect.height() - 13) / 2, 13, 13);
        box.state &= ~QStyle::State_Selected;
        const int state = mList->CellState(row, column);
        box.state |= state == 1 ? QStyle::State_On : state == 2 ? QStyle::State_NoChange : QStyle::State_Off;
        mList->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, mList);
    }
    const QFontMetrics metrics(painter->font());
    // drawText takes the baseline, not the top: a row of 20 with a font 16 high and an ascent of
    // 13 gives 2 + 13 = 15.
    const int y = (rect.height() - metrics.height()) / 2 + metrics.ascent();
    if (!mList->PaintCellText(g, row, column, x, y))
        painter->drawText(x, y, mList->Cell(row, column));
    painter->restore();
}

QSize MegaListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(mList->ColumnWidthActual(0), mList->GetRowHeight());
}

QWidget *MegaListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    mEditing.insert(editor, QPersistentModelIndex(index));
    // When destroyed is sent the widget part is already gone, so the pointer serves only as a key
    // here.
    connect(editor, &QObject::destroyed, this, [this, editor] { mEditing.remove(editor); });
    return editor;
}

QWidget *MegaListDelegate::EditorOf(const QModelIndex &index) const
{
    for (auto it = mEditing.cbegin(); it != mEditing.cend(); ++it) {
        if (it.value() == index)
            return it.key();
    }
    return nullptr;
}

bool MegaListDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const QModelIndex index = mEditing.value(editor);
        auto *key = static_cast<QKeyEvent *>(event);
        // Answering true keeps a key the list has handled from reaching the editor.
        if (index.isValid() && mList->HandleEditorKey(editor, index.row(), index.column(), key))
            return true;
        // Forgotten once the key has been delivered, so a later event at the same address is not taken for it.
        mList->mEditorKeyEvent = key;
        QTimer::singleShot(0, mList, [list = mList] { list->mEditorKeyEvent = nullptr; });
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
