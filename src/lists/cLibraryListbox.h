#pragma once

#include "database/DomainGroup.h"
#include "lists/MegaListbox.h"

#include <QSet>

#include <memory>

using DomainGroupRef = std::shared_ptr<DomainGroup>;
Q_DECLARE_METATYPE(DomainGroupRef)

// The main window's source list of the library: a heading row "LIBRARY", the whole-library row
// "Domains" and one row per plain or smart group in the groups table's stored order. Choosing a
// row hands that entry's SQL on through GroupSelected. The list stores new groups, names,
// smart-group queries and deletions itself, and adds domains dropped on a plain group.
class cLibraryListbox : public MegaListbox {
    Q_OBJECT
public:
    static constexpr int kHeadingRow = 0;
    static constexpr int kLibraryRow = 1;
    static constexpr int kEntryOffset = 37;
    static constexpr int kListRowHeight = 20;
    static inline const QString kDragType = QStringLiteral("DOMN");
    static inline const QString kWholeLibrarySQL = QStringLiteral("SELECT * FROM Domains");

    explicit cLibraryListbox(QWidget *parent = nullptr);

    // Appends a row for the group; with `save` the group is stored first, and a group that
    // cannot be stored gets no row. Answers whether the row was added.
    bool AddGroup(const DomainGroupRef &group, bool save);
    // Asks for confirmation, then deletes the row's group.
    void RemoveGroup(int row);
    // The selected row's group id; -1 when no row is selected or the row holds no group.
    qint64 GetSelectedGroupID() const;
    void mGroupSelected(const QString &sql);
    // The assignment EditCurrentGroupSQL = sql: the selected group's new query, stored.
    void EditCurrentGroupSQL(const QString &sql);
    // The selected group's new name and query, stored together and shown: both or neither reach
    // the file and the row. Answers false when nothing was stored; the library has said why.
    bool EditCurrentGroup(const QString &name, const QString &sql);
    DomainGroupRef GetGroup(int row) const;
    DomainGroupRef GetSelectedGroup() const;
    bool isSmartGroup(int row) const;
    bool SmartGroupSelected() const;
    QString GetSQLForGroup(int row) const;
    // Opens the row's name for editing, whole text selected; only a group's row has a name to
    // rename.
    void RenameRow(int row);
    bool CanRename(int row) const;
    void UpdateName(int row);
    // Stores each group row's position as its sortOrder, so the next start lists the groups in
    // the order last shown; stops at the first database error and keeps nothing then. A list
    // whose groups were not all read stores nothing: the groups it lacks keep their place.
    void SaveSortOrder();
    // Whether the groups were read to the end as the list opened (a failed read has been told).
    bool GroupsReadWhole() const { return mGroupsReadWhole; }

    // The contextual menu's items for a click at (x, y) in list coordinates.
    bool ConstructContextualMenuEvent(QMenu &menu, int x, int y) override;

signals:
    void GroupSelected(const QString &sql);

protected:
    void OpenEvent() override;
    void ChangeEvent() override;
    void PreBackGroundPaintEvent(CellGraphics &g, int row, int column) override;
    bool CellBackgroundPaintEvent(CellGraphics &g, int row, int column) override;
    bool CellTextPaintEvent(CellGraphics &g, int row, int column, int x, int y) override;
    bool KeyDownEvent(const QString &key) override;
    bool MouseDownEvent(int x, int y) override;
    void EnableMenuItems() override;
    bool PreventHighlightOnDragOverEvent(int row, const QMimeData *item) override;
    void DraggingOverRowEvent(int) override {}
    void DroppedOnRowEvent(int row, const QMimeData *item) override;
    bool DragReorderRowsEvent(int newPosition) override;
    void CellLostFocusEvent(int row, int column) override;
    bool CellTextClipped(int row, int column) const override;
    // Every way into a cell editor comes here, and only a group's name opens one.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void Load();
    void AddDroppedDomains(const DomainGroupRef &group, const QList<qint64> &ids);
    static QList<qint64> ParseDomainIds(const QByteArray &payload);
    QFont RowFont(int row) const;

    bool IsEditing = false;
    bool mGroupsReadWhole = false;
    // The rows whose name the last paint had to shorten.
    QSet<int> mShortenedRows;
};
