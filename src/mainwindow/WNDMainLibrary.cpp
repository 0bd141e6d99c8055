// The library list and the group buttons: loading the chosen entry into the viewer, the list's
// contextual menu, clicks and double clicks, and the add, remove and preview buttons of the
// bottom bar.

#include "mainwindow/WNDMain.h"

#include "app/Presenter.h"
#include "app/Resources.h"
#include "app/mLocalization.h"
#include "controls/canvasbutton.h"
#include "controls/txtCounter.h"
#include "database/DBGlobals.h"
#include "lists/cLibraryListbox.h"
#include "mainwindow/ControlCommands.h"
#include "mainwindow/DomainLoading.h"
#include "mainwindow/MainWindowTimers.h"
#include "mainwindow/WNDLoadProgress.h"
#include "viewer/TMRDomainAnimator.h"
#include "windowing/SearchFieldToolbarItem.h"

#include <QAction>
#include <QGuiApplication>
#include <QTimer>

namespace {

constexpr int kSlideRepeating = 2;

// The same picture for the rest and the pressed look, whatever the button's value.
void SetPictures(canvasbutton *button, const QImage &rest, const QImage &pressed)
{
    button->SetStandbyPicture(rest);
    button->SetPressedPicture(pressed);
    button->SetVStandbyPicture(rest);
    button->SetVPressedPicture(pressed);
}

bool OptionKeyDown(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::AltModifier);
}

} // namespace

void WNDMain::LSTLibrary_GroupSelected(cLibraryListbox *, const QString &sql)
{
    // A load that comes before the window's first fill takes its place.
    mFirstFill.pending = false;
    DomainViewer *viewer = Displayer();
    viewer->NoUpdate = true;
    // The count is set once at the end, not object by object.
    mHandling.loadingGroup = true;
    viewer->DeleteAllObjects();
    SearchFieldToolbarItem *search = SearchFieldToolbarItem1();
    if (!PreventFilter && !search->Text().isEmpty()) {
        // Choosing an entry by hand drops the search, and a filtering still waiting for the text.
        MainWindowTimers::SetMode(TMRFilterList(), 0);
        search->setText(QString());
        search->setCancelButton(false);
    }
    // Only the search filter's own statement has values to bind.
    const QVariantList values = PreventFilter ? FilterValues : QVariantList();
    PreventFilter = false;

    int count = 0;
    bool stopped = false;
    if (const auto library = DBGlobals::MyDB) {
        DomainLoading::Result result;
        ReadEntryWatched({}, [&](const std::function<bool()> &stop) {
            result = DomainLoading::Load(*library, DomainLoading::Statement(sql, GetColumnHeaders()), values, stop);
        });
        stopped = result.outcome == DomainLoading::Outcome::Stopped;
        if (result.outcome == DomainLoading::Outcome::NoRecordSet) {
            Presenter::Tell(DomainLoading::NoRecordSetHeadline(),
                            library->LinksDb ? library->LinksDb->ErrorMessage() : QString(), Presenter::Icon::Note,
                            this);
        }
        for (const cDisplayObjectRef &object : result.objects) {
            viewer->AddObject(object, false);
            ++count;
        }
        if (count > 0)
            viewer->Sort();
    }

    mHandling.loadingGroup = false;
    mHandling.objectsById.clear();
    txtTotal()->SetCaptionAndCount(count, mLocalization::kdomains());
    // The viewer shows this reading only: stopped, or whole.
    txtTotal()->SetNote(kReadingNote, stopped ? WNDLoadProgress::kStoppedNote() : QString());
    viewer->NoUpdate = false;
    viewer->Resized();
    TMRAnimateDisplayer()->CheckStartUp();
    // What waited for the reading is stored before the user looks, unless the library is still
    // held (an import, or a load this one ran inside).
    mWaitingWrites->Release();
}

bool WNDMain::ReadEntryWatched(const QString &explanation,
                               const std::function<void(const std::function<bool()> &stop)> &read)
{
    // A stored query may never end on its own: after a moment the user may stop it, and what
    // would write to the library meanwhile waits for the end of the reading.
    cLibraryListbox *list = LSTLibrary();
    LoadWatch watch(list->Cell(std::max(list->ListIndex(), int(cLibraryListbox::kLibraryRow)), 0), this, explanation);
    const bool outerLoad = std::exchange(mHandling.loadWatched, true);
    read([&watch] { return watch.Check(); });
    mHandling.loadWatched = outerLoad;
    return watch.Stopped();
}

