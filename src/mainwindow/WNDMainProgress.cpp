// The progress of domains being updated: the animator's ticks turn the wheels of the marked
// domains in view, its marks keep the counter's "updating" part, and when no mark is left the
// viewer is sorted and the details page of a single selected domain shown again (or as soon as
// its own marks are gone, when the pane waits for it). Work that stops answering for too long
// has its marks ended, so no wheel turns for ever.

#include "mainwindow/WNDMain.h"

#include "app/Resources.h"
#include "controls/txtCounter.h"
#include "mainwindow/DomainTile.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "sitedata/WebSiteDetails.h"
#include "viewer/TMRDomainAnimator.h"
#include "whois/BatchDomainQuery.h"

#include <QDateTime>
#include <QEvent>
#include <QHash>
#include <QTimer>

namespace {

// The ticks pause while the list is scrolled this far past the first column's text.
constexpr int kScrolledPastName = 10;
// How often the marks are looked at for work that has stopped answering.
constexpr int kMarksCheckMs = 30000;

} // namespace

cDisplayObjectRef WNDMain::ObjectForDomain(qint64 id)
{
    DomainViewer *viewer = Displayer();
    auto &index = mHandling.objectsById;
    // Rebuilt when objects came or went since; adding and removing clear it too.
    if (mHandling.indexedCount != viewer->ListCount()) {
        index.clear();
        index.reserve(viewer->ListCount());
        for (const cDisplayObjectRef &object : std::as_const(viewer->MyObjects)) {
            const qint64 key = object->GetDomainId();
            if (!index.contains(key))
                index.insert(key, object);
        }
        mHandling.indexedCount = viewer->ListCount();
    }
    const cDisplayObjectRef found = index.value(id).lock();
    return found && found->GetDomainId() == id ? found : nullptr;
}

bool WNDMain::event(QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest)
        return AsyncDragWindow::event(event);
    if (!mHandling.clock.isValid())
        mHandling.clock.start();
    const qint64 start = mHandling.clock.elapsed();
    const bool handled = AsyncDragWindow::event(event);
    mHandling.wheelPace.Painted(start, mHandling.clock.elapsed());
    return handled;
}

void WNDMain::TMRAnimateDisplayer_Action(TMRDomainAnimator *animator)
{
    DomainViewer *viewer = Displayer();
    if (viewer->Mode() == 1 && viewer->ColumnAlignment(0) + kScrolledPastName < viewer->ScrollX)
        return;
    bool shown = false;
    QList<cDisplayObjectRef> inView;
    QList<QPoint> places;
    const int count = animator->Count();
    for (int i = 0; i < count; ++i) {
        if (const cDisplayObjectRef object = ObjectForDomain(animator->GetDomainID(i))) {
            ++object->State;
            shown = true;
            int where = 0;
            if (viewer->ObjectInView(object, where)) {
                inView << object;
                places << QPoint(object->x, object->y);
            }
        }
    }
    // Nothing marked is in the viewer: the next mark or group load starts the ticks again.
    if (!shown) {
        animator->setMode(0);
        return;
    }
    // The tiles out of view are drawn anew when they come back into it.
    mHandling.wheelBackdrops.Retain(inView);
    // A window slow to paint shows fewer frames of the wheels, not answers later: the wheels keep
    // turning, and the next frame drawn shows where they are.
    if (mHandling.clock.isValid() && !mHandling.wheelPace.Due(mHandling.clock.elapsed()))
        return;
    const QImage frame = pProgressWheel.value(0);
    // All the wheels in one drawing, shown together with one paint of the window.
    viewer->AnimateRows(inView, DomainTile::WheelArea(viewer->Mode(), viewer->ObjectWidth, viewer->ObjectHeight,
                                                      places, viewer->ScrollX, viewer->ScrollY,
                                                      frame.isNull() ? QSize() : Resources::LogicalSize(frame)));
}

void WNDMain::TMRAnimateDisplayer_Done(TMRDomainAnimator *animator)
{
    animator->setMode(0);
    if (mHandling.marksTimeOut)
        mHandling.marksTimeOut->stop();
    DomainViewer *viewer = Displayer();
    viewer->Sort();
    viewer->RefreshDisplay();
    // The page of what the library holds now; a domain whose results could not be stored is not
    // fetched again, or a failing library would have it fetched for ever.
    if (viewer->Listindex() >= 0 && viewer->SelCount() == 1)
        GetWebSiteDetails(int(viewer->GetDomainId(viewer->Listindex())), true, false, false, false, false);
    txtTotal()->RemoveDomainUpdatingCount();
    mHandling.wheelBackdrops.Clear();
    mHandling.objectsById.clear();
    mHandling.indexedCount = -1;
}

