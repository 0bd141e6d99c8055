/*
 * Turns an unhandled error into a log entry and a modal report, then follows the user's choice to
 * go on or quit. HandleException holds appCrashed through CrashedFlag for the whole flow, so an
 * error raised meanwhile is turned away.
 */
#include "app/GlobalMethods.h"

#include "app/CrashReporterUI.h"
#include "app/SystemLog.h"
#include "platform/Basic.h"

#include <unistd.h>

namespace GlobalMethods {

namespace {

// Clears appCrashed however the report ends, so that an error raised by the crash windows
// themselves does not silence every later report.
class CrashedFlag {
public:
    CrashedFlag() { appCrashed = true; }
    ~CrashedFlag() { appCrashed = false; }
    // A copy would clear appCrashed when destroyed, while the report is still open.
    CrashedFlag(const CrashedFlag &) = delete;
    CrashedFlag &operator=(const CrashedFlag &) = delete;
};

} // namespace

QString CrashReport(const RuntimeException &error)
{
    const QString &eol = Basic::EndOfLine;
    QString report = QStringLiteral("Error Type: ") + error.className();
    report += eol + error.stackTrace() + eol + QStringLiteral("-") + eol + error.callStack().join(eol);
    if (!error.Message.isEmpty())
        report += eol + eol + error.Message;
    report += eol + eol + QStringLiteral("Error Number: ") + QString::number(error.ErrorNumber);
    return report;
}

bool HandleException(const RuntimeException &error)
{
    if (appCrashed)
        return false;
    CrashedFlag flag;
    const QString report = CrashReport(error);
    // Logged before any window is made, so the report survives if the windows fail.
    SystemLog::Write(QStringLiteral("Unhandled error: ") + report);

    CrashReporterUI &ui = CrashReporterUI::instance();
    {
        // The inner block destroys the report window before the choice is asked for.
        const std::unique_ptr<CrashReporterUI::Reporter> reporter = ui.createReporter();
        reporter->setReportText(report);
        reporter->showModal();
    }
    if (ui.afterCrashChoice() == CrashReporterUI::ForceQuit)
        ForceQuit();
    return true;
}

// _exit also skips static destructors and atexit handlers, so nothing may rely on them.
void ForceQuit()
{
    ::_exit(kForceQuitExitCode);
}

} // namespace GlobalMethods
