/*
 * Declares the delegate that draws the list's cells and remembers, in one table, which editor is
 * open on which cell.
 */
#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class MegaListbox;

// Paints every cell through the list's own painting rules and reports editor keys to it.
class MegaListDelegate : public QStyledItemDelegate {
public:
    explicit MegaListDelegate(MegaListbox *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // An editor that is not in the table gives an invalid index.
    QModelIndex IndexOf(QWidget *editor) const { return mEditing.value(editor); }
    QWidget *EditorOf(const QModelIndex &index) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    MegaListbox *mList;
    // Persistent indexes follow their cells when rows are inserted, removed or sorted. Mutable
    // because createEditor is const.
    mutable QHash<QWidget *, QPersistentModelIndex> mEditing;
};
