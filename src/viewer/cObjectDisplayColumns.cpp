#include "viewer/cObjectDisplay.h"

#include "app/CharacterReferences.h"
#include "viewer/ValueOrder.h"

#include <algorithm>

namespace {

// An item's sort value, read once per sort instead of once per comparison, and its place before
// the sort. The sort moves these (not the items), so a comparison reads no item.
struct SortEntry {
    ValueOrder::Key key;
    qsizetype index = 0;
};

class SortEntryComparator final : public Comparator<SortEntry> {
public:
    explicit SortEntryComparator(int direction) : mDirection(direction) {}
    int Compare(const SortEntry &a, const SortEntry &b) const override
    {
        return mDirection * ValueOrder::Compare(a.key, b.key);
    }
    int Compare(const SortEntry &, const QString &) const override { return 0; }

private:
    int mDirection;
};

} // namespace

// ---- Columns and sorting ------------------------------------------------------------------

void cObjectDisplay::setHeading(int index, const QString &text)
{
    if (index >= 0 && index <= mColumnCount)
        ListColumns[index].ColumnName = text;
}

QString cObjectDisplay::Heading(int index) const
{
    return index >= 0 && index <= mColumnCount ? ListColumns.at(index).ColumnName : QString();
}

int cObjectDisplay::ColumnSortDirection(int index) const
{
    return index >= 0 && index <= mColumnCount ? ListColumns.at(index).SortDirection : 0;
}

void cObjectDisplay::setColumnSortDirection(int index, int value)
{
    if (index >= 0 && index <= mColumnCount)
        ListColumns[index].SortDirection = value;
}

void cObjectDisplay::setColumnAlignmentOffset(int index, int value)
{
    if (index >= 0 && index <= mColumnCount)
        ListColumns[index].ColumnAlignmentOffset = value;
}

int cObjectDisplay::ColumnAlignment(int index) const
{
    if (mColumnCount <= 0 || index < 0 || index > mColumnCount)
        return 0;
    return ListColumns.at(index).ColumnAlignmentOffset;
}

int cObjectDisplay::GetColumnIndexByColumnName(const QString &name) const
{
    for (int i = 0; i <= mColumnCount; ++i)
        if (QString::compare(ListColumns.at(i).ColumnName, name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString cObjectDisplay::Cell(int row, int column) const
{
    const cDisplayObjectRef item = GetObject(row);
    if (!item || column < 0 || column > mColumnCount)
        return {};
    const QString key = ListColumns.at(column).ColumnTag.toString();
    return CharacterReferences::Shown(key, item->GetPropertyAsString(key));
}

void cObjectDisplay::setHeadingIndex(int value)
{
    if (value == mHeadingIndex)
        return;
    mHeadingIndex = value;
    Sort();
    RefreshDisplay();
}

int cObjectDisplay::Compare(const cDisplayObjectRef &a, const cDisplayObjectRef &b) const
{
    if (mColumnCount <= 0)
        return 0;
    const int column = std::clamp(mHeadingIndex, 0, mColumnCount);
    const QString key = ListColumns.at(column).ColumnTag.toString();
    const int direction = ListColumns.at(column).SortDirection;
    const QVariant valueA = a ? a->GetProperty(key) : QVariant();
    const QVariant valueB = b ? b->GetProperty(key) : QVariant();
    return direction * ValueOrder::Compare(valueA, valueB);
}

int cObjectDisplay::Compare(const cDisplayObjectRef &, const QString &) const
{
    return 0;
}

// The sort key of the value under `key`. Items of one load share their table of names, so the key
// is looked up once per table rather than once per item; a text is read as it is held.
static ValueOrder::Key keyAt(const cDisplayObject &item, const QString &key, const PropertyNames *&names,
                             int &position)
{
    if (&item.Names() != names) {
        names = &item.Names();
        position = item.IndexOfKey(key);
    }
    if (position < 0)
        return {};
    QByteArrayView text;
    // The items hold their texts unchanged while the sort runs.
    if (item.GetPropertyText(position, text))
        return ValueOrder::KeyOfText(text, true);
    return ValueOrder::KeyOf(item.GetPropertyById(position));
}

void cObjectDisplay::Sort()
{
    // New values move the selected item the keys move from; it stays in view unless the user had
    // scrolled away from it. With nothing selected the view stays where it is.
    const cDisplayObjectRef followed = SelectedObjects.isEmpty() ? nullptr : SelectedObjects.last();
    const QPoint was = followed ? QPoint(followed->x, followed->y) : QPoint();
    const bool shown = followed && Layout().CellShown(was);
    SortObjects();
    AdjustAllShapesXY();
    if (!shown || QPoint(followed->x, followed->y) == was)
        return;
    const int y = Layout().ScrollShowing(QPoint(followed->x, followed->y));
    if (y != ScrollY)
        emit UpdateScrollXY(ScrollX, y);
}

void cObjectDisplay::SortObjects()
{
    if (mColumnCount > 0 && MyObjects.size() > 1) {
        // The same comparisons as Compare, with each item's value read once.
        const int column = std::clamp(mHeadingIndex, 0, mColumnCount);
        const QString key = ListColumns.at(column).ColumnTag.toString();
        QList<SortEntry> entries;
        entries.reserve(MyObjects.size());
        const PropertyNames *names = nullptr;
        int position = -1;
        qsizetype firstText = -1;
        qsizetype shared = 0;
        for (const cDisplayObjectRef &item : std::as_const(MyObjects)) {
            entries.append({keyAt(*item, key, names, position), entries.size()});
            const SortEntry &entry = entries.last();
            if (entry.key.kind != ValueOrder::Text)
                continue;
            if (firstText < 0) {
                firstText = entry.index;
                shared = entry.key.text.size();
            } else if (shared > 0) {
                shared = std::min(shared, ValueOrder::SharedStart(entries.at(firstText).key, entry.key));
            }
        }
        // What every text begins with tells none apart.
        if (shared > 0)
            for (SortEntry &entry : entries)
                if (entry.key.kind == ValueOrder::Text)
                    ValueOrder::SetPrefixFrom(entry.key, shared);
        const SortEntryComparator comparator(ListColumns.at(column).SortDirection);
        SortLibrary::Sort(entries, comparator, 0, int(entries.size()) - 1);
        QList<cDisplayObjectRef> unsorted = std::move(MyObjects);
        MyObjects.clear();
        MyObjects.reserve(unsorted.size());
        for (const SortEntry &entry : std::as_const(entries))
            MyObjects.append(std::move(unsorted[entry.index]));
    }
}
