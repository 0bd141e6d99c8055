/*
 * Fills a one-column list from the groups table and turns the selected row into an SQL query that
 * is sent out by a signal. Each stored group's row carries its shared DomainGroup as the tag of
 * cell 0, and this tag, not the row text, decides whether a row can be renamed, stored or dropped
 * on. Load must run first, since it creates the two fixed rows that the row numbers rely on and
 * decides whether the order may be saved later. Changes go to the database first and reach the
 * group object and the row only after the commit; failures are rolled back.
 */
#include "lists/cLibraryListbox.h"

#include "app/DomainDragData.h"
#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/Presenter.h"
#include "app/Resources.h"
#include "app/SystemFonts.h"
#include "app/kCommonStrings.h"
#include "app/mLocalization.h"
#include "database/DBGlobals.h"
#include "database/TransactionOwner.h"
#include "platform/Basic.h"

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace {

const QString kHeadingText = QStringLiteral("LIBRARY");
const QString kLibraryText = QStringLiteral("Domains");
// The statement ends at the equals sign because GetSQLForGroup appends the group's number. For
// group 7 the text ends in "groups.groupID =7".
const QString kPlainGroupSQL = QStringLiteral(
    "SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN groups ON "
    "groupRelations.groupId=groups.groupID  WHERE groups.groupID =");

// Both updates take the new value first and the group's id second, so storeGroupUpdates can bind
// either of them the same way. A further statement passed to it must keep that order.
const QString kStoreGroupSQL = QStringLiteral("UPDATE groups SET groupSql=? WHERE groupid=?");
const QString kStoreGroupName = QStringLiteral("UPDATE groups SET groupName=? WHERE groupid=?");

// Runs each update (a statement and its value) for the group with `id` and commits them together:
// either all reach the file or none does, and the library has said why.
bool storeGroupUpdates(cDB &library, qint64 id, const QList<std::pair<QString, QString>> &updates)
{
    // The lock is taken before the transaction owner is made. Locals are destroyed in reverse
    // order, so the owner ends its work while the lock is still held.
    auto lock = library.Lock();
    const TransactionOwner owner(library, QStringLiteral("a change of a group"));
    for (const auto &[statement, value] : updates) {
        library.SQLExecute(statement, {value, id});
        // The error code is tested after each statement, before the next one could replace it. If
        // the query is written and the name then fails, the rollback takes the query back as well.
        if (library.LastErrorCode != 0) {
            library.RollBackDB();
            return false;
        }
    }
    return library.CommitDB();
}

const QColor kActiveBackground(0xC8, 0xD1, 0xDC);
const QColor kInactiveBackground(0xE8, 0xE8, 0xE8);
const QColor kHeadingColour(0x6F, 0x6F, 0x81);
// Pictures start at 15 and entry text at kEntryOffset, 37, which leaves 22 pixels for the picture
// and the gap after it. A wider picture would run under the text.
constexpr int kPictureLeft = 15;
constexpr int kTextRightMargin = 4;

} // namespace

cLibraryListbox::cLibraryListbox(QWidget *parent) : MegaListbox(parent)
{
    // The settings the list's behaviour relies on; the placing window may adjust the looks.
    SetColumnCount(1);
    // The visible heading is an ordinary row 0 and not a column header, so selecting, dragging,
    // renaming and painting each have to treat that row separately.
    SetHasHeading(false);
    SetRowHeight(kListRowHeight);
    SetSelectionType(0);
    RequiresSelection = true;
    // A row's offset is where its text starts: 0 for the heading, 37 beside an entry's picture.
    TextInset = 0;
    SetEnableDragReorder(true);
    UseGradient = true;
    setFont(SystemFonts::SmallSystem(false));
    horizontalHeader()->setStretchLastSection(true);
    // Names too long for the column are shortened on screen and shown whole in the help tag.
    ShowHelpTag = true;
    AcceptRawDataDrop(kDragType);
}

// ---- Loading and the SQL of an entry ---------------------------------------------------------

void cLibraryListbox::OpenEvent()
{
    Load();
}

