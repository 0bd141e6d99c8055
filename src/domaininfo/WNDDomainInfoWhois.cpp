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
                               QStringLiteral("The whois command gave no answer for ^0."));
}

QString kNoWhoisAnswerExpl()
{
    return Localizable::Lookup("WNDDomainInfo", "kNoWhoisAnswerExpl",
                               QStringLiteral("It printed nothing before it ended or its time ran out. Check the "
                                              "network connection and try again later."));
}

} // namespace

void WNDDomainInfo::FWPBDomainInfo_Action()
{
    FWPBDomainInfo->hide();
    PWQuery->show();
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    txtDomain_LostFocus();
    update();
    mQueryInFlight = ++mQueryNumber;
    domaininfo->GetInfo(txtDomain->text());
}

void WNDDomainInfo::domaininfo_Done()
{
    // An answer for a query given up since (another domain loaded, Stop) fills nothing.
    if (mQueryInFlight == 0 || mQueryInFlight != mQueryNumber)
        return;
    mQueryInFlight = 0;
    LSTNameServers->DeleteAllRows();
    if (domaininfo->LastError != 0) {
        ShowQueryIdle();
        Presenter::Tell(kNoWhoisAnswer().replace(QStringLiteral("^0"), domaininfo->MyDomain), kNoWhoisAnswerExpl(),
                        Presenter::Icon::Note, this);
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

    if (!created.isValid() && !expires.isValid()) {
        ShowError();
    } else {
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
