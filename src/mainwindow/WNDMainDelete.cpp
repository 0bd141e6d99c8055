// Deleting the selected domains: from the library with all their history while the whole library
// is shown, from the group only while a plain group is; and the batch of writes that deleting,
// like labelling and storing added names, runs as, which a close or a quit waits for.

#include "mainwindow/WNDMain.h"

#include "app/MenuRouter.h"
#include "app/Presenter.h"
#include "app/mLocalization.h"
#include "database/DBGlobals.h"
#include "mainwindow/MainWindowMenuState.h"
#include "mainwindow/MainWindowTexts.h"

#include <QTimer>

bool WNDMain::FileDeleteDomain()
{
    using namespace MainWindowMenuState;
    if (DeleteTargetFor(Displayer()->HasFocus, LSTLibrary()->HasFocus) == DeleteTarget::Group)
        deleteSelectedSmartGroup();
    else
        RemoveSelectedDomains();
    return false;
}

namespace {

// The selected domains in the viewer's order.
QList<cDisplayObjectRef> SelectedInOrder(const DomainViewer *viewer)
{
    QList<cDisplayObjectRef> selected;
    const int count = viewer->ListCount();
    for (int index = 0; index < count; ++index) {
        if (viewer->Selected(index))
            selected << viewer->GetObject(index);
    }
    return selected;
}

} // namespace

WNDMain::BatchRun::BatchRun(WNDMain &window, const QString &what) : mWindow(window)
{
    ++mWindow.mBatch.running;
    if (const auto library = DBGlobals::MyDB)
        mOwner.emplace(*library, what, TransactionOwner::Start::Away);
}

WNDMain::BatchRun::~BatchRun()
{
    // The writes held back store themselves, in transactions of their own.
    mOwner.reset();
    Batches &batch = mWindow.mBatch;
    if (--batch.running > 0)
        return;
    mWindow.mWaitingWrites->Release();
    if (!std::exchange(batch.closeAsked, false))
        return;
    const bool quit = std::exchange(batch.quitAsked, false);
    QTimer::singleShot(0, &mWindow, [window = &mWindow, quit] {
        if (quit)
            MenuRouter::instance().Quit();
        else
            window->close();
    });
}

QList<qint64> WNDMain::GetSelectedDomainIds()
{
    QList<qint64> ids;
    for (const cDisplayObjectRef &domain : SelectedInOrder(Displayer()))
        ids << domain->GetDomainId();
    return ids;
}

void WNDMain::RemoveSelectedDomains()
{
    DomainViewer *viewer = Displayer();
    const auto library = DBGlobals::MyDB;
    // From the question on, so that a quit meanwhile waits for the answer and the batch.
    BatchRun batch(*this, QStringLiteral("the deletion of domains"));
    if (viewer->SelCount() == 0 || !library) {
        Presenter::instance().Beep();
        return;
    }
    const DomainGroupRef group = LSTLibrary()->GetSelectedGroup();
    // A smart group's query decides its members; there is nothing to take out of it.
    if (group && !group->SQL.isEmpty())
        return;
    const qint64 groupId = LSTLibrary()->GetSelectedGroupID();
    const bool wholeLibrary = groupId == -1;

    Presenter::Message question;
    question.message = wholeLibrary ? mLocalization::kConfirmDomainDelete() : mLocalization::kConfirmRemoveFromGroup();
    question.explanation = mLocalization::kConfirmDeleteExpl();
    question.icon = Presenter::Icon::Caution;
    question.actionCaption = wholeLibrary ? MainWindowTexts::kDeleteButton() : MainWindowTexts::kRemoveButton();
    question.cancelCaption = QStringLiteral("Cancel");
    question.parent = this;
    if (Presenter::instance().ShowMessage(question) != Presenter::Button::Action)
        return;

    // A quit asked during the question has closed nothing yet, and nothing is deleted now.
    if (mBatch.closeAsked)
        return;

    const QList<cDisplayObjectRef> chosen = SelectedInOrder(viewer);
    QList<cDisplayObjectRef> removed;
    {
        const TransactionOwner::Acting acting(batch.Owner());
        for (const cDisplayObjectRef &domain : chosen) {
            const qint64 id = domain->GetDomainId();
            // All the domains go in one transaction, committed at the end, so deleting many does
            // not wait on the disk for each. The first failure ends the batch: the library has
            // told it, once, and keeps nothing of the batch.
            if (!(wholeLibrary ? library->DeleteDomain(id, false) : library->RemoveFromGroup(id, groupId, false))) {
                library->RollBackDB();
                removed.clear();
                break;
            }
            removed << domain;
        }
        // Nothing of a batch the library could not commit is left, so every domain stays.
        if (!removed.isEmpty() && !library->CommitDB())
            removed.clear();
    }
    // No later result may write rows for a domain that is gone.
    for (const cDisplayObjectRef &domain : std::as_const(removed)) {
        if (wholeLibrary)
            RemoveIDFromQueue(domain->GetDomainId());
    }
    // A single domain leaves with its effect; many leave the viewer together, which moves the
    // rest up once instead of once for each.
    if (chosen.size() == 1 && removed.size() == 1)
        viewer->RemoveObject(removed.first(), viewer->isVisible());
    else
        viewer->RemoveObjects(removed);
}
