#include "platform/RuntimeException.h"

#include <execinfo.h>

#include <cstdlib>

namespace {

QStringList captureCallStack()
{
    constexpr int kMaxFrames = 48;
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    QStringList result;
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return result;
    // The first two frames are this function and the exception's constructor.
    for (int i = 2; i < count; ++i)
        result << QString::fromLocal8Bit(symbols[i]);
    std::free(symbols);
    return result;
}

} // namespace

RuntimeException::RuntimeException(const QString &message, int errorNumber)
    : Message(message), ErrorNumber(errorNumber), mCallStack(captureCallStack())
{
}

const char *RuntimeException::what() const noexcept
{
    mWhat = (className() + QStringLiteral(": ") + Message).toStdString();
    return mWhat.c_str();
}

void Cascade(RuntimeException &e, const QString &place)
{
    e.setStackTrace(e.stackTrace() + QChar(13) + place);
    throw;
}
