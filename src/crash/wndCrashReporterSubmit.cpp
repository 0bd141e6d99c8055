/*
 * Sends the report and deals with what comes back. btnSubmitReport_Action checks that a service is
 * set, asks about an empty e-mail address, gathers the fields and hands the request to sktReport.
 * The outcome comes in through sktReport_PageReceived or sktReport_Error, and both end the sending
 * state that the action began. Only a confirmed delivery closes the window from here, apart from
 * btnQuit_Action.
 */
#include "crash/wndCrashReporter.h"

#include "app/AppInfo.h"
#include "app/Localizable.h"
#include "app/Presenter.h"
#include "controls/ProgressWheel.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextFieldUndo.h"
#include "crash/CrashReportKeys.h"
#include "crash/CrashReportRequest.h"
#include "prefs/Preferences.h"
#include "sitedata/HTTPSocketQPX.h"

#include <QPushButton>

namespace {

QString text(const char *name, const char *builtIn)
{
    return Localizable::Lookup("wndCrashReporter", name, QString::fromUtf8(builtIn));
}

// Shared by both failure paths, so a refused page and a socket error end with the same advice.
QString reportStaysHere()
{
    return text("kReportStaysHere",
                "The report stays in this window: you can send it again, or copy it from the Crash Report tab.");
}

} // namespace

bool wndCrashReporter::IsSending() const
{
    // The button's enabled flag is the sending state itself; code that disabled the button for
    // another reason would make this answer true.
    return !btnSubmitReport->isEnabled();
}

void wndCrashReporter::setSending(bool sending)
{
    arwBusy->setVisible(sending);
    btnSubmitReport->setEnabled(!sending);
}

void wndCrashReporter::tell(const QString &message, const QString &explanation)
{
    Presenter::Tell(message, explanation, Presenter::Icon::Note, this);
}

void wndCrashReporter::btnSubmitReport_Action()
{
    // Trimmed first, so an address made only of blanks counts as no service.
    const QString service = Preferences::instance().Value(CrashReportKeys::kReportService).trimmed();
    if (service.isEmpty()) {
        tell(text("kNoService", "No report service is configured."),
             text("kNoServiceExpl", "Nothing was sent. The report stays in this window, on the Crash Report tab, "
                                    "so you can copy it."));
        showTab(kReportTab);
        return;
    }

    // An e-mail address of blanks is the user's choice and goes as it is.
    if (txtEMail->text().isEmpty()) {
        Presenter::Message question;
        question.message = text("kNoEMail", "You have not specified an e-mail address. Are you sure you wish to "
                                            "still submit this bug report?");
        question.explanation = text("kNoEMailExpl",
                                    "If we cannot reproduce this error from the details in the crash log, we may "
                                    "need to contact you for more information. Additionally, without specifying an "
                                    "e-mail address, we will not be able to contact you when this bug has been "
                                    "resolved.");
        question.icon = Presenter::Icon::Stop;
        question.actionCaption = text("kYes", "Yes");
        question.cancelCaption = text("kNo", "No");
        question.parent = this;
        // Anything but Yes returns before setSending, so the window is left just as it was.
        if (Presenter::instance().ShowMessage(question) != Presenter::Button::Action)
            return;
    }

    // Comes before Get: a second click cannot start another request, and an outcome reported
    // during the call would not have its setSending(false) overwritten.
    setSending(true);
    CrashReportRequest::Fields fields;
    fields.appName = QStringLiteral("Sitemarq");
    fields.appVersion = AppInfo::ShortVersion();
    fields.sysVersion = CrashReportRequest::SystemVersion();
    fields.name = txtName->text();
    fields.email = txtEMail->text();
    fields.message = txtActivity->Text();
    fields.crashLog = CrashReportRequest::CrashLog(AppInfo::BuildDate(), txtCrashReport->Text());
    sktReport->Get(CrashReportRequest::RequestURL(service, fields));
}

void wndCrashReporter::btnQuit_Action()
{
    close();
}

void wndCrashReporter::sktReport_PageReceived(const QString &, int httpStatus, const InternetHeaders &,
                                              const QByteArray &content)
{
    setSending(false);
    // A page that arrives is not yet a success, so the status and the content are judged together.
    if (CrashReportRequest::IsDelivered(httpStatus, content)) {
        tell(text("kSubmitted", "Report submitted successfully!"),
             text("kSubmittedExpl", "Your bug report has been successfully sent. If you entered your email address "
                                    "we will get back to you if needed."));
        close();
        return;
    }
    // The window stays open here, and the answer's own text, read as UTF-8, goes into the details.
    tell(text("kFailed", "Report failed to be submitted!"),
         CrashReportRequest::FailureDetails(httpStatus, QString::fromUtf8(content)) + QStringLiteral("\n\n")
             + reportStaysHere());
}

void wndCrashReporter::sktReport_Error(int code)
{
    // There is no page to quote in this case, only a number: code 102 gives "Error Code: 102", a
    // blank line and the advice.
    tell(text("kFailed", "Report failed to be submitted!"),
         QStringLiteral("Error Code: ") + QString::number(code) + QStringLiteral("\n\n") + reportStaysHere());
    setSending(false);
}
