/*
 * Keeps the program's one main window and passes the messages sent to it on to their handlers. The
 * first call of instance() builds the window, and its constructor records it both in a pointer
 * local to this code and in MainWindowAccess; the destructor takes both records back. A message
 * that arrives while the library is held is put off whole and sent again later.
 */
#include "mainwindow/WNDMain.h"

#include "app/MenuBar.h"
#include "app/MenuRouter.h"
#include "app/Presenter.h"
#include "mainwindow/DetailsScreenshots.h"
#include "database/DBGlobals.h"
#include "mainwindow/DomainMessages.h"
#include "mainwindow/MainWindowTexts.h"

#include <QImage>
#include <QPainter>
#include <QShowEvent>

namespace {
WNDMain *gMainWindow = nullptr;
} // namespace

void MainWindowCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be hidden and shown many times, but Open is emitted at the first showing only.
    if (!mOpened) {
        mOpened = true;
        emit Open();
    }
}

void MainWindowCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    emit Paint(g);
}

WNDMain *WNDMain::instance()
{
    // The result of `new` needs no storing, because the constructor sets gMainWindow itself.
    if (!gMainWindow)
        new WNDMain;
    return gMainWindow;
}

WNDMain *WNDMain::existing()
{
    return gMainWindow;
}

WNDMain::WNDMain(QWidget *parent) : AsyncDragWindow(parent)
{
    // Set before anything is built, so that a call of instance() during the building finds this
    // window and does not create a second one.
    gMainWindow = this;
    mScreenshots = std::make_unique<DetailsScreenshots>();
    // The library is looked up at each call of the function, not captured now, so one opened or
    // replaced later is the one found.
    mWaitingWrites = new WaitingWrites([] { return static_cast<cDB *>(DBGlobals::MyDB.get()); }, this);
    Layout();
    CreateControls();
    AddMenuHandlers(this);
    MainWindowAccess::setInstance(this);
}

void WNDMain::setVisible(bool visible)
{
    // Lives until the end of the method, so it covers the whole showing.
    Presenter::Hold hold;
    AsyncDragWindow::setVisible(visible);
}

WNDMain::~WNDMain()
{
    // Each record is cleared only if it still points to this window, so a newer window's record is
    // left alone.
    if (MainWindowAccess::instance() == this)
        MainWindowAccess::setInstance(nullptr);
    if (gMainWindow == this)
        gMainWindow = nullptr;
}

QObject *WNDMain::Member(const QString &name) const
{
    return findChild<QObject *>(name);
}

// ---- The Updater and what the other windows ask ----------------------------------------------

void WNDMain::SendMessage(const QVariant &message, const QVariant &value, const QVariant &object)
{
    // This comes before any handler has run, so a message put off leaves nothing half done. The
    // arguments are captured by copy because the caller's references may be gone by then, and the
    // repeated call asks again whether the library is free.
    if (WaitForLibrary([this, message, value, object] { SendMessage(message, value, object); },
                       DomainMessages::Parse(message) == DomainMessages::Kind::DomainThumbnail
                           ? MainWindowTexts::kWaitingThumbnail()
                           : MainWindowTexts::kWaitingWindowChange()))
        return;
    using DomainMessages::Kind;
    // The arguments change their meaning with the kind: a changed domain has its id in `value` and
    // itself in `object`, while a thumbnail has the picture in `value` and the id in `object`.
    switch (DomainMessages::Parse(message)) {
    case Kind::DomainChanged:
        DomainChanged(value.toLongLong(), DomainMessages::DisplayObject(object));
        break;
    case Kind::DomainAdded: {
        // The value is not read: the domain is the object.
        const cDisplayObjectRef domain = DomainMessages::DisplayObject(object);
        // An addition that carries no domain object is dropped.
        if (!domain)
            break;
        switch (DomainMessages::AdditionOf(*domain)) {
        case DomainMessages::Addition::EnterNew:
            EnterNewDomain();
            break;
        case DomainMessages::Addition::Stored:
            NewDomainStored(domain);
            break;
        case DomainMessages::Addition::Named:
            DomainAdded(domain);
            break;
        }
        break;
    }
    case Kind::DomainThumbnail:
        DomainThumbnail(value.value<QImage>(), object.toLongLong());
        break;
    case Kind::CloseDomainThumbnail:
        CloseDomainThumbnail();
        break;
    case Kind::Ignored:
        break;
    }
}

int WNDMain::LibraryListIndex()
{
    return LSTLibrary()->ListIndex();
}

void WNDMain::SetLibraryListIndex(int row)
{
    LSTLibrary()->SetListIndex(row);
}
