/*
 * Events pass through notify, which turns whatever an event handler throws into a RuntimeException
 * for reportUnhandled. From there an error moves to the main thread if it arose elsewhere, then to
 * the crash report, and to the log when the report declines it. The constructor publishes the
 * object through App() and as the menu router's application handler, and the destructor withdraws
 * both. The Help commands and the web question are static and need no application object.
 */
#include "app/SitemarqApplication.h"

#include "app/AppInfo.h"

#include "app/FileCommands.h"
#include "app/GlobalMethods.h"
#include "app/Localizable.h"
#include "app/MGlobals.h"
#include "app/MainWindowAccess.h"
#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "app/Presenter.h"
#include "app/Resources.h"
#include "app/SystemLog.h"
#include "app/kCommonStrings.h"

#include <QDesktopServices>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

// An error as it was caught, kept by value: the class name of a foreign exception, or of a
// program error passed on from another thread, with the error's trail and call stack.
class CaughtException final : public RuntimeException {
public:
    // Copying keeps only the RuntimeException part of a derived error, so the class name is read
    // from the original here and stored as text.
    CaughtException(const RuntimeException &error) : RuntimeException(error), mClassName(error.className()) {}
    CaughtException(const QString &className, const QString &message)
        : RuntimeException(message), mClassName(className)
    {
    }
    QString className() const override { return mClassName; }

private:
    QString mClassName;
};

// Turns a compiler's type name into the readable one, for example "St13runtime_error" into
// "std::runtime_error".
QString demangled(const std::type_info &type)
{
    int status = 0;
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A status other than 0 means the name could not be translated; the raw name is then reported
    // rather than none.
    const QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
    // The buffer comes from malloc, so it goes back through free, after the QString has taken its
    // copy. After a failure the pointer is null and free does nothing.
    std::free(name);
    return result;
}

const QString kManualFile = QStringLiteral("VELK Sitemarq Manual.pdf");

// Web addresses the program hands to the browser: http and https only.
bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void ShowPlainMessage(const QString &headline, const QString &explanation)
{
    Presenter::Tell(headline, explanation);
}

// Not an owner: the constructor sets it and the destructor clears it.
SitemarqApplication *gApplication = nullptr;

} // namespace

SitemarqApplication *App()
{
    return gApplication;
}

SitemarqApplication::SitemarqApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    gApplication = this;
    MenuRouter::instance().SetApplicationHandler(this);
    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Activate();
    });
}

SitemarqApplication::~SitemarqApplication()
{
    // Leaves the router without a pointer to an object that is being destroyed.
    MenuRouter::instance().SetApplicationHandler(nullptr);
    gApplication = nullptr;
}

QString SitemarqApplication::ApplicationIdentifier()
{
    return QStringLiteral("com.velkweb.sitemarq");
}

QDateTime SitemarqApplication::BuildDate()
{
    return AppInfo::BuildDate();
}

bool SitemarqApplication::OKToDownloadUpdate(const QString &)
{
    return true;
}

void SitemarqApplication::ShowInWeb(const QString &address, const QString &message)
{
    Presenter::Message question;
    question.message = kCommonStrings::kOpenInWeb();
    // The replacement works on a copy, so the caller's message stays as it was passed. A message
    // without "^0" is shown unchanged.
    question.explanation = QString(message.isEmpty() ? kCommonStrings::kOpenInWebMsg() : message)
                               .replace(QStringLiteral("^0"), address);
    question.actionCaption = QStringLiteral("Yes");
    question.cancelCaption = QStringLiteral("No");
    if (Presenter::instance().ShowMessage(question) != Presenter::Button::Action)
        return;
    // An address without a scheme, such as "example.com/page", parses as a relative path. Its
    // scheme is empty, so it is logged and not opened.
    const QUrl url(address);
    if (IsWebAddress(url))
        QDesktopServices::openUrl(url);
    else
        SystemLog::Write(QStringLiteral("App.ShowInWeb: not a web address: ") + address);
}

bool SitemarqApplication::HandleAppleEvent(const QString &eventClass, const QString &eventID, const QString &name)
{
    // Class and ID must both match; any other event is answered with false before anything is
    // touched.
    if (eventClass.compare(QLatin1String("DOMA"), Qt::CaseInsensitive) != 0
        || eventID.compare(QLatin1String("ADD-"), Qt::CaseInsensitive) != 0)
        return false;
    if (name.isEmpty())
        return false;
    // Without a main window (it has gone at quitting) there is nobody to add the domain to.
    if (MainWindowAccess *window = MainWindowAccess::instance())
        window->AddNamedDomain(name);
    // True means the event was recognised and had a name, even when no window was there to take
    // it.
    return true;
}

