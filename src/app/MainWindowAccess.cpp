/*
 * Supplies do-nothing defaults for the requests made to the main window and keeps the one
 * installed instance in a plain pointer that it never deletes. AddNamedDomain is the exception, as
 * it turns a name into a SendMessage call.
 */
#include "app/MainWindowAccess.h"

#include "app/cDisplayObject.h"

namespace {
MainWindowAccess *gMainWindow = nullptr;
}

void MainWindowAccess::SendMessage(const QVariant &, const QVariant &, const QVariant &) {}

void MainWindowAccess::AddNamedDomain(const QString &name)
{
    auto domain = std::make_shared<cDisplayObject>();
    domain->AddProperty(QStringLiteral("domainName"), name);
    // SendMessage is virtual, so an override receives the new domain here, with an empty value
    // argument; the default drops it.
    SendMessage(QStringLiteral("domainadded"), QString(), QVariant::fromValue(domain));
}

QString MainWindowAccess::GetColumnHeaders()
{
    return {};
}

void MainWindowAccess::UpdateListHeaders(bool) {}

int MainWindowAccess::LibraryListIndex()
{
    return -1;
}

void MainWindowAccess::SetLibraryListIndex(int) {}
void MainWindowAccess::UpdateListing() {}
void MainWindowAccess::UpdateSEODetails(bool, bool, bool) {}
void MainWindowAccess::RemoveIDFromQueue(qint64) {}

MainWindowAccess *MainWindowAccess::instance()
{
    return gMainWindow;
}

void MainWindowAccess::setInstance(MainWindowAccess *window)
{
    gMainWindow = window;
}
