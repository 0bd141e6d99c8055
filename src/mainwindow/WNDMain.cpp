#include "mainwindow/WNDMain.h"

#include "app/MenuBar.h"
#include "app/MenuRouter.h"

#include <QPainter>
#include <QShowEvent>

namespace {
WNDMain *gMainWindow = nullptr;
} // namespace

void MainWindowCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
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
    gMainWindow = this;
    Layout();
    CreateControls();
    AddMenuHandlers(this);
    MainWindowAccess::setInstance(this);
}

WNDMain::~WNDMain()
{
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
    // The messages are handled by the main window's commands.
    Q_UNUSED(message)
    Q_UNUSED(value)
    Q_UNUSED(object)
}

int WNDMain::LibraryListIndex()
{
    return LSTLibrary()->ListIndex();
}

void WNDMain::SetLibraryListIndex(int row)
{
    LSTLibrary()->SetListIndex(row);
}
