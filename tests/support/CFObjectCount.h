#pragma once

#include "platform/CFException.h"
#include "platform/CFNumber.h"
#include "platform/CFSystem.h"
#include "platform/SystemBeep.h"

#include <QObject>
#include <QtTest>

#include <functional>
#include <optional>

// A new number the caller owns, made as the type from a double.
inline CFTypeRef NewNumber(double value, CFIndex type = kCFNumberFloat64Type)
{
    const CFNumber number(value, type);
    return CFSystem::CFRetain(number.Handle());
}

// "Class.Method" of the CFNilObjectException the operation raises; empty when it raises none.
inline QString NilExceptionPlace(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const CFNilObjectException &e) {
        return e.ClassName + QChar('.') + e.MethodName;
    }
    return QString();
}

// Watches one test of the Core Foundation layer: how many of its objects were alive when the
// test began, so the test can check that every count it took was given back, and how many
// system beeps sounded meanwhile.
class CFObjectCount {
public:
    CFObjectCount() : mStart(CFSystem::LiveObjectCount())
    {
        SystemBeep::SetHandler([this] { ++mBeeps; });
    }
    ~CFObjectCount() { SystemBeep::SetHandler(nullptr); }
    CFObjectCount(const CFObjectCount &) = delete;
    CFObjectCount &operator=(const CFObjectCount &) = delete;

    // Objects made during the test and still alive.
    int leaked() const { return CFSystem::LiveObjectCount() - mStart; }
    int beeps() const { return mBeeps; }

private:
    int mStart;
    int mBeeps = 0;
};

// A test class of the Core Foundation layer: each test function runs with its own count, and
// fails when it leaves objects of its own alive.
class BalancedCFTest : public QObject {
    Q_OBJECT

protected:
    std::optional<CFObjectCount> mCount;

private slots:
    void init() { mCount.emplace(); }
    void cleanup()
    {
        QCOMPARE(mCount->leaked(), 0);
        mCount.reset();
    }
};
