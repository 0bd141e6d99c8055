#pragma once

#include "platform/RuntimeException.h"

// A file-system reference could not be made or read; Error is the Carbon result code.
class FSRefException : public RuntimeException {
public:
    explicit FSRefException(int error) : pError(error) {}
    QString className() const override { return QStringLiteral("FSRefException"); }
    int Error() const { return pError; }

private:
    int pError;
};
