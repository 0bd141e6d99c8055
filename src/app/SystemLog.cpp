#include "app/SystemLog.h"

#include "platform/Basic.h"

#include <QDebug>

namespace SystemLog {

void Write(const QString &text)
{
    // The program's texts end their lines as its messages do, with CR; a log read on this system
    // would show such lines run together, or the next written over the last.
    qWarning().noquote() << Basic::ReplaceLineEndings(text, QStringLiteral("\n"));
}

} // namespace SystemLog
