// Deleting the selected domains: from the library with all their history while the whole library
// is shown, from the group only while a plain group is.

#include "mainwindow/WNDMain.h"

#include "app/Presenter.h"
#include "app/mLocalization.h"
#include "database/DBGlobals.h"
#include "mainwindow/MainWindowTexts.h"

bool WNDMain::FileDeleteDomain()
{
    if (Displayer()->HasFocus)
        RemoveSelectedDomains();
    else
        deleteSelectedSmartGroup();
    return false;
}

QList<qint64> WNDMain::GetSelectedDomainIds()
{
    QList<qint64> ids;
    DomainViewer *viewer = Displayer();
    const int count = viewer->ListCount();
    for (int index = 0; index < count; ++index) {
        if (viewer->Selected(index))
            ids << viewer->GetDomainId(index);
    }
    return ids;
}

void WNDMain::RemoveSelectedDomains()
{
    DomainViewer *viewer = Displayer();
    const auto library = DBGlobals::MyDB;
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

    const QList<qint64> ids = GetSelectedDomainIds();
    const bool single = ids.size() == 1;
    for (const qint64 id : ids) {
        {
            auto lock = library->Lock();
            // Each domain's rows go together or not at all; the domains are committed at once at
            // the end, so deleting many does not wait on the disk for each.
            if (wholeLibrary)
                library->DeleteDomain(id, false);
            else
                library->RemoveFromGroup(id, groupId);
            // The library has reported the failure; the domain stays where it is.
            if (library->LastErrorCode != 0)
                continue;
        }
        // No later result may write rows for a domain that is gone.
        if (wholeLibrary)
            RemoveIDFromQueue(id);
        // Each removal moves the objects behind it, so the place is looked up anew.
        const int index = viewer->GetIndexForDomainId(id);
        if (single) {
            viewer->RemoveObject(index, viewer->isVisible());
            break;
        }
        viewer->NoUpdate = true;
        viewer->RemoveObject(index, false);
    }
    if (wholeLibrary)
        library->CommitDB();
    viewer->NoUpdate = false;
    if (!single)
        viewer->RefreshDisplay();
    viewer->AdjustScrollBars();
}
