#include "viewer/cObjectDisplay.h"

#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/PixelLines.h"
#include "app/StringFunctions.h"
#include "app/SystemFonts.h"
#include "viewer/ValueOrder.h"
#include "viewer/ViewerResources.h"
#include "viewer/mGraphics.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

// Fixed values of the drawing.
const QColor kStripeEven(0xF3, 0xF6, 0xFA);
const QColor kStripeOdd(0xFF, 0xFF, 0xFF);
const QColor kRectangleFill(0xAA, 0xAA, 0xAA);
const QColor kRectangleFrame(0xDD, 0xDD, 0xDD);
const QColor kHeadingText(0x20, 0x20, 0x20);
const QColor kHeadingShadow(0xE6, 0xE6, 0xE6);
const QColor kGradientLine(0xE9, 0xE9, 0xE9);
const QColor kBandTopLine(0x40, 0x40, 0x40);
const QColor kBandBottomLine(0xA6, 0xA6, 0xA6);
const QColor kSeparatorTop(0xDC, 0xDC, 0xDC);
const QColor kSeparatorBottom(0xC0, 0xC0, 0xC0);
const QColor kDarkSeparator(0x96, 0x96, 0x96);
const QColor kDarkSeparatorShade(0xBB, 0xBB, 0xBB);

struct GradientPair {
    QColor start, end;
};
// Band, sorted column, sorted and pressed, other column pressed; light style first.
const GradientPair kLightGradients[] = {{QColor(0xDC, 0xDC, 0xDC), QColor(0xFF, 0xFF, 0xFF)},
                                        {QColor(0xAC, 0xAB, 0xB0), QColor(0xE6, 0xE9, 0xEE)},
                                        {QColor(0x9C, 0x93, 0xAE), QColor(0xD3, 0xD7, 0xE7)},
                                        {QColor(0xCA, 0xCA, 0xCA), QColor(0xEB, 0xEB, 0xEB)}};
const GradientPair kDarkGradients[] = {{QColor(0xDB, 0xDB, 0xDB), QColor(0xBB, 0xBB, 0xBB)},
                                       {QColor(0xC2, 0xCF, 0xDD), QColor(0x7D, 0x93, 0xB2)},
                                       {QColor(0xA6, 0xB7, 0xCB), QColor(0x53, 0x6B, 0x90)},
                                       {QColor(0xC4, 0xC4, 0xC4), QColor(0x95, 0x95, 0x95)}};
enum { BandGradient, SortedGradient, SortedPressedGradient, PressedGradient };

constexpr int kOpenObjectHeight = 150;
constexpr int kOpenIconWidth = 50;
constexpr int kLightHeaderHeight = 21;
constexpr int kNewColumnWidth = 150;
constexpr int kSortArrowInset = 15;
constexpr int kHeadingInset = 5;
constexpr int kHeadingGap = 3;
constexpr int kDragThreshold = 5;
constexpr int kAutoScrollZone = 50;
constexpr int kWheelStep = 20;
constexpr int kTextAreaSlack = 5;
constexpr int kDragRepeatMs = 50;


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

cObjectDisplay::cObjectDisplay(QWidget *parent) : DoubleClickCanvas(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // A timer, not a queued call: it runs out after the paint that an update has asked for.
    mFreeLetGo = new QTimer(this);
    mFreeLetGo->setSingleShot(true);
    connect(mFreeLetGo, &QTimer::timeout, this, [this] { mLetGo.clear(); });
    mDragRepeat = new QTimer(this);
    mDragRepeat->setInterval(kDragRepeatMs);
    // Drag handling repeats while the button is held still: it keeps auto-scrolling and
    // following the heading band.
    connect(mDragRepeat, &QTimer::timeout, this, [this] {
        if (IsTracking() && (QGuiApplication::mouseButtons() & Qt::LeftButton))
            MouseDrag(mLastDrag.x(), mLastDrag.y());
        else
            mDragRepeat->stop();
    });
}

cObjectDisplay::~cObjectDisplay() = default;

DisplayLayout cObjectDisplay::Layout() const
{
    DisplayLayout layout;
    layout.Mode = mMode;
    layout.ObjectWidth = ObjectWidth;
    layout.ObjectHeight = ObjectHeight;
    layout.HeaderHeight = mHeaderHeight;
    layout.Columns = Columns;
    layout.ScrollX = ScrollX;
    layout.ScrollY = ScrollY;
    layout.Width = width();
    layout.Height = height();
    return layout;
}

// ---- Opening ----------------------------------------------------------------------------

void cObjectDisplay::Open()
{
    NoUpdate = true;
    LastAddedX = LeftPadding();
    LastAddedY = TopPadding();
    ObjectHeight = kOpenObjectHeight;
    ObjectWidth = mMode == DisplayLayout::ListMode ? GetTotalColumnWidth() : kOpenIconWidth;
    setColumnCount(1);
    NoUpdate = false;
    pheaderSortUp = ViewerResources::GetPNGPicture(QStringLiteral("header-sort-up.png"));
    pheaderSortDown = ViewerResources::GetPNGPicture(QStringLiteral("header-sort-down.png"));
    if (LightStyleHeaders)
        mHeaderHeight = kLightHeaderHeight;
    BackgroundColor = QColor(0xFF, 0xFF, 0xFF);
    RaiseOpen();
}

