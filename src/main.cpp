#include "app/Presenter.h"
#include "app/SitemarqApplication.h"

#include <QTextStream>

int main(int argc, char *argv[])
{
    // The web views of the details page and the thumbnails share their GL context with Qt.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Errors that escape an event handler reach the crash report through this object.
    SitemarqApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sitemarq"));
    QApplication::setOrganizationDomain(QStringLiteral("velkweb.com"));
    QApplication::setApplicationVersion(QStringLiteral(SITEMARQ_VERSION));

    QtPresenter presenter;
    Presenter::setInstance(&presenter);

    // The windows are not part of the program yet; say so instead of showing an empty one.
    QTextStream(stdout) << "Sitemarq " << SITEMARQ_VERSION
                        << ": the engine is built; the main window is not available in this version yet.\n";
    return 0;
}