void WNDMain::TMRAnimateDisplayer_DomainRemoved(TMRDomainAnimator *animator, int id)
{
    mHandling.statisticsMarked.remove(id);
    if (const cDisplayObjectRef object = ObjectForDomain(id)) {
        object->State = 0;
        int where = 0;
        if (Displayer()->ObjectInView(object, where))
            Displayer()->RefreshObject(object);
    }
    txtTotal()->SubtractDomainUpdating();
    // The empty pane shows the selected domain's page once its own work is done, without waiting
    // for other domains' (the Done handler shows it when it was the last).
    if (id == mAwaitedDomain && animator->Count() > 0 && IsSelectedDomain(id))
        GetWebSiteDetails(id, true, false, false, false, false);
}

void WNDMain::TMRAnimateDisplayer_Start(TMRDomainAnimator *) {}

void WNDMain::TMRAnimateDisplayer_DomainAdded(TMRDomainAnimator *, int)
{
    txtTotal()->AddDomainUpdating();
    if (!mHandling.marksTimeOut) {
        mHandling.marksTimeOut = new QTimer(this);
        mHandling.marksTimeOut->setObjectName(QStringLiteral("TMRMarksTimeOut"));
        mHandling.marksTimeOut->setInterval(kMarksCheckMs);
        connect(mHandling.marksTimeOut, &QTimer::timeout, this, [this] { CheckMarksProgress(); });
    }
    if (!mHandling.marksTimeOut->isActive()) {
        // New work begins: what went unanswered before is no longer the news.
        txtTotal()->SetNote(kUnansweredNote, QString());
        mHandling.marksSignature = 0;
        mHandling.marksSince = QDateTime::currentMSecsSinceEpoch();
        mHandling.marksTimeOut->start();
    }
}

void WNDMain::RequestStatistics(qint64 id, const QString &url)
{
    if (!mHandling.statisticsMarked.contains(id)) {
        mHandling.statisticsMarked.insert(id);
        TMRAnimateDisplayer()->AddDomainId(qint32(id));
    }
    SEOSock()->GetSiteDetails(url, id);
}

void WNDMain::RequestWhois(qint64 id)
{
    // Look-ups that begin on an idle queue are another run: the note of the run before goes.
    if (!ShellWhoisDetails()->IsRunning() && ShellWhoisDetails()->QueueLength() == 0) {
        txtTotal()->SetNote(kWhoisNote, QString());
        mHandling.noteDomainId = -1;
    }
    TMRAnimateDisplayer()->AddDomainId(qint32(id));
    mHandling.markedWork.Requested(MarkedWork::Kind::Whois, id);
    ShellWhoisDetails()->AddSiteToCheck(id);
}

void WNDMain::RequestThumbnail(qint64 id)
{
    TMRAnimateDisplayer()->AddDomainId(qint32(id));
    mHandling.markedWork.Requested(MarkedWork::Kind::Thumbnail, id);
    GetThumbnailPicture(int(id));
}

void WNDMain::WithdrawWaitingWork(qint64 id)
{
    if (mSEOSock)
        mSEOSock->RemoveFromQueue(id);
    if (mShellWhoisDetails && mShellWhoisDetails->RemoveIDFromQueue(id))
        mHandling.markedWork.Withdrawn(MarkedWork::Kind::Whois, id);
}

void WNDMain::ForgetMarks(qint64 id)
{
    mHandling.statisticsMarked.remove(id);
    mHandling.markedWork.MarksDropped(id);
    // Dropped without the animator's DomainRemoved, so the counter is told here: a domain marked
    // again counts once.
    if (TMRAnimateDisplayer()->IsCheckingDomainID(id))
        txtTotal()->SubtractDomainUpdating();
    TMRAnimateDisplayer()->RemoveIDFromDictionary(qint32(id));
}

void WNDMain::CheckMarksProgress()
{
    TMRDomainAnimator *animator = TMRAnimateDisplayer();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The marks and their counts: any result that arrives changes them.
    size_t signature = 0;
    QList<qint32> ids;
    for (int i = 0; i < animator->Count(); ++i) {
        const qint32 id = animator->GetDomainID(i);
        ids << id;
        signature = qHashMulti(signature, id, animator->PendingCount(id));
    }
    if (ids.isEmpty() || signature != mHandling.marksSignature) {
        mHandling.marksSignature = signature;
        mHandling.marksSince = now;
        return;
    }
    const qint64 limit = qint64(Preferences::instance().Value(PreferenceKeys::kProgressTimeout)) * 1000;
    if (now - mHandling.marksSince < limit)
        return;
    // Nothing has answered for the whole time: the work is given up as far as the wheels go.
    for (const qint32 id : std::as_const(ids))
        while (animator->PendingCount(id) > 0)
            animator->RemoveDomainID(id);
    txtTotal()->SetNote(kUnansweredNote, ids.size() == 1
                                             ? QStringLiteral("no answer came for 1 domain")
                                             : QStringLiteral("no answer came for %1 domains").arg(ids.size()));
}

void WNDMain::txtTotal_Open(txtCounter *counter)
{
    // Above the viewer it touches.
    counter->raise();
}