void cObjectDisplay::closeEvent(QCloseEvent *event)
{
    CloseAnimator();
    DoubleClickCanvas::closeEvent(event);
}

// ---- Items ------------------------------------------------------------------------------

void cObjectDisplay::Pause(int milliseconds) const
{
    if (milliseconds > 0)
        QThread::msleep(ulong(milliseconds));
}

void cObjectDisplay::RunEffect(const cDisplayObjectRef &item, int index, bool shrinking)
{
    const bool slow = shrinking && (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    const int pause = shrinking ? RemoveEffectPause * (slow ? 10 : 1) : AddEffectPause;
    // The factor moves by tenths in double arithmetic: ten steps in, eleven steps out.
    for (double factor = shrinking ? 1.0 : 0.1; shrinking ? factor > 0 : factor < 1.0;
         factor += shrinking ? -0.1 : 0.1) {
        DrawDirect([&](QPainter &g) {
            emit DrawObject(&g, item, item->x - ScrollX, item->y - ScrollY, ObjectWidth, ObjectHeight, index,
                            factor, shrinking);
        });
        Pause(pause);
    }
}

void cObjectDisplay::AddObject(const cDisplayObjectRef &item, bool withEffect)
{
    if (!item)
        return;
    AdjustLastAddedXY();
    item->x = LastAddedX;
    item->y = LastAddedY;
    MyObjects.append(item);
    if (withEffect)
        RunEffect(item, ObjCount(), false);
    emit ObjectAdded(item);
    AdjustXY(LastAddedX, LastAddedY);
    if (!NoUpdate) {
        RefreshDisplay();
        AdjustScrollBars();
    }
}

void cObjectDisplay::RemoveObject(const cDisplayObjectRef &item, bool withEffect)
{
    const int index = GetObjectIndex(item);
    if (index >= 0)
        RemoveObject(index, withEffect);
}

void cObjectDisplay::RemoveObject(int index, bool withEffect)
{
    if (index < 0 || index > ObjCount())
        return;
    RemoveAllSelection();
    const cDisplayObjectRef item = MyObjects.at(index);
    if (withEffect)
        RunEffect(item, index, true);
    emit ObjectRemoved(item);
    MyObjects.removeAt(index);
    // Every later item moves up a slot at once, so a hit test never finds an item where it is
    // no longer shown.
    AdjustAllShapesXY();
    if (index <= ObjCount())
        SelectObject(MyObjects.at(index), false, true);
    else if (index - 1 >= 0)
        SelectObject(MyObjects.at(ObjCount()), false, true);
    else
        emit Change(nullptr);
    RefreshDisplay();
    AdjustScrollBars();
}

void cObjectDisplay::RemoveObjects(const QList<cDisplayObjectRef> &items)
{
    if (items.isEmpty())
        return;
    std::unordered_set<const cDisplayObject *> gone;
    for (const cDisplayObjectRef &item : items)
        gone.insert(item.get());
    QList<cDisplayObjectRef> kept;
    QList<cDisplayObjectRef> taken;
    kept.reserve(MyObjects.size());
    // The kept item that takes the place of the last one taken.
    qsizetype next = -1;
    for (const cDisplayObjectRef &item : std::as_const(MyObjects)) {
        if (gone.count(item.get()) == 0) {
            kept.append(item);
            continue;
        }
        taken.append(item);
        next = kept.size();
    }
    if (taken.isEmpty())
        return;
    DropSelection();
    for (const cDisplayObjectRef &item : std::as_const(taken))
        emit ObjectRemoved(item);
    MyObjects = std::move(kept);
    AdjustAllShapesXY();
    if (next < MyObjects.size())
        SelectObject(MyObjects.at(next), false, true);
    else if (!MyObjects.isEmpty())
        SelectObject(MyObjects.last(), false, true);
    else
        emit Change(nullptr);
    RefreshDisplay();
    AdjustScrollBars();
}

void cObjectDisplay::DeleteAllObjects()
{
    CloseAnimator();
    if (!SelectedObjects.isEmpty())
        emit Change(nullptr);
    SelectedObjects.clear();
    mLetGo.clear();
    mLetGo = std::exchange(MyObjects, {});
    if (!mLetGo.isEmpty())
        mFreeLetGo->start(0);
    ScrollX = 0;
    ScrollY = 0;
    LastAddedX = LeftPadding();
    LastAddedY = TopPadding();
    emit UpdateScrollXY(0, 0);
    Resized();
}

void cObjectDisplay::Resized()
{
    if (mMode == DisplayLayout::ListMode)
        ObjectWidth = GetTotalColumnWidth();
    else
        SetOptimalColumns();
    AdjustAllShapesXY();
    RefreshDisplay();
    AdjustScrollBars();
}

int cObjectDisplay::GetObjectIndex(const cDisplayObjectRef &item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < MyObjects.size(); ++i)
        if (MyObjects.at(i) == item)
            return i;
    return -1;
}

