/*
 * Fills the domain window from a stored row, or empties it for a new domain. EditDomain and
 * NewDomain both start with ResetAllFields, which also gives up a running whois query. EditDomain
 * then brings the custom field rows in line with the library, reads the row and hands it to
 * ShowFields. The mStored values taken from that row let a later save see whether the name changed
 * and find the keyring item kept under the old name, login and server.
 */
#include "domaininfo/WNDDomainInfo.h"

#include "app/MGlobals.h"
#include "app/Presenter.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextFieldUndo.h"
#include "database/DBGlobals.h"
#include "domaininfo/FWDateButton.h"
#include "domaininfo/FWListbox.h"
#include "domaininfo/KeyChainManager.h"
#include "lists/cScroller.h"
#include "platform/RuntimeException.h"
#include "app/SystemLog.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
const QString kCustomFieldPrefix = QStringLiteral("ckcustomfield");
// A selection length beyond the text: QLineEdit cuts it at the end, so a 12-character name is
// selected whole.
constexpr int kSelectAll = 10000;
} // namespace

void WNDDomainInfo::EditDomain(qint64 id, Updater *updater)
{
    try {
        ResetAllFields(false);
        // The reset has already emptied the window here, so with no domain chosen it stays blank
        // and OK is off.
        if (id == kNoDomain) {
            FWPBOK->SetEnabled(false);
            return;
        }
        DomainID = id;
        myUpdater = updater;

        bool found = false;
        // Custom fields that could not be read before are read now; without them the domain is not
        // shown (the library has said why), so nothing is saved beside fields left out.
        if (DBGlobals::MyDB && DBGlobals::MyDB->LoadCustomFieldsIfUnknown()) {
            // Must come before the column tags are gathered, because the rows of the list decide
            // which custom columns are read and in what order.
            SyncCustomFieldNames();
            QStringList customColumns;
            for (int row = 0; row < LSTCustomfields->ListCount(); ++row)
                customColumns << LSTCustomfields->CellTag(row, 0).toString();
            RecordSetRef row = DBGlobals::MyDB->SQLSelect(
                QStringLiteral("SELECT * FROM Domains WHERE domainId=? LIMIT 1"), {DomainID});
            if (row && !row->AtEnd()) {
                found = true;
                const DomainInfoRecord::Fields fields = DomainInfoRecord::ReadRow(*row, customColumns);
                // Kept apart from the fields, which the user may edit: the save compares against
                // these to decide whether the name needs checking and whether a keyring item has
                // to move.
                mStoredName = fields.domainName;
                mStoredServer = fields.ftpServer;
                mStoredLogin = fields.ftpLogin;
                // Remembered so that a failed keyring store after the save can tell the user that
                // the password was removed, not merely not stored.
                mLibraryHeldPassword = !fields.storedPassword.isEmpty();
                ShowFields(fields);
            }
        }
        // A row that is gone (or could not be read) cannot be saved over.
        FWPBOK->SetEnabled(found);
        DoRefresh(false);
        // A name without a scheme gets the focus with its text selected, so typing replaces it.
        if (!DomainInfoRecord::BeginsWithScheme(txtDomain->text())) {
            txtDomain->setFocus();
            txtDomain->setSelection(0, kSelectAll);
        }
    } catch (const RuntimeException &error) {
        SystemLog::Write(QStringLiteral("WNDDomainInfo.EditDomain: ") + error.Message);
        Presenter::Tell(QStringLiteral("This domain's details are not the correct format."),
                        QStringLiteral("Please delete it and re-add it."), Presenter::Icon::Note, this);
        TakeFocus(txtDomain);
    }
}

void WNDDomainInfo::NewDomain(Updater *updater)
{
    ResetAllFields(false);
    // Any negative id means not yet stored: the save then inserts a row first and reports the
    // domain as added.
    DomainID = -1;
    myUpdater = updater;
    // Set here because ResetAllFields has no case for check boxes, so the tick of the domain shown
    // before would remain.
    chkCheckDomain->setChecked(false);
    FWPBOK->SetEnabled(true);
    DoRefresh(false);
    TakeFocus(txtDomain);
}

