/*
 * Lists the duplicate domains of the open library and deletes them when the user agrees. Open
 * fills the rows and keeps each domain's id in the tag of its first cell; PushButton1_Action
 * collects the ids from those tags and passes them to deleteListed. Only when that transaction is
 * committed are the main window's queue and listing updated, the user told and the dialog closed.
 * sOpen refers to the single window and is shared by instance() and Current().
 */
#include "exchange/WNDFindDuplicateDomains.h"

#include "app/MainWindowAccess.h"
#include "app/Presenter.h"
#include "app/SystemFonts.h"
#include "database/DBGlobals.h"
#include "database/TransactionOwner.h"
#include "exchange/ExchangeLists.h"
#include "lists/MegaListbox.h"
#include "windowing/ButtonKeys.h"
#include "windowing/WindowList.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace {
constexpr QSize kMinimumSize(350, 350);
constexpr int kRowHeight = 20;
// LastUpdated is stored as "yyyy-MM-dd HH:mm:ss"; the list shows it to the minute.
constexpr int kShownDateLength = 16;
} // namespace

WNDFindDuplicateDomains *WNDFindDuplicateDomains::instance()
{
    // sOpen is a QPointer, so it turns null by itself once a closed window has been deleted, and
    // the next call makes a new one.
    if (!sOpen)
        sOpen = new WNDFindDuplicateDomains;
    return sOpen;
}

WNDFindDuplicateDomains *WNDFindDuplicateDomains::Current()
{
    return sOpen;
}

// The main window becomes the parent when there is one; otherwise the dialog has no parent.
WNDFindDuplicateDomains::WNDFindDuplicateDomains()
    : WindowMenuWindow(MainWindowAccess::instance() ? MainWindowAccess::instance()->Window() : nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrame(WindowList::kMovableModalFrame);
    // A title bar without a close button: Cancel and Escape leave the dialog.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setMinimizeButton(false);
    setZoomIcon(false);
    setTitle(QStringLiteral("Duplicate Domains"));
    setCentralWidget(new QWidget(this));
    // Qt holds back the resize event of a hidden window until it is shown, so resizeEvent, which
    // needs Listbox1, first runs after makeControls.
    resize(kSize);
    setMinimumSize(kMinimumSize);
    makeControls();
}

