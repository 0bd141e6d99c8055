#include "domaininfo/WNDDomainInfo.h"

#include "app/DomainNameRule.h"
#include "app/Localizable.h"
#include "app/Presenter.h"
#include "app/SystemLog.h"
#include "app/Updater.h"
#include "app/mLocalization.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextFieldUndo.h"
#include "database/DBGlobals.h"
#include "domaininfo/FWDateButton.h"
#include "domaininfo/FWListbox.h"
#include "domaininfo/FWPushbutton.h"
#include "domaininfo/KeyChainManager.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

QString kPasswordRemoved()
{
    return Localizable::Lookup("WNDDomainInfo", "kPasswordRemoved",
                               QStringLiteral("The FTP password was removed and is not remembered."));
}

QString kPasswordRemovedExpl()
{
    return Localizable::Lookup(
        "WNDDomainInfo", "kPasswordRemovedExpl",
        QStringLiteral("The domain's other details were saved. Passwords are kept only in the keyring, never in the "
                       "library, and the keyring could not take this one, so type it again once the keyring can be "
                       "reached. The keyring said: ^0"));
}

QString kPasswordNotStored()
{
    return Localizable::Lookup("WNDDomainInfo", "kPasswordNotStored", QStringLiteral("The FTP password was not stored."));
}

QString kPasswordNotStoredExpl()
{
    return Localizable::Lookup(
        "WNDDomainInfo", "kPasswordNotStoredExpl",
        QStringLiteral("The domain's other details were saved. The keyring could not be used for the password, so "
                       "type it again once the keyring can be reached. The keyring said: ^0"));
}

QString kNameRefused()
{
    return Localizable::Lookup("WNDDomainInfo", "kNameRefused", QStringLiteral("This domain name cannot be used."));
}

} // namespace

void WNDDomainInfo::txtDomain_LostFocus()
{
    if (txtDomain->text().isEmpty())
        return;
    const QString tidied = DomainInfoRecord::TidyDomainName(txtDomain->text());
    if (tidied != txtDomain->text())
        txtDomain->setText(tidied);
}

DomainInfoRecord::Fields WNDDomainInfo::FieldsShown() const
{
    DomainInfoRecord::Fields fields;
    fields.domainName = txtDomain->text();
    fields.registrar = txtRegistrar->text();
    fields.registrarUrl = txtRegistrarURL->text();
    fields.owner = CBOwner->text();
    fields.expiring = FWPBExpiresDate->DateValue();
    fields.created = FWPBCreationDate->DateValue();
    fields.ftpServer = txtFTPServer->text();
    fields.ftpLogin = txtFTPLogin->text();
    fields.hostingCompany = txtHost->text();
    fields.hostingCompanyURL = txtHostURL->text();
    fields.checkDomain = chkCheckDomain->isChecked();
    fields.notes = txtNotes->Text();
    fields.blogUrl = txtBlogURL->text();
    const int servers = LSTNameServers->ListCount();
    for (int row = 0; row < servers; ++row)
        fields.nameServers << LSTNameServers->Cell(row, 0);
    for (int row = 0; row < LSTCustomfields->ListCount(); ++row)
        fields.customFields.append({LSTCustomfields->CellTag(row, 0).toString(), LSTCustomfields->Cell(row, 1)});
    return fields;
}