bool SitemarqApplication::HelpVELKDomainLibraryHelp()
{
    const FolderItem manual = Resources::GetResourceFolder().Child(kManualFile);
    if (!FileCommands::FileIsOK(manual)) {
        ShowPlainMessage(kCommonStrings::kCantFindHelp(),
                         kCommonStrings::kCantFindHelpExpl().replace(
                             QStringLiteral("^0"), FileCommands::getAppFile().DisplayName()));
        return false;
    }
    // fromLocalFile escapes characters that have a meaning in a URL, so a folder name with "#" or
    // "%" still leads to the file. When openUrl answers false, the message gives the full path for
    // opening it by hand.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual.NativePath())))
        ShowPlainMessage(Localizable::Lookup("App", "kCantOpenHelp", QStringLiteral("The Manual Could Not Be Opened")),
                         Localizable::Lookup("App", "kCantOpenHelpExpl",
                                             QStringLiteral("No program on this computer opens PDF files. The "
                                                            "manual is the file ^0."))
                             .replace(QStringLiteral("^0"), manual.NativePath()));
    return false;
}

bool SitemarqApplication::HelpMoreSEOSoftware()
{
    const QUrl page(Localizable::MakerProductsPage());
    if (!IsWebAddress(page)) {
        ShowPlainMessage(Localizable::Lookup("App", "kNoProductsPage", QStringLiteral("No Products Page Is Set")),
                         Localizable::Lookup("App", "kNoProductsPageExpl",
                                             QStringLiteral("The maker's web site is not configured. Set "
                                                            "\"Maker_Web_Site\" in the preferences file to a web "
                                                            "address to reach its products page.")));
        return true;
    }
    QDesktopServices::openUrl(page);
    return true;
}

void SitemarqApplication::AddMenuHandlers()
{
    // The lambdas capture nothing and call static methods, so the bindings hold no pointer to the
    // application object.
    MenuHandler &application = MenuRouter::instance().Application();
    application.AddMenuHandler(QStringLiteral("HelpVELKDomainLibraryHelp"), [] { return HelpVELKDomainLibraryHelp(); });
    application.AddMenuHandler(QStringLiteral("HelpMoreSEOSoftware"), [] { return HelpMoreSEOSoftware(); });
}

void SitemarqApplication::EnableMenuItems()
{
    if (MenuItem *item = MenuAccessors::WindowBringAllToFront())
        item->setEnabled(true);
}

void SitemarqApplication::Activate()
{
    if (!MGlobals::DomainInfoVisible)
        return;
    // The domain info window floats above the others; coming back to the program brings it back
    // above them too.
    for (QWidget *window : topLevelWidgets()) {
        // The visibility test keeps show() from bringing back an info window that is hidden.
        // topLevelWidgets() returned a list of its own, so hiding and showing windows does not
        // disturb the loop.
        if (window->objectName() == QLatin1String("WNDDomainInfo") && window->isVisible()) {
            window->hide();
            window->show();
            window->raise();
        }
    }
}

bool SitemarqApplication::notify(QObject *receiver, QEvent *event)
{
    // The program's own errors are matched first and passed on as they are, with their class name
    // and stack trace. The later handlers have only the text of what(), or nothing at all.
    try {
        return QApplication::notify(receiver, event);
    } catch (const RuntimeException &error) {
        reportUnhandled(error);
    } catch (const std::exception &error) {
        // typeid of a reference gives the type that was really thrown: a std::out_of_range caught
        // here is reported under that name, not as std::exception.
        reportUnhandled(CaughtException(demangled(typeid(error)), QString::fromLocal8Bit(error.what())));
    } catch (...) {
        reportUnhandled(CaughtException(QStringLiteral("unknown exception"), QString()));
    }
    // Reached only after an error; it tells Qt that the receiver did not handle the event.
    return false;
}

bool SitemarqApplication::UnhandledException(const RuntimeException &error)
{
    return GlobalMethods::HandleException(error);
}

void SitemarqApplication::reportUnhandled(const RuntimeException &error)
{
    // The crash windows belong to the main thread; an error of a worker thread is shown there.
    if (QThread::currentThread() != thread()) {
        // The caught error is gone once the worker's catch block ends, so the queued call carries
        // a copy. With this object as context the call runs in its thread, where the test above
        // fails and the report goes ahead.
        QMetaObject::invokeMethod(
            this, [this, caught = CaughtException(error)] { reportUnhandled(caught); }, Qt::QueuedConnection);
        return;
    }
    // This runs inside the catch blocks of notify, so an exception leaving here would escape into
    // Qt's event delivery.
    try {
        // In the log entry the carriage returns of the stack trace become " < ", so a trace of A
        // and B reads "A < B" on one line.
        if (!UnhandledException(error))
            SystemLog::Write(QStringLiteral("Unhandled error while a crash report is open: ") + error.className()
                             + QStringLiteral(": ") + error.Message
                             + QString(error.stackTrace()).replace(QChar(13), QStringLiteral(" < ")));
    } catch (const std::exception &failure) {
        SystemLog::Write(QStringLiteral("The crash report itself failed: ") + QString::fromLocal8Bit(failure.what()));
    }
}