bool cObjectDisplay::Selected(int index) const
{
    return index >= 0 && index <= ObjCount() && MyObjects.at(index)->Selected;
}

cDisplayObjectRef cObjectDisplay::GetObject(int index) const
{
    return index >= 0 && index <= ObjCount() ? MyObjects.at(index) : nullptr;
}

// ---- Selection ----------------------------------------------------------------------------

void cObjectDisplay::SelectObject(const cDisplayObjectRef &item, bool silent, bool state)
{
    if (!item)
        return;
    // The flag tells whether the item is in SelectedObjects, so no search is needed to add.
    if (state) {
        if (item->Selected)
            return;
        item->Selected = true;
        SelectedObjects.append(item);
        if (!silent)
            emit Change(item);
        return;
    }
    if (!item->Selected)
        return;
    item->Selected = false;
    SelectedObjects.removeAll(item);
}

void cObjectDisplay::RemoveAllSelection()
{
    if (DropSelection())
        emit Change(nullptr);
}

bool cObjectDisplay::DropSelection()
{
    for (const cDisplayObjectRef &item : std::as_const(SelectedObjects))
        item->Selected = false;
    const bool had = !SelectedObjects.isEmpty();
    SelectedObjects.clear();
    return had;
}

int cObjectDisplay::Listindex() const
{
    return SelectedObjects.isEmpty() ? -1 : GetObjectIndex(SelectedObjects.first());
}

cDisplayObjectRef cObjectDisplay::GetSelectedObject() const
{
    return SelectedObjects.isEmpty() ? nullptr : SelectedObjects.first();
}

void cObjectDisplay::AddToSelectedObjects(const cDisplayObjectRef &item)
{
    SelectedObjects.append(item);
}

// ---- Layout -------------------------------------------------------------------------------

void cObjectDisplay::AdjustAllShapesXY()
{
    const DisplayLayout layout = Layout();
    int x = layout.LeftPadding(), y = layout.TopPadding();
    for (const cDisplayObjectRef &item : std::as_const(MyObjects)) {
        item->x = x;
        item->y = y;
        layout.AdjustXY(x, y);
    }
}

void cObjectDisplay::AdjustLastAddedXY()
{
    if (ListCount() < 1) {
        LastAddedX = LeftPadding();
        LastAddedY = TopPadding();
        return;
    }
    LastAddedX = MyObjects.last()->x;
    LastAddedY = MyObjects.last()->y;
    AdjustXY(LastAddedX, LastAddedY);
}

void cObjectDisplay::SetColumns(int n)
{
    if (n <= 0)
        return;
    Columns = n;
    const int wanted = Layout().ViewAreaWidth(n);
    if (wanted != ViewAreaWidth) {
        ViewAreaWidth = wanted;
        RefreshDisplay();
        AdjustScrollBars();
    }
}

bool cObjectDisplay::SetOptimalColumns()
{
    if (mMode != DisplayLayout::IconMode)
        return false;
    const int n = Layout().OptimalColumns();
    if (n == Columns)
        return false;
    SetColumns(n);
    return true;
}

void cObjectDisplay::AdjustObjectSize(int width, int height)
{
    if (width == ObjectWidth && height == ObjectHeight)
        return;
    ObjectWidth = width;
    ObjectHeight = height;
    SetOptimalColumns();
    AdjustAllShapesXY();
    RefreshDisplay();
    AdjustScrollBars();
}

void cObjectDisplay::AdjustRelativeObjectSize(int dw, int dh)
{
    if (dw != 0 || dh != 0)
        AdjustObjectSize(ObjectWidth + dw, ObjectHeight + dh);
}

void cObjectDisplay::SetObjectHeight(int value)
{
    ObjectHeight = value;
    AdjustScrollBars();
}

void cObjectDisplay::AdjustScrollBars()
{
    if (NoUpdate)
        return;
    const QSize content = Layout().ContentSize(ListCount(), GetTotalColumnWidth());
    mReportedHeight = content.height();
    emit UpdateBars(content.width(), content.height());
}

int cObjectDisplay::GetTotalColumnWidth() const
{
    return std::max(width() + ScrollX, DisplayLayout::RightEdge(ListColumns));
}

void cObjectDisplay::setColumnCount(int n)
{
    n = std::max(n, -1);
    while (ListColumns.size() < n + 1)
        ListColumns.append(cDisplayColumn(QString(), kNewColumnWidth));
    ListColumns.resize(n + 1);
    mColumnCount = n;
    RefreshDisplay();
}

