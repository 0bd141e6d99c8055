#pragma once

#include <QString>
#include <memory>

// The crash report windows as the unhandled-error flow sees them: the report window
// (wndCrashReporter) and the after-crash choice (wndCrashQuit). The crash windows install their
// own; until then the report and the choice go through the Presenter.
class CrashReporterUI {
public:
    // One crash report window, made anew for each report; making it does not show it.
    class Reporter {
    public:
        virtual ~Reporter() = default;
        // The text of the report area (txtCrashReport).
        virtual void setReportText(const QString &text) = 0;
        // Shows the window and returns once it is closed (by Quit, or after sending the report).
        virtual void showModal() = 0;
    };

    // The after-crash window's iChoice.
    enum Choice { KeepOpen = 0, ForceQuit = 1 };

    virtual ~CrashReporterUI() = default;

    virtual std::unique_ptr<Reporter> createReporter() = 0;
    // Makes a new after-crash window, shows it modally and answers the user's Choice.
    virtual int afterCrashChoice() = 0;

    static CrashReporterUI &instance();
    // Installs `ui` (not owned; nullptr restores the one that goes through the Presenter).
    static void setInstance(CrashReporterUI *ui);
};
