/*
 * Adds domain handling to the generic item display: it reads the items and the selection that
 * cObjectDisplay keeps and turns them into drag data, a menu, clipboard text or lookup results. A
 * drag goes from MouseDragEvent through DragPicture and DragText to StartDrag, or to RunDrag when
 * no such function is set. The menu entries for Copy and the label are shared actions, looked up
 * anew on each use.
 */
#include "viewer/cDomainViewer.h"

#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/mLocalization.h"
#include "app/DomainDragData.h"
#include "app/Resources.h"
#include "viewer/ViewerResources.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kDragPictureSize = 40;
// The count's left edge from the picture's right edge (one digit, more digits) and its
// baseline from the bottom edge.
constexpr int kCountInsetOneDigit = 17;
constexpr int kCountInsetDigits = 20;
constexpr int kCountBaselineInset = 8;
// Lookups of items "in view" answer only for displays this small.
constexpr int kInViewLookupLastIndex = 20;

const QString kDomainIdKey = QStringLiteral("domainId");
const QString kDomainNameKey = QStringLiteral("DomainName");
const QString kCacheDataKey = QStringLiteral("cache-data");

} // namespace

cDomainViewer::cDomainViewer(QWidget *parent) : cObjectDisplay(parent) {}

void cDomainViewer::RaiseOpen()
{
    // NoUpdate keeps the mode change from drawing or reporting sizes. List mode is set before
    // Opened goes out, so its handlers already find it.
    NoUpdate = true;
    setMode(DisplayLayout::ListMode);
    NoUpdate = false;
    emit Opened();
}

// ---- Drag ---------------------------------------------------------------------------------

QByteArray cDomainViewer::DragText() const
{
    QList<qint64> ids;
    for (const cDisplayObjectRef &item : SelectedObjects)
        ids.append(item->GetDomainId());
    return DomainDragData::Encode(ids);
}

QPoint cDomainViewer::CountPosition(QSize pictureSize, int count)
{
    // On a 40 x 40 picture, 7 domains put the text at 23, 32 and 12 domains at 20, 32. Three or
    // more digits keep the same inset as two and run further right.
    const int inset = QString::number(count).size() == 1 ? kCountInsetOneDigit : kCountInsetDigits;
    return {pictureSize.width() - inset, pictureSize.height() - kCountBaselineInset};
}

QImage cDomainViewer::DragPicture() const
{
    QImage picture = ViewerResources::GetPNGPicture(QStringLiteral("domains-drag.png"));
    QPainter g(&picture);
    QFont font = g.font();
    font.setBold(true);
    g.setFont(font);
    g.setPen(Qt::white);
    g.drawText(CountPosition(Resources::LogicalSize(picture), SelCount()), QString::number(SelCount()));
    return picture;
}

bool cDomainViewer::MouseDragEvent(int x, int y)
{
    // In list mode a drag from above the control or past the text of the first column is not a
    // domain drag, and false leaves it to the display. SelCount is tested before first(), which
    // needs a list that is not empty.
    if (Mode() == DisplayLayout::ListMode) {
        if (y < 0)
            return false;
        if (SelCount() > 0 && InColumnTextArea(x, SelectedObjects.first(), 0))
            return false;
    }
    if (SelCount() == 0)
        return false;
    const QImage picture = DragPicture();
    const QPoint inWindow = mapTo(window(), QPoint(x, y));
    const QRect rect(inWindow.x(), inWindow.y(), kDragPictureSize, kDragPictureSize);
    auto *data = new QMimeData;
    data->setData(DomainDragData::MimeType(), DragText());
    return StartDrag ? StartDrag(data, picture, rect) : RunDrag(data, picture, rect);
}

bool cDomainViewer::RunDrag(QMimeData *data, const QImage &picture, const QRect &rect)
{
    Q_UNUSED(rect)
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(picture));
    // Returns only when the drag is over. The resulting action is not used, so a drop that was
    // refused also answers true.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    return true;
}

// ---- Contextual menu, Copy ----------------------------------------------------------------

QAction *cDomainViewer::CopyItem() const
{
    // A QPointer turns null when its action is destroyed, and the menu bar's item then takes over.
    return EditCopy ? EditCopy.data() : MenuAccessors::EditCopy();
}

QAction *cDomainViewer::LabelItem() const
{
    return ViewLabel ? ViewLabel.data() : MenuAccessors::ViewLabel();
}

bool cDomainViewer::ConstructContextualMenuEvent(QMenu *base, int x, int y)
{
    Q_UNUSED(x)
    if (Mode() == DisplayLayout::ListMode && y <= HeaderHeight())
        return false;
    const int count = SelCount();
    if (count >= 1) {
        base->addAction(mLocalization::kEditDomain());
        base->addSeparator();
        // QMenu does not take ownership of an existing action, so the shared item outlives this
        // menu.
        if (QAction *copy = CopyItem())
            base->addAction(copy);
    }
    if (count == 1) {
        base->addSeparator();
        base->addAction(mLocalization::kExportDomainReport());
        base->addAction(mLocalization::kopenINBrowser());
        base->addSeparator();
    }
    if (count >= 1) {
        if (QAction *label = LabelItem())
            base->addAction(label);
        base->addSeparator();
        base->addAction(mLocalization::kUpdateDomainDetails());
        base->addSeparator();
        base->addAction(mLocalization::kDeleteDomain());
        base->addSeparator();
    }
    // With nothing selected this is the only entry added.
    base->addAction(mLocalization::kNewDomain());
    return true;
}

void cDomainViewer::EnableMenuItems()
{
    if (QAction *copy = CopyItem())
        copy->setEnabled(SelCount() > 0);
}

bool cDomainViewer::handleMenu(const QString &name)
{
    if (name.compare(QLatin1String("EditCopy"), Qt::CaseInsensitive) == 0) {
        CopyItems();
        return true;
    }
    return cObjectDisplay::handleMenu(name);
}

void cDomainViewer::CopyItems()
{
    QStringList names;
    // Walks the items rather than SelectedObjects, so the names come in list order, while DragText
    // follows the order of selection. With nothing selected the clipboard would get an empty text;
    // EnableMenuItems disables the command in that case.
    for (const cDisplayObjectRef &item : std::as_const(MyObjects))
        if (item->Selected)
            names.append(item->GetPropertyAsString(kDomainNameKey));
    QGuiApplication::clipboard()->setText(names.join(QLatin1Char('\n')));
}

// ---- Lookups ------------------------------------------------------------------------------

qint64 cDomainViewer::GetDomainId(int index) const
{
    const cDisplayObjectRef item = GetObject(index);
    return item ? item->GetDomainId() : -1;
}

int cDomainViewer::GetIndexForDomainId(qint64 id) const
{
    for (int i = 0; i < ListCount(); ++i)
        if (GetDomainId(i) == id)
            return i;
    // GetObject answers -1 with null, so GetObjectForDomainID needs no check of its own for an
    // unknown id.
    return -1;
}

cDisplayObjectRef cDomainViewer::GetObjectForDomainID(qint64 id) const
{
    return GetObject(GetIndexForDomainId(id));
}

cDisplayObjectRef cDomainViewer::GetObjectForDomainIDIfInView(qint64 id) const
{
    // The test is on the number of items, not on the scroll position: 21 items have the last index
    // 20 and are searched, 22 give null.
    if (ListCount() - 1 > kInViewLookupLastIndex)
        return nullptr;
    return GetObjectForDomainID(id);
}

void cDomainViewer::RemoveAllCachedObjects()
{
    for (const cDisplayObjectRef &item : std::as_const(MyObjects))
        item->EditProperty(kCacheDataKey, -1);
}
