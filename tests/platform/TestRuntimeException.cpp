/*
 * Throws an exception through two nested functions that each catch it and pass it to Cascade, then
 * checks what reaches the outermost catch: the trail of method names, the class name, the error
 * number and the call stack. Both functions catch by base reference while the test catches
 * NilObjectException, so it passes only if the exception travels on with its derived type.
 */
#include "platform/RuntimeException.h"

#include <QtTest>

// Outside an anonymous namespace and never inlined, so the frames carry these names.
__attribute__((noinline)) void runtimeExceptionTestInner()
{
    try {
        throw NilObjectException(QStringLiteral("no object"), 7);
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("Inner.Method"));
    }
}

__attribute__((noinline)) void runtimeExceptionTestOuter()
{
    try {
        runtimeExceptionTestInner();
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("Outer.Method"));
    }
}

class TestRuntimeException : public QObject {
    Q_OBJECT
private slots:
    void cascade_buildsTheTrailInnermostFirst()
    {
        try {
            runtimeExceptionTestOuter();
            QFAIL("no exception");
        } catch (NilObjectException &e) {
            // The inner catch runs first and leaves "\rInner.Method"; the outer one appends
            // "\rOuter.Method" to it.
            QCOMPARE(e.stackTrace(), QStringLiteral("\rInner.Method\rOuter.Method"));
            QCOMPARE(e.className(), QStringLiteral("NilObjectException"));
            QCOMPARE(e.ErrorNumber, 7);
            QVERIFY(!e.callStack().isEmpty());
            // Frames read as function names, not mangled symbols.
            QVERIFY2(e.callStack().join(QChar('\n')).contains(QStringLiteral("runtimeExceptionTestInner()")),
                     qPrintable(e.callStack().join(QChar('\n'))));
        }
    }

    void trails_areKeptPerExceptionObject()
    {
        NilObjectException a(QStringLiteral("same")), b(QStringLiteral("same"));
        // Only a gets a trail, so b shows whether equal exceptions share one.
        a.setStackTrace(QStringLiteral("\rA"));
        QCOMPARE(b.stackTrace(), QString());
        QCOMPARE(a.stackTrace(), QStringLiteral("\rA"));
    }
};

QTEST_GUILESS_MAIN(TestRuntimeException)
#include "TestRuntimeException.moc"