void cLibraryListbox::Load()
{
    // Cleared before anything is read, so that each early return below leaves it false and
    // SaveSortOrder then writes nothing.
    mGroupsReadWhole = false;
    AddRow(kHeadingText);
    // The zero offset is more than layout: RowFont and CellTextPaintEvent recognise the heading by
    // it. An entry given offset 0 would be painted as a heading.
    SetCellAlignmentOffset(LastIndex(), 0, 0);
    EnableDragFeedback = true;
    AddRow(kLibraryText);
    SetCellAlignmentOffset(LastIndex(), 0, kEntryOffset);

    const auto library = DBGlobals::MyDB;
    if (!library)
        return;
    auto lock = library->Lock();
    RecordSetRef groups = library->SQLSelect(QStringLiteral("SELECT * FROM GROUPS ORDER BY sortOrder"));
    if (!groups)
        return;
    for (; !groups->AtEnd(); groups->MoveNext()) {
        auto group = std::make_shared<DomainGroup>(groups->Field(QStringLiteral("groupName")), false,
                                                   groups->Field(QStringLiteral("groupSql")));
        group->ID = groups->Field(QStringLiteral("groupid")).toLongLong();
        // These groups come from the table, so they are added without saving; passing true would
        // insert each of them a second time.
        AddGroup(group, false);
    }
    // Groups that could not all be read have been reported; those read are shown, but their
    // order is never written back over the groups that were not.
    mGroupsReadWhole = library->ReadToEnd(groups);
}

DomainGroupRef cLibraryListbox::GetGroup(int row) const
{
    // Row -1, meaning no selection, and the heading stop here. The whole-library row passes the
    // test but has no tag, and an empty QVariant yields a null pointer, so callers need only test
    // for null.
    if (row < 1 || row >= ListCount())
        return nullptr;
    return CellTag(row, 0).value<DomainGroupRef>();
}

DomainGroupRef cLibraryListbox::GetSelectedGroup() const
{
    return GetGroup(ListIndex());
}

qint64 cLibraryListbox::GetSelectedGroupID() const
{
    const DomainGroupRef group = GetSelectedGroup();
    return group ? group->ID : -1;
}

bool cLibraryListbox::isSmartGroup(int row) const
{
    const DomainGroupRef group = GetGroup(row);
    // A group counts as smart exactly when its query text is not empty. Storing an empty query
    // therefore turns it into a plain group, whose members come from groupRelations.
    return group && !group->SQL.isEmpty();
}

bool cLibraryListbox::SmartGroupSelected() const
{
    return isSmartGroup(ListIndex());
}

QString cLibraryListbox::GetSQLForGroup(int row) const
{
    const DomainGroupRef group = GetGroup(row);
    // Every row without a group, including row -1, falls back to the query for the whole library.
    if (!group)
        return kWholeLibrarySQL;
    if (!group->SQL.isEmpty())
        return group->SQL;
    return kPlainGroupSQL + QString::number(group->ID);
}

void cLibraryListbox::mGroupSelected(const QString &sql)
{
    emit GroupSelected(sql);
}

void cLibraryListbox::ChangeEvent()
{
    // The heading cannot stay selected: the selection moves on to the whole-library row, and this
    // call returns without sending a query for the heading.
    if (ListIndex() == kHeadingRow) {
        SetListIndex(kLibraryRow);
        return;
    }
    mGroupSelected(GetSQLForGroup(ListIndex()));
}

// ---- Groups --------------------------------------------------------------------------------------

bool cLibraryListbox::AddGroup(const DomainGroupRef &group, bool save)
{
    if (!group)
        return false;
    if (save) {
        const auto library = DBGlobals::MyDB;
        if (!library)
            return false;
        auto lock = library->Lock();
        // Only the name and the query are inserted. The sortOrder column is left to the table
        // until SaveSortOrder next writes the row positions.
        library->SQLExecute(QStringLiteral("INSERT INTO groups (groupName, groupSql) VALUES (?, ?)"),
                            {group->Name, group->SQL});
        if (library->LastErrorCode != 0) {
            // The database has shown its error; a group that is not stored gets no row.
            library->RollBackDB();
            return false;
        }
        // The id is read directly after the insert, under the same lock, so no other user of that
        // lock can insert a row in between. It is given to the group only once the commit has
        // succeeded.
        const qint64 id = library->LastRowID();
        // A group the library could not commit gets no row either; the library has said why.
        if (!library->CommitDB())
            return false;
        group->ID = id;
    }
    AddRow(group->Name);
    const int row = LastIndex();
    SetCellTag(row, 0, QVariant::fromValue(group));
    SetCellAlignmentOffset(row, 0, kEntryOffset);
    return true;
}

