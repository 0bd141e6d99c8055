/*
 * Joins the crash windows to the error flow and the About window to its menu item. Each window is
 * made anew for its error, so no text or choice carries over.
 */
#include "crash/CrashWindows.h"

#include "app/MenuRouter.h"
#include "controls/TextAreaUndo.h"
#include "crash/AboutWindow.h"
#include "crash/wndCrashQuit.h"
#include "crash/wndCrashReporter.h"

namespace {

class WindowReporter final : public CrashReporterUI::Reporter {
public:
    void setReportText(const QString &text) override { mWindow.txtCrashReport->SetText(text); }
    void showModal() override { mWindow.ShowModal(); }

private:
    wndCrashReporter mWindow;
};

} // namespace

std::unique_ptr<CrashReporterUI::Reporter> CrashWindows::createReporter()
{
    return std::make_unique<WindowReporter>();
}

int CrashWindows::afterCrashChoice()
{
    wndCrashQuit window;
    window.ShowModal();
    // Any outcome but Force Quit keeps the program open.
    return window.iChoice == wndCrashQuit::kForceQuit ? ForceQuit : KeepOpen;
}

void RegisterCrashWindows()
{
    // Static because setInstance gets its address, which must stay valid after this function
    // returns.
    static CrashWindows windows;
    CrashReporterUI::setInstance(&windows);
    MenuRouter::instance().Application().AddMenuHandler(QStringLiteral("HelpAbout"), [] {
        AboutWindow::instance()->Show(false);
        return true;
    });
}
