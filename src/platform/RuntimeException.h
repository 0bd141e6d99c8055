#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <string>
#include <vector>

// The program's run-time errors. Each carries a trail of the places it passed on its way out
// (innermost first, each preceded by a carriage return) and the call stack where it was made.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(const QString &message = {}, int errorNumber = 0);
    ~RuntimeException() override = default;

    QString Message;
    int ErrorNumber = 0;

    // The class name shown in crash reports ("NilObjectException").
    virtual QString className() const { return QStringLiteral("RuntimeException"); }

    const QString &stackTrace() const { return mTrail; }
    void setStackTrace(const QString &trail) { mTrail = trail; }
    // The frames where the exception was made, innermost first, as "function (module)" texts;
    // named when the symbols are known. Read only for reports, so it is worked out on demand.
    const QStringList &callStack() const;

    const char *what() const noexcept override;

private:
    QString mTrail;
    std::vector<void *> mFrames;
    mutable QStringList mCallStack;
    mutable bool mCallStackReady = false;
    mutable std::string mWhat;
};

#define SITEMARQ_EXCEPTION(Name, Base)                                                    \
    class Name : public Base {                                                            \
    public:                                                                               \
        using Base::Base;                                                                 \
        QString className() const override { return QStringLiteral(#Name); }              \
    };

SITEMARQ_EXCEPTION(NilObjectException, RuntimeException)
SITEMARQ_EXCEPTION(OutOfBoundsException, RuntimeException)
SITEMARQ_EXCEPTION(TypeMismatchException, RuntimeException)
SITEMARQ_EXCEPTION(UnsupportedOperationException, RuntimeException)
SITEMARQ_EXCEPTION(UnsupportedFormatException, RuntimeException)
SITEMARQ_EXCEPTION(InvalidArgumentException, RuntimeException)
SITEMARQ_EXCEPTION(IOException, RuntimeException)
SITEMARQ_EXCEPTION(KeyNotFoundException, RuntimeException)

// Adds the place ("Class.Method") to the trail of the exception being handled and raises that
// same exception object again. Call only from inside a catch block that caught `e`.
[[noreturn]] void Cascade(RuntimeException &e, const QString &place);