void cLibraryListbox::RemoveGroup(int row)
{
    Presenter::Message confirm;
    confirm.message = mLocalization::kConfirmDeleteGroup();
    confirm.explanation = mLocalization::kConfirmDeleteExpl();
    confirm.icon = Presenter::Icon::Caution;
    confirm.actionCaption = kCommonStrings::kOK();
    confirm.cancelCaption = kCommonStrings::kCancel();
    confirm.parent = this;
    if (Presenter::instance().ShowMessage(confirm) != Presenter::Button::Action)
        return;

    // The group is looked up after the dialog has closed, and a row without one ends here. The row
    // is taken out only if the database reports the deletion as done, so the list keeps showing a
    // group that is still stored.
    const DomainGroupRef group = GetGroup(row);
    const auto library = DBGlobals::MyDB;
    if (!group || !library)
        return;
    if (library->DeleteGroup(group->ID))
        RemoveSingleRow(row);
}

void cLibraryListbox::EditCurrentGroupSQL(const QString &sql)
{
    const DomainGroupRef group = GetSelectedGroup();
    const auto library = DBGlobals::MyDB;
    // The group keeps the query the database still holds.
    if (group && library && storeGroupUpdates(*library, group->ID, {{kStoreGroupSQL, sql}}))
        group->SQL = sql;
}

bool cLibraryListbox::EditCurrentGroup(const QString &name, const QString &sql)
{
    // The row is fixed once at the start, so the group that is stored and the cell that is
    // rewritten belong together even if the selection changes meanwhile.
    const int row = ListIndex();
    const DomainGroupRef group = GetGroup(row);
    const auto library = DBGlobals::MyDB;
    if (!group || !library ||
        !storeGroupUpdates(*library, group->ID, {{kStoreGroupSQL, sql}, {kStoreGroupName, name}}))
        return false;
    group->SQL = sql;
    group->Name = name;
    SetCell(row, 0, name);
    return true;
}

void cLibraryListbox::RenameRow(int row)
{
    if (!CanRename(row))
        return;
    doEditCell(row, 0);
    IsEditing = true;
}

bool cLibraryListbox::CanRename(int row) const
{
    // The heading and the whole-library entry are not stored anywhere, so a name typed over
    // theirs would be lost at the next start.
    return GetGroup(row) != nullptr;
}

bool cLibraryListbox::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Returning false tells Qt that no editor was opened, which keeps the heading and the
    // whole-library row read-only whatever triggered the edit.
    if (!CanRename(index.row()))
        return false;
    return MegaListbox::edit(index, trigger, event);
}

void cLibraryListbox::CellLostFocusEvent(int row, int column)
{
    IsEditing = false;
    // The name is stored when the editor loses focus, by reading the text back from the cell. If
    // storing fails, UpdateName has put the old name back before the base class handles the event.
    UpdateName(row);
    MegaListbox::CellLostFocusEvent(row, column);
}

void cLibraryListbox::UpdateName(int row)
{
    const DomainGroupRef group = GetGroup(row);
    const auto library = DBGlobals::MyDB;
    if (!group || !library)
        return;
    const QString name = Cell(row, 0);
    if (storeGroupUpdates(*library, group->ID, {{kStoreGroupName, name}}))
        group->Name = name;
    else
        SetCell(row, 0, group->Name); // the name the database still holds
}

