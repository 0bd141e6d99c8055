#pragma once

#include "app/MenuHandler.h"
#include "platform/RuntimeException.h"

#include <QApplication>
#include <QDateTime>

// The program's application object (App). An error that escapes an event handler ends here, not
// in Qt: it goes to UnhandledException, which reports it (GlobalMethods.HandleException); an
// error that arrives while a report is open is logged and the program runs on.
//
// It also answers the application-wide events and commands that need nothing above the
// application core: menu enabling, activation, the add-domain request from outside, the manual
// and the products page. An update installed during the run is started by the update's own
// relaunch (UpdateRelaunch) as the program quits.
// The opening and the quitting that reach the library and the settings are the start-up's.
class SitemarqApplication : public QApplication, public MenuHandler {
    Q_OBJECT
public:
    SitemarqApplication(int &argc, char **argv);
    ~SitemarqApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // "com.velkweb.sitemarq": the application's identifier, its D-Bus name and the stem of its
    // preferences file.
    static QString ApplicationIdentifier();
    // The fixed build moment: 1 August 2012, 11:20:33 local time.
    static QDateTime BuildDate();
    // Asked by the new-version window before it downloads; every version may be downloaded.
    static bool OKToDownloadUpdate(const QString &version);
    // Asks whether to open the web address (message: "^0" stands for the address; empty for the
    // usual question) and opens it in the browser when the user agrees.
    static void ShowInWeb(const QString &address, const QString &message);

    // An Apple event as the platform hands it over. "DOMA"/"ADD-" (letter case ignored) with a
    // name adds that domain through the main window's "domainadded"; answers whether handled.
    static bool HandleAppleEvent(const QString &eventClass, const QString &eventID, const QString &name);

    // Menu handlers of the application that need nothing above the application core.
    static bool HelpVELKDomainLibraryHelp();
    static bool HelpMoreSEOSoftware();
    // Binds the two handlers above to their items for the whole application.
    static void AddMenuHandlers();

    // Enables Window > Bring All To Front at each menu refresh.
    void EnableMenuItems() override;
    // When the application comes to the front: a domain info window that is up is shown again
    // above the others.
    virtual void Activate();

protected:
    // Answers whether the error was reported; False leaves it to the log.
    virtual bool UnhandledException(const RuntimeException &error);

private:
    void reportUnhandled(const RuntimeException &error);
};

// The one application object; nullptr before it exists and in programs without one.
SitemarqApplication *App();
