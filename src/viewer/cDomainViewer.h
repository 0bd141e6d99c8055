#pragma once

#include "viewer/cObjectDisplay.h"

#include <QPointer>
#include <QRect>
#include <functional>

class QAction;
class QMimeData;

// The main window's domain viewer: the item display in list mode at first, with the drag of the
// selected domains as "DOMN" data, the contextual menu of domain commands, Copy of the selected
// names and the lookups between domain ids, indexes and items.
class cDomainViewer : public cObjectDisplay {
    Q_OBJECT
public:
    explicit cDomainViewer(QWidget *parent = nullptr);

    // The menu bar's own items that the contextual menu shows (not copies); when unset, the
    // menu bar's "EditCopy" and "ViewLabel" items, and an item the menu bar lacks is left out.
    QPointer<QAction> EditCopy;
    QPointer<QAction> ViewLabel;

    // Starts the drag with the data, picture and rectangle (window coordinates); the program's
    // default runs a QDrag. Answers whether a drag ran.
    std::function<bool(QMimeData *data, const QImage &picture, const QRect &rect)> StartDrag;

    virtual qint64 GetDomainId(int index) const;
    virtual int GetIndexForDomainId(qint64 id) const;
    virtual cDisplayObjectRef GetObjectForDomainID(qint64 id) const;
    virtual cDisplayObjectRef GetObjectForDomainIDIfInView(qint64 id) const;
    virtual void RemoveAllCachedObjects();
    virtual void CopyItems();

    // The data text of a drag of the current selection.
    QByteArray DragText() const;
    // The drag picture: "domains-drag.png" with the number of selected domains on it.
    QImage DragPicture() const;
    // Where the count is drawn on a drag picture `pictureSize` for `count` domains: its left
    // edge and baseline.
    static QPoint CountPosition(QSize pictureSize, int count);

    // The enabling pass of the menu commands while the viewer has the focus.
    void EnableMenuItems() override;
    bool handleMenu(const QString &name) override;

protected:
    void RaiseOpen() override;
    bool MouseDragEvent(int x, int y) override;
    bool ConstructContextualMenuEvent(QMenu *base, int x, int y) override;

private:
    QAction *CopyItem() const;
    QAction *LabelItem() const;
    bool RunDrag(QMimeData *data, const QImage &picture, const QRect &rect);
};
