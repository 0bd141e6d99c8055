/*
 * Swaps in a Qt message handler that appends each message to one global list, which the LogCapture
 * methods read and clear. The mutex is needed because Qt calls the handler on whichever thread
 * logs.
 */
#include "LogCapture.h"

#include <QMutex>

namespace {
QMutex gMutex;
QStringList gLines;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&gMutex);
    gLines << message;
}
} // namespace

LogCapture::LogCapture()
{
    clear();
    mPrevious = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(mPrevious);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&gMutex);
    return gLines;
}

bool LogCapture::contains(const QString &text) const
{
    for (const QString &line : lines())
        if (line.contains(text))
            return true;
    return false;
}

void LogCapture::clear()
{
    QMutexLocker lock(&gMutex);
    gLines.clear();
}