bool cObjectDisplay::ObjectInView(const cDisplayObjectRef &item, int &where) const
{
    return item && Layout().ObjectInView(QPoint(item->x, item->y), where);
}

void cObjectDisplay::RefreshDisplay()
{
    Redraw();
}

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
    return item->GetPropertyAsString(ListColumns.at(column).ColumnTag.toString());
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
    AdjustAllShapesXY();
}

// ---- Drawing ------------------------------------------------------------------------------

void cObjectDisplay::Paint(QPainter &g)
{
    DrawIntoBuffer(g);
}

void cObjectDisplay::DrawIntoBuffer(QPainter &g)
{
    if (!isVisible() || NoUpdate)
        return;
    const DisplayLayout layout = Layout();
    const int w = width(), h = height();
    int x = layout.LeftPadding(), y = layout.TopPadding();
    g.fillRect(QRect(0, 0, w, h), BackgroundColor);

    if (ObjCount() >= 0) {
        int first = layout.FirstDrawnIndex();
        if (mMode == DisplayLayout::ListMode) {
            ObjectWidth = GetTotalColumnWidth();
            y = layout.TopPadding() + first * ObjectHeight;
        } else if (first > 0 && first <= ObjCount()) {
            y = MyObjects.at(first)->y;
        }
        // The items in view, each with its place.
        const DisplayLayout walk = Layout();
        QList<int> shown;
        QList<QPoint> places;
        for (int i = first; i <= ObjCount(); ++i) {
            if (x <= ScrollX + w && y + ObjectHeight >= ScrollY) {
                shown << i;
                places << QPoint(x, y);
            }
            walk.AdjustXY(x, y);
            if (y > ScrollY + h)
                break;
        }
        QList<cDisplayObjectRef> items;
        items.reserve(shown.size());
        for (const int i : std::as_const(shown))
            items << MyObjects.at(i);
        emit DrawingObjects(&g, items);
        for (qsizetype k = 0; k < shown.size(); ++k) {
            const cDisplayObjectRef &item = items.at(k);
            const QPoint at = places.at(k);
            emit DrawObject(&g, item, at.x() - ScrollX, at.y() - ScrollY, ObjectWidth, ObjectHeight, shown.at(k), 1.0,
                            false);
            if (item->State > 0)
                AnimateRow(item);
            item->x = at.x();
            item->y = at.y();
        }
    }

    // Stripes fill the empty rows under the list; a walk that left the view leaves none.
    if (mMode == DisplayLayout::ListMode && ObjectHeight > 0) {
        int slot = ObjCount() + 1;
        for (int r = y - ScrollY; r < h; r += ObjectHeight, ++slot)
            g.fillRect(QRect(0, r, w, ObjectHeight), slot % 2 == 0 ? kStripeEven : kStripeOdd);
    }

    DrawSelectionRectangle(g);
    DrawHeaders(g);
}