void WNDFindDuplicateDomains::makeControls()
{
    QWidget *content = centralWidget();
    using Edge = ControlLocks::Edge;

    StaticText1 = new QLabel(QStringLiteral("Find and remove duplicate domain names."), content);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText1->setFont(SystemFonts::SmallSystem());
    mLocks.Add(StaticText1, QRect(20, 14, 340, 36), Edge::Left | Edge::Top | Edge::Right);

    Listbox1 = new MegaListbox(content);
    Listbox1->setObjectName(QStringLiteral("Listbox1"));
    Listbox1->SetColumnCount(2);
    Listbox1->SetHeading(0, QStringLiteral("Domain"));
    Listbox1->SetHeading(1, QStringLiteral("Last Updated"));
    ExchangeLists::Style(Listbox1, kRowHeight, false);
    Listbox1->horizontalHeader()->setStretchLastSection(true);
    // The list ends at 52 + 269 = 321, 12 above the buttons at 333. It is locked to all four
    // edges, while the buttons keep their size and follow the lower right corner.
    mLocks.Add(Listbox1, QRect(20, 52, 340, 269), Edge::Left | Edge::Top | Edge::Right | Edge::Bottom);

    PushButton2 = new QPushButton(QStringLiteral("Cancel"), content);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    mLocks.Add(PushButton2, QRect(112, 333, 80, 20), Edge::Right | Edge::Bottom);
    ButtonKeys::MakeCancel(PushButton2);
    connect(PushButton2, &QPushButton::clicked, this, &WNDFindDuplicateDomains::PushButton2_Action);

    PushButton1 = new QPushButton(QStringLiteral("Remove Duplicates"), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    mLocks.Add(PushButton1, QRect(204, 333, 156, 20), Edge::Right | Edge::Bottom);
    ButtonKeys::MakeDefault(PushButton1);
    connect(PushButton1, &QPushButton::clicked, this, &WNDFindDuplicateDomains::PushButton1_Action);
    fitColumns();
}

void WNDFindDuplicateDomains::Open()
{
    if (!DBGlobals::MyDB)
        return;
    QList<qint64> ids;
    QStringList names;
    QStringList updated;
    // The three lists run in parallel: entry i of each describes the same domain. On failure the
    // close is queued rather than made here, because Open runs while the window is still being
    // shown.
    if (!DBGlobals::MyDB->GetDuplicateDomains(ids, names, &updated)) {
        // The library has said why it could not be read; an empty list would claim there are no
        // duplicates.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // A date such as "2030-08-13 09:41:27" is cut to "2030-08-13 09:41". value(i) gives an empty
    // text where a date is lacking, whereas names must have an entry for every id.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        Listbox1->AddRow(names.at(i), updated.value(i).left(kShownDateLength));
        Listbox1->SetCellTag(Listbox1->LastIndex(), 0, QString::number(ids.at(i)));
    }
}

void WNDFindDuplicateDomains::PushButton1_Action()
{
    if (!DBGlobals::MyDB)
        return;
    // The ids are gathered once and used twice, for the deletion and then for the queue.
    QList<qint64> ids;
    for (int row = 0; row < Listbox1->ListCount(); ++row)
        ids << Listbox1->CellTag(row, 0).toString().toLongLong();
    // After a failure the dialog stays open with its rows as they were, and the main window is not
    // touched.
    if (!deleteListed(ids))
        return;
    if (MainWindowAccess *main = MainWindowAccess::instance()) {
        // The deleted ids leave the queue first; the listing is then refreshed once, not once per
        // domain.
        for (const qint64 id : ids)
            main->RemoveIDFromQueue(id);
        main->UpdateListing();
    }
    // Told before close(), since this window is the parent of the message.
    Presenter::Tell(QStringLiteral("Your duplicate domains have been removed."),
                    QStringLiteral("All of your duplicate names have been removed from Sitemarq."),
                    Presenter::Icon::Note, this);
    close();
}

// Deletes the domains in one transaction; false, with everything rolled back and the user told
// by the library, when any deletion or the commit fails.
bool WNDFindDuplicateDomains::deleteListed(const QList<qint64> &ids)
{
    // The caller has to make sure that a library is open; the pointer is not tested here.
    DomainLibrary &library = *DBGlobals::MyDB;
    // Held until the function returns, so it covers every deletion and the commit or rollback.
    // Being declared before owner, it is also released after it.
    auto lock = library.Lock();
    const TransactionOwner owner(library, QStringLiteral("the deletion of duplicates"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool deleted = true;
    for (const qint64 id : ids) {
        // Success is read from LastErrorCode after each call, and the first failure ends the loop:
        // if the third of five fails, the last two are not tried.
        library.DeleteDomain(id, false);
        // The failing statement has been reported by the library.
        if (library.LastErrorCode != 0) {
            deleted = false;
            break;
        }
    }
    // A failed commit also makes the answer false, so the caller reports success only for
    // deletions that were really kept.
    if (!deleted)
        library.RollBackDB();
    else
        deleted = library.CommitDB();
    // Every path from the override above leads here; an early return in between would leave the
    // wait cursor on.
    QGuiApplication::restoreOverrideCursor();
    return deleted;
}

void WNDFindDuplicateDomains::PushButton2_Action()
{
    close();
}

void WNDFindDuplicateDomains::resizeEvent(QResizeEvent *event)
{
    WindowMenuWindow::resizeEvent(event);
    mLocks.Apply(event->size());
    fitColumns();
}

void WNDFindDuplicateDomains::fitColumns()
{
    // Half of the width inside the frame goes to the names and the stretched last column takes the
    // rest. With a width of 340 and a frame of 1, that is (340 - 2) / 2 = 169.
    Listbox1->SetColumnWidthActual(0, (Listbox1->width() - 2 * Listbox1->frameWidth()) / 2);
}
