#include "app/SystemLog.h"

#include <QDebug>

namespace SystemLog {

void Write(const QString &text)
{
    qWarning().noquote() << text;
}

} // namespace SystemLog