void WNDDomainInfo::ShowFields(const DomainInfoRecord::Fields &fields)
{
    txtDomain->setText(fields.domainName);
    txtRegistrar->setText(fields.registrar);
    txtRegistrarURL->setText(fields.registrarUrl);
    CBOwner->setText(fields.owner);
    // An invalid date is not passed on, so the button keeps the empty date the reset gave it.
    if (fields.expiring.isValid())
        FWPBExpiresDate->SetDateValue(fields.expiring);
    if (fields.created.isValid())
        FWPBCreationDate->SetDateValue(fields.created);
    txtFTPServer->setText(fields.ftpServer);
    txtFTPLogin->setText(fields.ftpLogin);
    txtFTPPassword->setText(LoadPassword(fields));
    txtHost->setText(fields.hostingCompany);
    txtHostURL->setText(fields.hostingCompanyURL);
    chkCheckDomain->setChecked(fields.checkDomain);
    txtNotes->SetText(fields.notes);
    txtBlogURL->setText(fields.blogUrl);
    LSTNameServers->AddArray(fields.nameServers, false);
    // Long values show from their start, not scrolled to the end where setText leaves the cursor.
    for (QWidget *control : Controls()) {
        if (auto *line = qobject_cast<QLineEdit *>(control))
            line->setCursorPosition(0);
    }
    // Values are matched by position, not by column name: row 2 takes customFields.at(2). This
    // holds as long as the list keeps the order in which EditDomain gathered the tags. The size
    // check ends the loop early if there are fewer values than rows.
    for (int row = 0; row < LSTCustomfields->ListCount() && row < fields.customFields.size(); ++row)
        LSTCustomfields->SetCell(row, 1, fields.customFields.at(row).value);
}

QString WNDDomainInfo::LoadPassword(const DomainInfoRecord::Fields &fields)
{
    QString error;
    const QString password =
        KeyChainManager::GetPasswordOfDomain(fields.domainName, fields.ftpServer, fields.ftpLogin, &error);
    // An unreachable or locked keyring leaves the field empty; the rest of the domain loads.
    if (!error.isEmpty())
        SystemLog::Write(QStringLiteral("WNDDomainInfo: the keyring could not be read: ") + error);
    // The keyring wins over a password still held in the library, which is used only when the
    // keyring gave nothing, whether through an error or for lack of an item.
    return password.isEmpty() ? fields.storedPassword : password;
}

void WNDDomainInfo::ResetAllFields(bool keepDates)
{
    // Comes first, so that a whois answer for the previous domain cannot land in the fields being
    // emptied.
    StopQuery();
    mStoredName.clear();
    mStoredServer.clear();
    mStoredLogin.clear();
    mLibraryHeldPassword = false;
    for (QWidget *control : Controls()) {
        if (auto *line = qobject_cast<QLineEdit *>(control))
            line->clear();
        else if (auto *area = qobject_cast<TextAreaUndo *>(control))
            area->SetText(QString());
        else if (control == LSTCustomfields) {
            // Only the value column is emptied. The names and the column tags in column 0 stay,
            // since loading and saving find the custom columns through them.
            for (int row = 0; row < LSTCustomfields->ListCount(); ++row)
                LSTCustomfields->SetCell(row, 1, QString());
        } else if (auto *list = qobject_cast<FWListbox *>(control))
            list->DeleteAllRows();
        else if (auto *date = qobject_cast<FWDateButton *>(control)) {
            if (!keepDates)
                date->SetDateValue(QDateTime());
        }
    }
}

void WNDDomainInfo::AddCustomFieldNames()
{
    // The two lists run in parallel, a column name and its header at the same index; the shorter
    // one bounds the loop.
    for (int i = 0; i < MGlobals::DBNames.size() && i < MGlobals::ColumnHeaders.size(); ++i) {
        const QString &column = MGlobals::DBNames.at(i);
        if (!column.startsWith(kCustomFieldPrefix, Qt::CaseInsensitive))
            continue;
        LSTCustomfields->AddRow(MGlobals::ColumnHeaders.at(i));
        // The tag carries the database column behind the visible header, so a header can be
        // reworded without losing the link to its column.
        LSTCustomfields->SetCellTag(LSTCustomfields->LastIndex(), 0, column);
    }
    LSTCustomfields->SetColumnType(1, MegaListbox::TypeEditable);
    cScroller2->ListRowsChanged();
}

void WNDDomainInfo::SyncCustomFieldNames()
{
    // Both lists hold column and header in turn, so a renamed header, a new field or a changed
    // order each makes them differ. The filter below must stay the same as in AddCustomFieldNames,
    // or they would never match and the rows would be rebuilt on every load.
    QStringList shown;
    for (int row = 0; row < LSTCustomfields->ListCount(); ++row)
        shown << LSTCustomfields->CellTag(row, 0).toString() << LSTCustomfields->Cell(row, 0);
    QStringList library;
    for (int i = 0; i < MGlobals::DBNames.size() && i < MGlobals::ColumnHeaders.size(); ++i)
        if (MGlobals::DBNames.at(i).startsWith(kCustomFieldPrefix, Qt::CaseInsensitive))
            library << MGlobals::DBNames.at(i) << MGlobals::ColumnHeaders.at(i);
    if (shown == library)
        return;
    // Rebuilding drops the values in column 1, so this has to run before ShowFields fills them in.
    LSTCustomfields->DeleteAllRows();
    AddCustomFieldNames();
}
