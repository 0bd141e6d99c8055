/*
 * Records raw return addresses when an exception is made and turns them into text only when
 * callStack() is first asked for, since looking up symbols is the costly part. Cascade lengthens
 * the trail while an exception travels outwards; callStack() stays as it was at the throw.
 */
#include "platform/RuntimeException.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace {

std::vector<void *> captureFrames()
{
    // Deeper stacks are cut to their 48 innermost frames, of which at most 46 are kept.
    constexpr int kMaxFrames = 48;
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // The first two frames are this function and the exception's constructor.
    return count > 2 ? std::vector<void *>(frames + 2, frames + count) : std::vector<void *>();
}

// "module(mangled+0x1f) [0x...]" becomes "function (module)", demangled where it can be.
QString readableFrame(const char *symbol)
{
    // For example "/opt/lib/libx.so(_Z3runv+0x1f) [0x7f10]" gives "run() (libx.so)". With nothing
    // between "(" and "+", as in "app(+0x1f)", the text is returned unchanged.
    const QString text = QString::fromLocal8Bit(symbol);
    const qsizetype open = text.indexOf(QChar('('));
    const qsizetype plus = text.indexOf(QChar('+'), open);
    if (open < 0 || plus <= open + 1)
        return text;
    const QString module = text.left(open).section(QChar('/'), -1);
    const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free; a name it rejects, such as
    // a plain C one, is shown as it stands.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status),
                                                 std::free);
    const QString function = status == 0 && name ? QString::fromLocal8Bit(name.get()) : QString::fromLocal8Bit(mangled);
    return function + QStringLiteral(" (") + module + QChar(')');
}

} // namespace

RuntimeException::RuntimeException(const QString &message, int errorNumber)
    : Message(message), ErrorNumber(errorNumber), mFrames(captureFrames())
{
}

const QStringList &RuntimeException::callStack() const
{
    if (mCallStackReady)
        return mCallStack;
    // Set before the lookup, so a failed one is not repeated and the list stays empty.
    mCallStackReady = true;
    char **symbols = backtrace_symbols(mFrames.data(), int(mFrames.size()));
    if (!symbols)
        return mCallStack;
    for (size_t i = 0; i < mFrames.size(); ++i)
        mCallStack << readableFrame(symbols[i]);
    // The strings lie in the same block as the array, so this one call frees them all.
    std::free(symbols);
    return mCallStack;
}

const char *RuntimeException::what() const noexcept
{
    // Kept in a member because the returned pointer must outlive this call; the next what()
    // replaces the text.
    mWhat = (className() + QStringLiteral(": ") + Message).toStdString();
    return mWhat.c_str();
}

void Cascade(RuntimeException &e, const QString &place)
{
    // `e` must have been caught by reference, or the place would be added to a copy that the bare
    // throw does not raise.
    e.setStackTrace(e.stackTrace() + QChar(13) + place);
    throw;
}