void cLibraryListbox::SaveSortOrder()
{
    const auto library = DBGlobals::MyDB;
    if (!library || !mGroupsReadWhole)
        return;
    auto lock = library->Lock();
    const TransactionOwner owner(*library, QStringLiteral("the order of the groups"));
    // The row number itself is the stored order. The whole-library row has no group and is
    // skipped, so three groups in rows 2, 3 and 4 get the values 2, 3 and 4; Load only sorts by
    // them, so the starting number does not matter.
    for (int row = 1; row < ListCount(); ++row) {
        const DomainGroupRef group = GetGroup(row);
        if (!group)
            continue;
        library->SQLExecute(QStringLiteral("UPDATE groups SET sortOrder=? WHERE groupid=?"), {row, group->ID});
        // One failed update undoes those already made, so the table never holds a mixture of old
        // and new positions.
        if (library->LastErrorCode != 0) {
            library->RollBackDB();
            return;
        }
    }
    library->CommitDB();
}

// ---- Painting ------------------------------------------------------------------------------------

void cLibraryListbox::PreBackGroundPaintEvent(CellGraphics &g, int row, int)
{
    if (!Selected(row))
        g.painter.fillRect(0, 0, g.Width, g.Height, isActiveWindow() ? kActiveBackground : kInactiveBackground);
}

bool cLibraryListbox::CellBackgroundPaintEvent(CellGraphics &g, int row, int column)
{
    if (column != 0 || row < 0 || row >= ListCount())
        return false;
    QImage picture;
    // The order of the tests matters. The whole-library row has no group and must be known by its
    // number, and smart groups must be tested before GetGroup, which also answers for them. The
    // heading matches none and gets no picture.
    if (row == kLibraryRow)
        picture = Resources::alllibrary();
    else if (isSmartGroup(row))
        picture = Resources::smart_playlist();
    else if (GetGroup(row))
        picture = Resources::regularfolder();
    if (!picture.isNull()) {
        g.painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The logical height is used so that a high-resolution picture is centred by its size on
        // screen. In a 20 pixel row, a picture 16 high starts at 2.
        g.painter.drawImage(kPictureLeft, (GetRowHeight() - Resources::LogicalSize(picture).height()) / 2, picture);
    }
    return false;
}

QFont cLibraryListbox::RowFont(int row) const
{
    return SystemFonts::SmallSystem(CellAlignmentOffset(row, 0) == 0 || Selected(row));
}

bool cLibraryListbox::CellTextClipped(int row, int column) const
{
    return column == 0 && mShortenedRows.contains(row);
}

bool cLibraryListbox::CellTextPaintEvent(CellGraphics &g, int row, int, int x, int y)
{
    // The list draws every row's text itself, shortened with an ellipsis when the column is too
    // narrow for it (measured as drawn); the help tag then shows the whole name.
    QPainter &p = g.painter;
    // The font has to be set before the text is measured, because selected rows and the heading
    // ask for a different one and the same name may then need shortening.
    p.setFont(RowFont(row));
    const QString name = Cell(row, 0);
    // With a column 150 wide and text starting at 37, 109 pixels remain after the right margin. A
    // column narrower than the offset would give a negative width, which is raised to 0.
    const QString text = p.fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, g.Width - x - kTextRightMargin));
    // A changed text means it was shortened. The set is updated at each paint, so CellTextClipped
    // answers for the row as last drawn, and widening the column clears the entry at the next
    // paint.
    if (text != name)
        mShortenedRows.insert(row);
    else
        mShortenedRows.remove(row);
    if (CellAlignmentOffset(row, 0) == 0) {
        // The white copy one pixel lower must be drawn first; the heading colour then covers it
        // except for a light lower edge. Selected rows use the same method with black under white.
        p.setPen(Qt::white);
        p.drawText(x, y + 1, text);
        p.setPen(kHeadingColour);
        p.drawText(x, y, text);
        return true;
    }
    if (Selected(row)) {
        p.setPen(Qt::black);
        p.drawText(x, y + 1, text);
        p.setPen(Qt::white);
    }
    p.drawText(x, y, text);
    return true;
}

// ---- Input ---------------------------------------------------------------------------------------