bool WNDMain::LSTLibrary_ContextualMenuAction(cLibraryListbox *list, QAction *item)
{
    if (!item)
        return false;
    using ControlCommands::LibraryMenu;
    switch (ControlCommands::LibraryMenuCommand(item->text())) {
    case LibraryMenu::NewGroup: CreateGroup(false, false); break;
    case LibraryMenu::NewSmartGroup: CreateGroup(true, false); break;
    case LibraryMenu::EditSmartGroup: CreateGroup(true, true); break;
    case LibraryMenu::Rename: list->RenameRow(list->ListIndex()); break;
    case LibraryMenu::DeleteGroup: deleteSelectedSmartGroup(); break;
    case LibraryMenu::None: break;
    }
    return false;
}

bool WNDMain::LSTLibrary_CellClick(cLibraryListbox *list, int row, int, int, int)
{
    // The key's state as of the click.
    if (list->isSmartGroup(row) && OptionKeyDown(QGuiApplication::keyboardModifiers())) {
        list->SetListIndex(row);
        CreateGroup(true, true);
    }
    // The list goes on with its own handling of the click.
    return false;
}

void WNDMain::LSTLibrary_DoubleClick(cLibraryListbox *list, int)
{
    const int row = list->ListIndex();
    if (row <= cLibraryListbox::kLibraryRow)
        return;
    if (list->isSmartGroup(row))
        CreateGroup(true, true);
    else
        list->RenameRow(row);
}

void WNDMain::CBAdd_Open(canvasbutton *button)
{
    button->SetStandbyPicture(Resources::GetPNGPicture(QStringLiteral("plus.png")));
    button->SetPressedPicture(Resources::GetPNGPicture(QStringLiteral("plus_alt.png")));
}

void WNDMain::CBAdd_Action(canvasbutton *)
{
    // The key's state at the moment of the action.
    CreateGroup(OptionKeyDown(QGuiApplication::queryKeyboardModifiers()), false);
}

void WNDMain::CBDelete_Open(canvasbutton *button)
{
    button->SetStandbyPicture(Resources::GetPNGPicture(QStringLiteral("negative.png")));
    button->SetPressedPicture(Resources::GetPNGPicture(QStringLiteral("negative_alt.png")));
}

void WNDMain::CBDelete_Action(canvasbutton *)
{
    deleteSelectedSmartGroup();
}

void WNDMain::CBAdd1_Open(canvasbutton *button)
{
    SetPictures(button, Resources::plusbutton(), Resources::plusbuttondown());
}

void WNDMain::CBAdd1_Action(canvasbutton *)
{
    CreateGroup(OptionKeyDown(QGuiApplication::queryKeyboardModifiers()), false);
}

void WNDMain::CBRemove_Open(canvasbutton *button)
{
    SetPictures(button, Resources::removebutton(), Resources::removebuttondown());
}

void WNDMain::CBRemove_Action(canvasbutton *)
{
    deleteSelectedSmartGroup();
}

void WNDMain::CBRemove1_Open(canvasbutton *button)
{
    SetPictures(button, Resources::showpreview(), Resources::showpreview());
}

void WNDMain::CBRemove1_Action(canvasbutton *button)
{
    // A press during a slide is ignored.
    if (MainWindowTimers::Mode(PreviewSlider()) != 0)
        return;
    MainWindowTimers::SetMode(PreviewSlider(), kSlideRepeating);
    PreviewVisible = !PreviewVisible;
    const QImage picture = PreviewVisible ? Resources::hidepreview() : Resources::showpreview();
    SetPictures(button, picture, picture);
    button->RefreshState(false);
}

void WNDMain::UpdateListing()
{
    cLibraryListbox *list = LSTLibrary();
    const int row = list->ListIndex();
    // Choosing the row the list already has changes no selection, so the entry is loaded anew
    // directly.
    if (row >= cLibraryListbox::kLibraryRow)
        list->mGroupSelected(list->GetSQLForGroup(row));
    else
        list->SetListIndex(cLibraryListbox::kLibraryRow);
}
