#include "app/Presenter.h"
#include "app/SitemarqApplication.h"
#include "mainwindow/Startup.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // The web engine's sandbox cannot run for the root user; without this it would not start.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
        QTextStream(stderr) << "Sitemarq: running as root, so web pages are shown without the sandbox.\n";
    }
    // Without any display the program still starts, without a window, and ends cleanly when it
    // is told to (a service account, a test run); Qt would otherwise abort.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        QTextStream(stderr) << "Sitemarq: no display, so no window is shown.\n";
    }
    // The web engine describes its graphics set-up at every start; that is no news to the user.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\nqt.webenginecontext.debug=false"));
    // The web views of the details page and the thumbnails share their GL context with Qt.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Errors that escape an event handler reach the crash report through this object.
    SitemarqApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sitemarq"));
    QApplication::setOrganizationDomain(QStringLiteral("velkweb.com"));
    QApplication::setApplicationVersion(QStringLiteral(SITEMARQ_VERSION));
    QApplication::setDesktopFileName(SitemarqApplication::ApplicationIdentifier());

    QtPresenter presenter;
    Presenter::setInstance(&presenter);

    const int code = Startup::Run(application);
    Presenter::setInstance(nullptr);
    return code;
}
