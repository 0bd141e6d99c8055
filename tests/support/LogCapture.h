#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects what the program writes to the log (warnings and debug lines) while it lives,
// instead of printing it; restores the previous handler afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    bool contains(const QString &text) const;
    void clear();

private:
    QtMessageHandler mPrevious;
};
