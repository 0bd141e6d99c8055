/*
 * Supplies the crash report windows: the installed CrashReporterUI if there is one, otherwise a
 * built-in one that shows plain messages through the Presenter. The installed pointer is shared by
 * the whole program.
 */
#include "app/CrashReporterUI.h"

#include "app/Localizable.h"
#include "app/Presenter.h"

namespace {

QString text(const char *name, const char *builtIn)
{
    return Localizable::Lookup("CrashReporterUI", name, QString::fromUtf8(builtIn));
}

// Shows the report as a plain message. Keep Open is the default answer, so a program without
// windows (whose Presenter takes the default) keeps running.
class PresenterCrashReporterUI final : public CrashReporterUI {
    class PresenterReporter final : public Reporter {
    public:
        // Only stores the text; showModal() passes it on, so it must be set first.
        void setReportText(const QString &report) override { mReport = report; }
        void showModal() override
        {
            Presenter::Tell(text("kUnexpectedError", "Sitemarq has encountered an unexpected error."), mReport,
                            Presenter::Icon::Stop);
        }

    private:
        QString mReport;
    };

public:
    std::unique_ptr<Reporter> createReporter() override { return std::make_unique<PresenterReporter>(); }

    int afterCrashChoice() override
    {
        Presenter::Message m;
        m.message = text("kKeepOpenOrQuit", "Do you want to keep Sitemarq open?");
        m.explanation = text("kKeepOpenOrQuitExpl",
                             "Sitemarq may not work as expected after this error. Force Quit ends it at once "
                             "without saving.");
        m.icon = Presenter::Icon::Caution;
        m.actionCaption = text("kKeepOpen", "Keep Open");
        m.cancelCaption = text("kForceQuit", "Force Quit");
        // Only the Cancel button, captioned "Force Quit", ends the program; every other answer
        // keeps it open.
        return Presenter::instance().ShowMessage(m) == Presenter::Button::Cancel ? ForceQuit : KeepOpen;
    }
};

PresenterCrashReporterUI gPresenterUI;
// Whoever installs a window set must reset this to nullptr before destroying it, or instance()
// would return a dangling reference.
CrashReporterUI *gInstalled = nullptr;

} // namespace

CrashReporterUI &CrashReporterUI::instance()
{
    // The cast gives both branches the base type.
    return gInstalled ? *gInstalled : static_cast<CrashReporterUI &>(gPresenterUI);
}

void CrashReporterUI::setInstance(CrashReporterUI *ui)
{
    gInstalled = ui;
}
