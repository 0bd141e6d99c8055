#pragma once

#include <QString>

// The system debug log. Lines go to Qt's message handler as warnings, where a test captures them.
namespace SystemLog {

void Write(const QString &text);

} // namespace SystemLog
