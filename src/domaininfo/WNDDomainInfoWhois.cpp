/*
 * Looks up a domain with whois and fills the window from the answer. FWPBDomainInfo_Action swaps
 * the button for the wheel, numbers the query and starts it; domaininfo_Done takes the answer, or
 * shows a message chosen by how the command ended. StopQuery abandons a query by moving the number
 * on, so an answer that still arrives is ignored. Each of these ends or begins the same busy
 * state, which ShowQueryIdle undoes.
 */
#include "domaininfo/WNDDomainInfo.h"

#include "app/Localizable.h"
#include "app/Presenter.h"
#include "controls/TextFieldUndo.h"
#include "domaininfo/FWDateButton.h"
#include "domaininfo/FWListbox.h"
#include "domaininfo/PanelProgressWheel.h"
#include "whois/DomainQuery.h"

#include <QStackedWidget>

namespace {

QString kNoWhoisAnswer()
{
    return Localizable::Lookup("WNDDomainInfo", "kNoWhoisAnswer",
                               QStringLiteral("The whois command printed nothing for ^0."));
}

QString kNoWhoisAnswerExpl()
{
    return Localizable::Lookup("WNDDomainInfo", "kNoWhoisAnswerExpl",
                               QStringLiteral("The registry may not give out data for this domain. Try again later."));
}

// ^0 and ^1 are filled by position, here the domain and then the seconds, so a translation may
// reorder the markers but must keep both.
QString kWhoisTimedOut()
{
    return Localizable::Lookup("WNDDomainInfo", "kWhoisTimedOut",
                               QStringLiteral("The whois command gave no answer for ^0 within ^1 seconds."));
}

QString kWhoisTimedOutExpl()
{
    return Localizable::Lookup("WNDDomainInfo", "kWhoisTimedOutExpl",
                               QStringLiteral("Registries can be slow to answer. Try again later."));
}

QString kWhoisFailed()
{
    return Localizable::Lookup("WNDDomainInfo", "kWhoisFailed", QStringLiteral("The whois command failed for ^0."));
}

// Here ^0 is the reason the command gave, not the domain as in the heading above it.
QString kWhoisFailedExpl()
{
    return Localizable::Lookup("WNDDomainInfo", "kWhoisFailedExpl",
                               QStringLiteral("Reason: ^0. Check that whois is installed and the network can be "
                                              "reached, then try again."));
}

QString kWhoisNotADomainName()
{
    return Localizable::Lookup("WNDDomainInfo", "kWhoisNotADomainName",
                               QStringLiteral("\"^0\" is not a domain name the whois command can look up."));
}

QString kWhoisNotADomainNameExpl()
{
    return Localizable::Lookup("WNDDomainInfo", "kWhoisNotADomainNameExpl",
                               QStringLiteral("A domain name is letters, digits and hyphens between points, such as "
                                              "example.com."));
}

// The message for a look-up that gave nothing to read, by how the command ended.
Presenter::Message NoAnswerMessage(const DomainQuery &query)
{
    Presenter::Message message;
    switch (query.LastFailure) {
    case DomainQuery::Failure::TimedOut:
        message.message = Localizable::Filled(
            kWhoisTimedOut(), {query.MyDomain, QString::number(DomainQuery::TimeoutSeconds(query.TimeoutMs))});
        message.explanation = kWhoisTimedOutExpl();
        break;
    case DomainQuery::Failure::CommandFailed:
        message.message = Localizable::Filled(kWhoisFailed(), {query.MyDomain});
        message.explanation = Localizable::Filled(kWhoisFailedExpl(), {query.FailureReason});
        break;
    case DomainQuery::Failure::NotADomainName:
        message.message = Localizable::Filled(kWhoisNotADomainName(), {query.MyDomain});
        message.explanation = kWhoisNotADomainNameExpl();
        break;
    // Reached when the query reports an error without naming a kind of failure.
    case DomainQuery::Failure::None:
        message.message = Localizable::Filled(kNoWhoisAnswer(), {query.MyDomain});
        message.explanation = kNoWhoisAnswerExpl();
        break;
    }
    return message;
}

} // namespace

void WNDDomainInfo::FWPBDomainInfo_Action()
{
    FWPBDomainInfo->hide();
    PWQuery->show();
    // Dropping the focus ends the edit in progress, and the explicit call then tidies the name, so
    // GetInfo is given the tidied text.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    txtDomain_LostFocus();
    update();
    // Set before GetInfo, so an answer that came during the call would already be recognised. With
    // mQueryNumber at 4, both become 5; a StopQuery then makes them 6 and 0, and a late answer for
    // query 5 is dropped.
    mQueryInFlight = ++mQueryNumber;
    domaininfo->GetInfo(txtDomain->text());
}

void WNDDomainInfo::domaininfo_Done()
{
    // An answer for a query given up since (another domain loaded, Stop) fills nothing.
    if (mQueryInFlight == 0 || mQueryInFlight != mQueryNumber)
        return;
    // Cleared before any message is shown, so a second Done arriving while the message is up
    // returns at the check above.
    mQueryInFlight = 0;
    LSTNameServers->DeleteAllRows();
    // A name that cannot be looked up is tested separately, so it gets its message even if
    // LastError is 0.
    if (domaininfo->LastError != 0 || domaininfo->LastFailure == DomainQuery::Failure::NotADomainName) {
        ShowQueryIdle();
        const Presenter::Message message = NoAnswerMessage(*domaininfo);
        Presenter::Tell(message.message, message.explanation, Presenter::Icon::Note, this);
        TakeFocus(txtDomain);
        return;
    }
    // Read before any message, which lets other events run while it shows.
    const QDate created = domaininfo->CreationDate;
    const QDate expires = domaininfo->ExpiredDate;
    const QString registrar = domaininfo->Registrar;
    const QStringList servers = domaininfo->nameServers;
    const QString referral = domaininfo->ReferralUrl;
    const QString owner = domaininfo->Owner;
    ShowQueryIdle();

    // One valid date is enough to count as an answer. With neither, the user is told that details
    // are missing, yet whatever else was found is still filled in below.
    if (!created.isValid() && !expires.isValid()) {
        ShowError();
    } else {
        // Dates and texts the answer lacks leave the present contents alone, so details typed by
        // hand survive a partial answer. The name servers differ: they were emptied at the start.
        if (created.isValid())
            FWPBCreationDate->SetDateValue(created.startOfDay());
        if (expires.isValid())
            FWPBExpiresDate->SetDateValue(expires.startOfDay());
    }
    if (!registrar.isEmpty())
        txtRegistrar->setText(registrar);
    if (!servers.isEmpty()) {
        LSTNameServers->DeleteAllRows();
        for (const QString &server : servers)
            LSTNameServers->AddRow(server);
    }
    if (!referral.isEmpty())
        txtRegistrarURL->setText(referral);
    if (!owner.isEmpty())
        CBOwner->setText(owner);
}

void WNDDomainInfo::PWQuery_Open()
{
    // The wheel lies on the info page already, so it shows with that page only.
}

void WNDDomainInfo::StopQuery()
{
    // The number and the mark change before Stop is called, so a Done raised while stopping finds
    // no query in flight. This also runs when nothing is being looked up, and then merely restores
    // the button.
    ++mQueryNumber;
    mQueryInFlight = 0;
    if (domaininfo && domaininfo->IsRunning())
        domaininfo->Stop();
    ShowQueryIdle();
}

void WNDDomainInfo::ShowQueryIdle()
{
    PWQuery->hide();
    FWPBDomainInfo->show();
}