bool cLibraryListbox::ConstructContextualMenuEvent(QMenu &menu, int, int y)
{
    const int row = GetRowFromY(y);
    if (row >= 0 && row < ListCount()) {
        if (isSmartGroup(row)) {
            menu.addAction(mLocalization::kEditSmartGroup());
            menu.addAction(mLocalization::kRename());
            menu.addSeparator();
        }
        if (row > 0)
            menu.addAction(mLocalization::kDeleteGroup());
    } else {
        // Clicks that hit no row offer the creation of groups instead of actions on one.
        menu.addAction(mLocalization::kNewGroup());
        menu.addAction(mLocalization::kNewSmartGroup());
    }
    return true;
}

bool cLibraryListbox::KeyDownEvent(const QString &key)
{
    // With no row or several rows selected the key is left unhandled, since both actions below
    // work on the single row that ListIndex gives.
    if (SelCount() != 1 || ListIndex() == kHeadingRow)
        return false;
    if (key == Basic::Chr(13) || key == Basic::Chr(3)) {
        RenameRow(ListIndex());
        return true;
    }
    if (key == Basic::Chr(8)) {
        RemoveGroup(ListIndex());
        return true;
    }
    return false;
}

bool cLibraryListbox::MouseDownEvent(int, int y)
{
    // The heading band cannot be dragged away.
    SetEnableDragReorder(y >= GetRowHeight());
    return false;
}

bool cLibraryListbox::DragReorderRowsEvent(int newPosition)
{
    return ListIndex() == kHeadingRow || newPosition == kHeadingRow;
}

void cLibraryListbox::EnableMenuItems()
{
    // Follows the flag that RenameRow sets and CellLostFocusEvent clears.
    if (MenuItem *selectAll = MenuAccessors::EditSelectAll())
        selectAll->setEnabled(IsEditing);
}

// ---- Dropped domains ---------------------------------------------------------------------------

bool cLibraryListbox::PreventHighlightOnDragOverEvent(int row, const QMimeData *item)
{
    // Smart groups are refused because their members come from their own query, so a row added to
    // groupRelations would not show in them.
    return !item || !item->hasFormat(MimeTypeFor(kDragType)) || row < 1 || isSmartGroup(row);
}

QList<qint64> cLibraryListbox::ParseDomainIds(const QByteArray &payload)
{
    return DomainDragData::Decode(payload);
}

void cLibraryListbox::DroppedOnRowEvent(int row, const QMimeData *item)
{
    const DomainGroupRef group = GetGroup(row);
    // The target is checked again here, independently of the highlighting: only a stored group
    // with an empty query takes domains.
    if (row == -1 || !group || !group->SQL.isEmpty() || !item)
        return;
    const QList<qint64> ids = ParseDomainIds(item->data(MimeTypeFor(kDragType)));
    if (ids.isEmpty()) {
        Presenter::instance().Beep();
        return;
    }
    AddDroppedDomains(group, ids);
}

void cLibraryListbox::AddDroppedDomains(const DomainGroupRef &group, const QList<qint64> &ids)
{
    const auto library = DBGlobals::MyDB;
    if (!library)
        return;
    // One transaction for the whole drop; only domains that exist join the group, each once.
    auto lock = library->Lock();
    const TransactionOwner owner(*library, QStringLiteral("a drop of domains on a group"));
    for (const qint64 id : ids) {
        // The query finds a row only if the domain exists and is not yet in the group. Inserts
        // made earlier in this transaction count too: for the ids 5, 5 and 9, with no domain 9,
        // the first 5 is added, the second finds itself already present and 9 is passed over.
        RecordSetRef missing = library->SQLSelect(
            QStringLiteral("SELECT domainId FROM domains WHERE domainId=? AND NOT EXISTS "
                           "(SELECT 1 FROM groupRelations WHERE domainId=? AND groupId=?)"),
            {id, id, group->ID});
        const bool add = missing && !missing->AtEnd();
        // The answer is kept in a flag first because the record set is released before the insert
        // runs.
        missing.reset();
        if (library->LastErrorCode == 0 && add)
            library->SQLExecute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) VALUES (?, ?)"),
                                {group->ID, id});
        // Catches a failed lookup as well as a failed insert, since the insert is skipped when the
        // lookup has set an error. Domains added earlier in the same drop are undone too.
        if (library->LastErrorCode != 0) {
            library->RollBackDB();
            Presenter::instance().Beep();
            return;
        }
    }
    library->CommitDB();
}
