#include "app/SitemarqApplication.h"

#include "app/GlobalMethods.h"
#include "app/SystemLog.h"

#include <QThread>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

// An error as it was caught, kept by value: the class name of a foreign exception, or of a
// program error passed on from another thread, with the error's trail and call stack.
class CaughtException final : public RuntimeException {
public:
    CaughtException(const RuntimeException &error) : RuntimeException(error), mClassName(error.className()) {}
    CaughtException(const QString &className, const QString &message)
        : RuntimeException(message), mClassName(className)
    {
    }
    QString className() const override { return mClassName; }

private:
    QString mClassName;
};

QString demangled(const std::type_info &type)
{
    int status = 0;
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    return result;
}

} // namespace

SitemarqApplication::SitemarqApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool SitemarqApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const RuntimeException &error) {
        reportUnhandled(error);
    } catch (const std::exception &error) {
        reportUnhandled(CaughtException(demangled(typeid(error)), QString::fromLocal8Bit(error.what())));
    } catch (...) {
        reportUnhandled(CaughtException(QStringLiteral("unknown exception"), QString()));
    }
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
        QMetaObject::invokeMethod(
            this, [this, caught = CaughtException(error)] { reportUnhandled(caught); }, Qt::QueuedConnection);
        return;
    }
    try {
        if (!UnhandledException(error))
            SystemLog::Write(QStringLiteral("Unhandled error while a crash report is open: ") + error.className()
                             + QStringLiteral(": ") + error.Message
                             + QString(error.stackTrace()).replace(QChar(13), QStringLiteral(" < ")));
    } catch (const std::exception &failure) {
        SystemLog::Write(QStringLiteral("The crash report itself failed: ") + QString::fromLocal8Bit(failure.what()));
    }
}
