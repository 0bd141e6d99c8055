#pragma once

#include "platform/RuntimeException.h"

// The Core Foundation wrappers' exception: the operation and class that raised are its whole
// report; it carries no message text and no error number.
class CFException : public RuntimeException {
public:
    CFException(const QString &method, const QString &className) : ClassName(className), MethodName(method) {}

    QString className() const override { return QStringLiteral("CFException"); }

    QString ClassName;
    QString MethodName;
};

// Raised for a wrapper whose reference is 0 and for an absent argument object.
class CFNilObjectException : public CFException {
public:
    using CFException::CFException;
    QString className() const override { return QStringLiteral("CFNilObjectException"); }
};