void cObjectDisplay::DrawSelectionRectangle(QPainter &g)
{
    if (dragRectHeight <= 0)
        return;
    const int left = std::min(LastX, dragRectWidth), right = std::max(LastX, dragRectWidth);
    const int top = std::min(LastY, dragRectHeight), bottom = std::max(LastY, dragRectHeight);
    if (right - left == 0 || bottom - top == 0)
        return;
    QImage picture(right - left, bottom - top, QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    // A third opaque inside, an opaque frame: the items show through the rectangle.
    QColor fill = kRectangleFill;
    fill.setAlpha(255 / 3);
    picture.fill(fill);
    {
        QPainter p(&picture);
        p.setPen(kRectangleFrame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    }
    g.drawImage(left, top, picture);
}

void cObjectDisplay::gradient(QPainter &g, int top, int height, const QColor &start, const QColor &end,
                              const QColor &line, int left, int right)
{
    mGraphics::gradient(g, left, right, top, height, start, end);
    PixelLines::Line(g, left, top, right, top, line);
}

void cObjectDisplay::DrawHeaders(QPainter &g)
{
    if (mMode != DisplayLayout::ListMode)
        return;
    const int H = mHeaderHeight;
    const int W = width();
    const int S = ScrollX;
    const GradientPair *colours = LightStyleHeaders ? kLightGradients : kDarkGradients;

    gradient(g, 0, H, colours[BandGradient].start, colours[BandGradient].end, kGradientLine, 0, W);

    g.setFont(SystemFonts::SmallSystem(true));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // Measured as drawn, so the shortening and the centring match the text on screen.
    const QFontMetrics metrics = g.fontMetrics();

    int L = DisplayLayout::ListColumnsLeft;
    for (int i = 0; i <= mColumnCount; ++i) {
        const cDisplayColumn &column = ListColumns.at(i);
        const int w = column.WidthActual;
        if (i == mHeadingIndex) {
            const GradientPair &pair = colours[i == HeaderDown ? SortedPressedGradient : SortedGradient];
            gradient(g, 0, H, pair.start, pair.end, kGradientLine, L - S, L + w - S);
            const QImage &arrow = column.SortDirection == 1 ? pheaderSortUp : pheaderSortDown;
            if (!arrow.isNull())
                g.drawImage(L + w - S - kSortArrowInset, 1, arrow);
        } else if (i == HeaderDown) {
            const GradientPair &pair = colours[PressedGradient];
            gradient(g, 0, H, pair.start, pair.end, kGradientLine, L - S, L + w - S);
        }
        const int inset = std::max(kHeadingInset, column.ColumnAlignmentOffset);
        const int textX = L + inset - S;
        const int baseline = (H - metrics.height()) / 2 + metrics.ascent() + 1;
        // A heading wider than its column is shortened with an ellipsis, clear of the sort arrow,
        // so neighbouring headings never run into each other.
        const int room = w - inset - (i == mHeadingIndex ? kSortArrowInset + kHeadingGap : kHeadingGap);
        const QString heading = metrics.elidedText(column.ColumnName, Qt::ElideRight, std::max(0, room));
        g.save();
        g.setClipRect(L - S, 0, w, H);
        g.setPen(kHeadingShadow);
        g.drawText(textX, baseline, heading);
        g.setPen(kHeadingText);
        g.drawText(textX, baseline - 1, heading);
        g.restore();

        L += w;
        const int edge = L - S;
        if (LightStyleHeaders) {
            mGraphics::gradientLine(g, edge, 3, H - 3, kSeparatorTop, kSeparatorBottom);
        } else {
            PixelLines::Line(g, edge, 0, edge, H, kDarkSeparator);
            PixelLines::Line(g, edge + 1, 0, edge + 1, H, kDarkSeparatorShade);
        }
    }
    PixelLines::Line(g, 0, H, W, H, kBandBottomLine);
    PixelLines::Line(g, 0, 0, W, 0, kBandTopLine);
}

void cObjectDisplay::RefreshObject(const cDisplayObjectRef &item)
{
    // An item that is not shown has no place to be drawn at.
    const int index = GetObjectIndex(item);
    if (index < 0)
        return;
    DrawDirect([&](QPainter &g) {
        emit DrawObject(&g, item, item->x - ScrollX, item->y - ScrollY, ObjectWidth, ObjectHeight, index, 1.0,
                        false);
        if (item->y < ScrollY && ScrollY < item->y + ObjectHeight)
            DrawHeaders(g);
    });
}

void cObjectDisplay::InvalidateRow(int index)
{
    if (index >= 0 && index <= ObjCount())
        RefreshObject(MyObjects.at(index));
}

void cObjectDisplay::ChangeObjectDetails(int index, const cDisplayObjectRef &item)
{
    if (!item || index < 0 || index >= ListCount())
        return;
    const cDisplayObjectRef &shown = MyObjects.at(index);
    for (int i = 0; i < item->PropertyCount(); ++i)
        shown->AddProperty(item->GetKey(i), item->GetPropertyById(i));
    RefreshObject(shown);
}

void cObjectDisplay::AnimateRow(const cDisplayObjectRef &item)
{
    int where = 0;
    if (!ObjectInView(item, where) || !isSignalConnected(QMetaMethod::fromSignal(&cObjectDisplay::DrawAnimation)))
        return;
    DrawDirect([&](QPainter &g) { emit DrawAnimation(&g, item); });
}

QString cObjectDisplay::TextFont() const
{
    return font().family();
}

int cObjectDisplay::TextSize() const
{
    return font().pointSize();
}

// ---- Mouse and selection ------------------------------------------------------------------

cDisplayObjectRef cObjectDisplay::GetObjectAtOffset(int x, int y) const
{
    if (PreventObjectClick && PreventObjectClick(x, y))
        return nullptr;
    const DisplayLayout layout = Layout();
    for (const cDisplayObjectRef &item : MyObjects)
        if (layout.CellContains(QPoint(item->x, item->y), x, y))
            return item;
    return nullptr;
}

double cObjectDisplay::TextWidth(const QString &text) const
{
    return StringFunctions::GetStringWidth(text, QStringLiteral("System"), 12);
}

bool cObjectDisplay::InColumnTextArea(int x, const cDisplayObjectRef &item, int column) const
{
    if (mColumnCount < 0 || !item || column < 0 || column > mColumnCount)
        return false;
    // Measured from where the rows draw column 0, so a press on a name's last letters is on it.
    const double textEnd = DisplayLayout::ListColumnsLeft + ColumnAlignment(0)
                           + TextWidth(item->GetPropertyAsString(ListColumns.at(column).ColumnTag.toString()));
    return x > DisplayLayout::RightEdge(ListColumns.mid(0, 1)) || x > textEnd + kTextAreaSlack;
}

void cObjectDisplay::MouseDown(int x, int y)
{
    setFocus(Qt::MouseFocusReason);
    dragRectWidth = 0;
    dragRectHeight = 0;
    if (mMode == DisplayLayout::ListMode && y <= mHeaderHeight)
        return;
    const cDisplayObjectRef item = GetObjectAtOffset(x, y);
    LastX = x;
    LastY = y;
    if (!item) {
        // Selecting nothing is one Change, however many items were selected.
        DropSelection();
        emit Change(nullptr);
        RefreshDisplay();
        return;
    }

    const Qt::KeyboardModifiers modifiers = KeyModifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool command = modifiers & Qt::ControlModifier;

    cDisplayObjectRef setAside;
    if (!shift && !command &&
        (!item->Selected || (mMode == DisplayLayout::ListMode && InColumnTextArea(x, item, 0)))) {
        if (SelCount() == 1)
            setAside = SelectedObjects.first();
        else
            RemoveAllSelection();
    }

    // The range joins quietly: the Change of the press below tells of the whole of it.
    if (shift && SelCount() > 0) {
        const int anchor = GetObjectIndex(SelectedObjects.last());
        const int clicked = GetObjectIndex(item);
        if (anchor >= 0) {
            if (clicked <= anchor) {
                for (int i = anchor; i >= clicked; --i)
                    SelectObject(MyObjects.at(i), true, true);
            } else {
                for (int i = anchor; i < clicked; ++i)
                    SelectObject(MyObjects.at(i), true, true);
            }
        }
    }

    AdjustScrollForObject(item);

    const bool swapOne = setAside && setAside != item;
    if (swapOne) {
        SelectObject(setAside, true, false);
        RefreshObject(setAside);
    } else if (!setAside) {
        RefreshDisplay();
    }
    SelectObject(item, true, command ? !item->Selected : true);
    if (swapOne)
        RefreshObject(item);

    emit Change(item);
    emit MouseDownObject(item, x, y);
}

void cObjectDisplay::MouseUp(int x, int y)
{
    Q_UNUSED(x) Q_UNUSED(y)
    mDragRepeat->stop();
    if (ColumnToResize >= 0)
        emit ColumnsAdjusted(ColumnToResize);
    ColumnToResize = -1;
    DragStartX = -1;

    if (HeaderDown >= 0) {
        bool resort = false;
        if (mHeadingIndex == HeaderDown) {
            setColumnSortDirection(HeaderDown, -ColumnSortDirection(HeaderDown));
            resort = true;
        }
        NoUpdate = true;
        setHeadingIndex(HeaderDown);
        if (resort)
            Sort();
        HeaderDown = -1;
        NoUpdate = false;
        RefreshDisplay();
    } else if (dragRectHeight > 0) {
        // The release that ends a rectangle never begins a double click.
        lastClickTicks = 0;
        dragRectWidth = 0;
        dragRectHeight = 0;
        RefreshDisplay();
    }
}

void cObjectDisplay::MouseMove(int x, int y)
{
    if (mMode == DisplayLayout::ListMode) {
        ColumnToResize = -1;
        if (y >= 0 && y <= mHeaderHeight) {
            const int column = DisplayLayout::EdgeNear(ListColumns, x + ScrollX);
            if (column >= 0) {
                setCursor(Qt::SplitHCursor);
                ColumnToResize = column;
                DragStartX = DisplayLayout::RightEdge(ListColumns.mid(0, column + 1)) - ScrollX;
                DragColumnOriginalWidth = ListColumns.at(column).WidthActual;
                return;
            }
        }
    }
    if (cursor().shape() == Qt::SplitHCursor)
        unsetCursor();
}

void cObjectDisplay::MouseDrag(int x, int y)
{
    if (mMode == DisplayLayout::ListMode && dragRectHeight < 1) {
        if (ColumnToResize >= 0) {
            cDisplayColumn &column = ListColumns[ColumnToResize];
            column.WidthActual = std::max(DragColumnOriginalWidth + x - DragStartX, column.MinWidthActual);
            RefreshDisplay();
            AdjustScrollBars();
        } else if (y >= 0 && y <= mHeaderHeight && x >= 0 && x < width()) {
            const int column = DisplayLayout::ColumnAt(ListColumns, x + ScrollX);
            if (column >= 0)
                HeaderDown = column;
            RefreshDisplay();
            AdjustScrollBars();
        } else if (HeaderDown >= 0) {
            HeaderDown = -1;
            setHeadingIndex(-1);
            RefreshDisplay();
        }
    }

    const bool inProgress = dragRectHeight > 0;
    if (!inProgress && std::abs(x - LastX) <= kDragThreshold && std::abs(y - LastY) <= kDragThreshold)
        return;
    if (!inProgress) {
        if ((mMode == DisplayLayout::ListMode && y <= mHeaderHeight) || ColumnToResize >= 0)
            return;
        // The owner's drag runs its own event loop: no repeated drag handling may start another.
        const bool repeating = mDragRepeat->isActive();
        mDragRepeat->stop();
        if (MouseDragEvent(x, y)) {
            EndTracking();
            return;
        }
        if (repeating)
            mDragRepeat->start();
    }

    dragRectWidth = x;
    dragRectHeight = y;
    NoUpdate = true;
    CheckifObjectInRect(LastX, LastY, x, y);

    const int H = height();
    if (H < y && y < H + kAutoScrollZone) {
        const int maximum = VerticalScrollMaximum ? VerticalScrollMaximum() : std::max(0, mReportedHeight - H);
        if (ScrollY < maximum)
            LastY -= y - H;
        emit UpdateScrollXY(0, ScrollY + y - H);
    } else if (y < mHeaderHeight) {
        const int d = std::abs(y);
        if (ScrollY > 0)
            LastY += d;
        emit UpdateScrollXY(0, ScrollY - d);
    }

    NoUpdate = false;
    RefreshDisplay();
}

void cObjectDisplay::CheckifObjectInRect(int x1, int y1, int x2, int y2)
{
    // Items outside leave the selection in one pass and items inside join it in index order; a
    // selection that changed raises one Change, with the last item that joined (else the latest
    // still selected), so the owner reacts once however many items the rectangle takes.
    const DisplayLayout layout = Layout();
    QList<cDisplayObjectRef> joining;
    bool leaving = false;
    for (const cDisplayObjectRef &item : std::as_const(MyObjects)) {
        const bool inside = layout.CellInRect(QPoint(item->x, item->y), x1, y1, x2, y2);
        if (inside && !item->Selected) {
            joining.append(item);
        } else if (!inside && item->Selected) {
            item->Selected = false;
            leaving = true;
        }
    }
    if (leaving)
        SelectedObjects.removeIf([](const cDisplayObjectRef &item) { return !item->Selected; });
    for (const cDisplayObjectRef &item : std::as_const(joining))
        SelectObject(item, true, true);
    if (!joining.isEmpty())
        emit Change(joining.last());
    else if (leaving)
        emit Change(SelectedObjects.isEmpty() ? nullptr : SelectedObjects.last());
}

bool cObjectDisplay::MouseDragEvent(int x, int y)
{
    Q_UNUSED(x) Q_UNUSED(y)
    return false;
}

void cObjectDisplay::doDoubleClick(int x, int y)
{
    if (mMode == DisplayLayout::ListMode && y <= mHeaderHeight)
        return;
    if (const cDisplayObjectRef item = GetObjectAtOffset(x, y))
        emit DoubleClickObject(item);
}

bool cObjectDisplay::MouseWheel(int x, int y, int deltaX, int deltaY)
{
    Q_UNUSED(x) Q_UNUSED(y)
    emit UpdateScrollXY(ScrollX + kWheelStep * deltaX, ScrollY + kWheelStep * deltaY);
    return false;
}

bool cObjectDisplay::ConstructContextualMenu(QMenu *base, int x, int y)
{
    if (mMode == DisplayLayout::ListMode && y <= mHeaderHeight) {
        QMenu *columns = ViewColumnsMenu.data();
        if (!columns) {
            if (MenuItem *item = MenuAccessors::ViewColumns())
                columns = item->Submenu();
        }
        if (columns)
            columns->popup(QCursor::pos());
    }
    return ConstructContextualMenuEvent(base, x, y);
}

bool cObjectDisplay::ConstructContextualMenuEvent(QMenu *base, int x, int y)
{
    Q_UNUSED(base) Q_UNUSED(x) Q_UNUSED(y)
    return false;
}

bool cObjectDisplay::SelectAll()
{
    // One Change for the whole selection, with the last item it took: the owner reacts once,
    // not once per item.
    cDisplayObjectRef joined;
    for (const cDisplayObjectRef &item : std::as_const(MyObjects)) {
        if (item->Selected)
            continue;
        SelectObject(item, true, true);
        joined = item;
    }
    if (joined)
        emit Change(joined);
    RefreshDisplay();
    return false;
}

void cObjectDisplay::enableMenuItems()
{
    if (MenuItem *selectAll = MenuAccessors::EditSelectAll())
        selectAll->setEnabled(SelCount() < ListCount());
    EnableMenuItems();
}

bool cObjectDisplay::handleMenu(const QString &name)
{
    if (name.compare(QLatin1String("EditSelectAll"), Qt::CaseInsensitive) == 0 && SelectAll())
        return true;
    return MenuHandler::handleMenu(name);
}

// ---- View mode, keys and scrolling --------------------------------------------------------

void cObjectDisplay::setMode(int value)
{
    mMode = value;
    if (mMode == DisplayLayout::ListMode)
        ObjectWidth = GetTotalColumnWidth();
    else
        SetOptimalColumns();
    emit ViewChanged();
    Resized();
    ScrollToSelection();
}

void cObjectDisplay::DoKeyDown(const QString &key)
{
    const int code = key.isEmpty() ? -1 : key.at(0).unicode();
    if (code != DisplayLayout::BackspaceKey && ListCount() >= 2) {
        const cDisplayObjectRef anchor = SelectedObjects.isEmpty() ? nullptr : SelectedObjects.last();
        const int target =
            DisplayLayout::KeyTarget(code, mMode, anchor ? GetObjectIndex(anchor) : -1, ObjCount(), Columns);
        if (target >= 0) {
            const cDisplayObjectRef item = MyObjects.at(target);
            AdjustScrollForObject(item);
            const Qt::KeyboardModifiers modifiers = KeyModifiers();
            if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
                RemoveAllSelection();
                SelectObject(item, false, true);
                RefreshDisplay();
            } else {
                SelectObject(item, false, true);
                if (anchor)
                    RefreshObject(anchor);
                RefreshObject(item);
            }
        }
    }
    emit KeyDown(key);
}

void cObjectDisplay::AdjustScrollForObject(const cDisplayObjectRef &item)
{
    int where = 0;
    if (!item || ObjectInView(item, where))
        return;
    if (where == DisplayLayout::OutVertically) {
        if (item->y - TopPadding() < ScrollY || mMode == DisplayLayout::IconMode)
            emit UpdateScrollXY(ScrollX, item->y - TopPadding());
        else
            emit UpdateScrollXY(ScrollX, ScrollY + ObjectHeight);
    } else if (where == DisplayLayout::OutHorizontally) {
        emit UpdateScrollXY(item->x - LeftPadding(), ScrollY);
    }
}

void cObjectDisplay::ScrollToSelection()
{
    if (SelCount() == 0)
        return;
    const cDisplayObjectRef item = GetObject(Listindex());
    int where = 0;
    if (item && !ObjectInView(item, where))
        emit UpdateScrollXY(ScrollX, item->y - TopPadding());
}

void cObjectDisplay::ScrollToEnd()
{
    if (ListCount() > 0)
        emit UpdateScrollXY(ScrollX, MyObjects.last()->y + ObjectHeight);
}

// ---- Qt events ----------------------------------------------------------------------------

void cObjectDisplay::mousePressEvent(QMouseEvent *event)
{
    DoubleClickCanvas::mousePressEvent(event);
    mLastDrag = event->position().toPoint();
    if (IsTracking()) {
        // Drag handling runs from the press on, moving or not, as the heading click needs.
        mModifiers = event->modifiers();
        MouseDrag(mLastDrag.x(), mLastDrag.y());
        mModifiers.reset();
        mDragRepeat->start();
    }
}

void cObjectDisplay::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (IsTracking() && (event->buttons() & Qt::LeftButton)) {
        mLastDrag = at;
        MouseDrag(at.x(), at.y());
        if (IsTracking() && !mDragRepeat->isActive())
            mDragRepeat->start();
    } else if (!event->buttons()) {
        MouseMove(at.x(), at.y());
    }
}

void cObjectDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    mDragRepeat->stop();
    DoubleClickCanvas::mouseReleaseEvent(event);
}

void cObjectDisplay::wheelEvent(QWheelEvent *event)
{
    // A positive step moves the view towards the end of the content. Touchpads send fractions
    // of a step; they add up until a whole step is reached.
    mWheelAngle -= event->angleDelta();
    const QPoint steps(mWheelAngle.x() / QWheelEvent::DefaultDeltasPerStep,
                       mWheelAngle.y() / QWheelEvent::DefaultDeltasPerStep);
    mWheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    const QPoint at = event->position().toPoint();
    if (steps.isNull() || !MouseWheel(at.x(), at.y(), steps.x(), steps.y()))
        event->ignore();
}

void cObjectDisplay::keyPressEvent(QKeyEvent *event)
{
    QString key;
    switch (event->key()) {
    // The Delete key deletes as Backspace does on the keyboards the commands were made for.
    case Qt::Key_Backspace:
    case Qt::Key_Delete: key = KeyText(DisplayLayout::BackspaceKey); break;
    case Qt::Key_Left: key = KeyText(DisplayLayout::LeftArrowKey); break;
    case Qt::Key_Right: key = KeyText(DisplayLayout::RightArrowKey); break;
    case Qt::Key_Up: key = KeyText(DisplayLayout::UpArrowKey); break;
    case Qt::Key_Down: key = KeyText(DisplayLayout::DownArrowKey); break;
    default: key = event->text(); break;
    }
    mModifiers = event->modifiers();
    DoKeyDown(key);
    mModifiers.reset();
    event->accept();
}

void cObjectDisplay::focusInEvent(QFocusEvent *event)
{
    GotFocus();
    DoubleClickCanvas::focusInEvent(event);
}

void cObjectDisplay::focusOutEvent(QFocusEvent *event)
{
    LostFocus();
    DoubleClickCanvas::focusOutEvent(event);
}

void cObjectDisplay::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    if (ConstructContextualMenu(&menu, event->pos().x(), event->pos().y()) && !menu.isEmpty()) {
        if (QAction *chosen = menu.exec(event->globalPos()))
            emit ContextualMenuAction(chosen);
    }
    event->accept();
}
