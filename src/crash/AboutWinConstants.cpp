#include "crash/AboutWinConstants.h"

#include "app/Localizable.h"

#include <QFile>

// The credits are a resource of this library; a static library registers its resources itself,
// outside any namespace.
static void initCrashResources()
{
    Q_INIT_RESOURCE(CrashResources);
}

namespace {

QString builtInCredits()
{
    initCrashResources();
    QFile file(QStringLiteral(":/crash/AboutCredits.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Sitemarq");
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

namespace AboutWinConstants {

QString kAppCredits(const QString &language)
{
    static const QString builtIn = builtInCredits();
    return Localizable::Lookup("AboutWinConstants", "kAppCredits", builtIn, language);
}

} // namespace AboutWinConstants