void WNDDomainInfo::FWPBOK_Action()
{
    // The field being edited lets go first, so its tidying is done before anything is read. It
    // takes the keyboard back should the library fail to store the domain.
    QWidget *editing = Controls().contains(focusWidget()) ? focusWidget() : txtDomain;
    editing->clearFocus();
    txtDomain_LostFocus();
    DomainInfoRecord::Fields fields = FieldsShown();

    if (fields.domainName.isEmpty()) {
        Presenter::instance().Beep();
        Presenter::Tell(mLocalization::kEnterDomain(), {}, Presenter::Icon::Note, this);
        TakeFocus(txtDomain);
        return;
    }
    // A name already in the library is left as it is; a new or changed one must pass the rule.
    if (DomainID < 0 || fields.domainName != mStoredName) {
        const DomainNameRule::Verdict verdict = DomainNameRule::Check(fields.domainName);
        if (!verdict.Accepted()) {
            Presenter::instance().Beep();
            Presenter::Tell(kNameRefused(), verdict.reason, Presenter::Icon::Caution, this);
            TakeFocus(txtDomain);
            return;
        }
        fields.domainName = verdict.name;
    }

    // A domain not yet stored is reported as added, so the main window shows it.
    const bool added = DomainID < 0;
    qint64 reportedId = 0;
    QStringList writtenColumns;
    // The library keeps no password after a save, whatever the keyring does; the user is told below.
    if (!WriteDomain(fields, reportedId, writtenColumns)) {
        // The library has shown its message; the edits stay for another try, and the keyring
        // keeps the password of the domain as the library still holds it.
        TakeFocus(editing);
        return;
    }

    QString keyringError;
    // A password kept under the domain's own name goes along to the domain's new name, login or
    // server; an empty field changes no password, so the kept one goes along then too.
    const bool leavesDomainItem = !added && mStoredServer.isEmpty()
                                  && (fields.domainName != mStoredName || fields.ftpLogin != mStoredLogin
                                      || !fields.ftpServer.isEmpty());
    QString password = txtFTPPassword->text();
    if (leavesDomainItem && password.isEmpty())
        password = KeyChainManager::GetPasswordOfDomain(mStoredName, QString(), mStoredLogin, &keyringError);
    const bool passwordKept = keyringError.isEmpty()
                              && KeyChainManager::StorePasswordOfDomain(fields.domainName, fields.ftpServer,
                                                                        fields.ftpLogin, password, &keyringError);
    if (passwordKept && leavesDomainItem && !password.isEmpty()) {
        QString removeError;
        if (!KeyChainManager::RemovePasswordOfDomain(mStoredName, QString(), mStoredLogin, &removeError))
            SystemLog::Write(QStringLiteral("WNDDomainInfo: the old keyring item was left: ") + removeError);
    }
    if (!passwordKept) {
        // "Removed" only when the save took an older library's password out of its file; otherwise
        // nothing was lost, the password just did not reach the keyring.
        if (mLibraryHeldPassword)
            Presenter::Tell(kPasswordRemoved(), Localizable::Filled(kPasswordRemovedExpl(), {keyringError}),
                            Presenter::Icon::Caution, this);
        else
            Presenter::Tell(kPasswordNotStored(), Localizable::Filled(kPasswordNotStoredExpl(), {keyringError}),
                            Presenter::Icon::Caution, this);
    }

    const cDisplayObjectRef object = DomainInfoRecord::MakeDisplayObject(fields, reportedId, writtenColumns);
    if (myUpdater)
        myUpdater->SendMessage(added ? QStringLiteral("domainadded") : QStringLiteral("domainchanged"), reportedId,
                               QVariant::fromValue(object));
    close();
}

bool WNDDomainInfo::WriteDomain(const DomainInfoRecord::Fields &fields, qint64 &reportedId,
                                QStringList &writtenColumns)
{
    if (!DBGlobals::MyDB)
        return false;
    DomainLibrary &db = *DBGlobals::MyDB;
    auto lock = db.Lock();
    qint64 id = DomainID;
    if (id < 0) {
        // A domain not yet stored gets its row first, then takes the same road as any other.
        DatabaseRecord record;
        record.Column(QStringLiteral("domainName"), fields.domainName);
        db.InsertRecord(QStringLiteral("domains"), record);
        if (db.LastErrorCode != 0) {
            db.RollBackDB();
            return false;
        }
        id = db.LastRowID();
    }
    // A custom field whose column cannot be looked up fails the save as a failed change would:
    // the rest is never stored without it. The first look that fails is the last one made.
    bool columnsRead = true;
    const DomainInfoRecord::Statement update = DomainInfoRecord::BuildUpdate(fields, id, [&](const QString &column) {
        bool has = false;
        columnsRead = columnsRead && db.SchemeHasField(column, has);
        return has;
    });
    if (columnsRead)
        db.SQLExecute(update.sql, update.values);
    if (!columnsRead || db.LastErrorCode != 0) {
        db.RollBackDB();
        return false;
    }
    // A commit the library could not make has been rolled back and told: the window keeps the
    // edits, and a new domain stays new.
    if (!db.CommitDB())
        return false;
    DomainID = id;
    reportedId = id;
    for (const DomainInfoRecord::CustomValue &custom : fields.customFields) {
        if (!update.skipped.contains(custom.column))
            writtenColumns << custom.column;
    }
    return true;
}

bool WNDDomainInfo::Event_KeyDown(int key)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FWPBOK->isEnabled()) {
        QPointer<WNDDomainInfo> self(this);
        FWPBOK->PressToClose();
        // A refused or failed Apply keeps the window open, and the next Return must apply again.
        if (self && self->isVisible())
            FWPBOK->EndPressToClose();
    }
    return false;
}

void WNDDomainInfo::ApplyFromKeyboard()
{
    Event_KeyDown(Qt::Key_Return);
}

void WNDDomainInfo::keyPressEvent(QKeyEvent *event)
{
    // A key passed on by a text field has been its Action already, which applies.
    if (!qobject_cast<TextFieldUndo *>(focusWidget()))
        Event_KeyDown(event->key());
    WNDOSXFloatingWindow::keyPressEvent(event);
}

void WNDDomainInfo::txtFTPPassword_GotFocus()
{
    if (!txtFTPPassword->text().isEmpty())
        return;
    txtFTPPassword->setText(KeyChainManager::GetPasswordOfDomain(txtDomain->text(), txtFTPServer->text(),
                                                                 txtFTPLogin->text()));
}

void WNDDomainInfo::ShowError()
{
    Presenter::Tell(
        QGuiApplication::applicationDisplayName() + QStringLiteral(" was not able to retrieve all domain information"),
        QStringLiteral(
            "Some domain registrars do not provide all the information for domain names or some domain owners "
            "choose to make their details private so you will have to enter some of the details manually."),
        Presenter::Icon::Note, this);
    TakeFocus(txtDomain);
}
