#include "platform/RuntimeException.h"

#include <QtTest>

namespace {
void inner()
{
    try {
        throw NilObjectException(QStringLiteral("no object"), 7);
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("Inner.Method"));
    }
}

void outer()
{
    try {
        inner();
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("Outer.Method"));
    }
}
} // namespace

class TestRuntimeException : public QObject {
    Q_OBJECT
private slots:
    void cascade_buildsTheTrailInnermostFirst()
    {
        try {
            outer();
            QFAIL("no exception");
        } catch (NilObjectException &e) {
            QCOMPARE(e.stackTrace(), QStringLiteral("\rInner.Method\rOuter.Method"));
            QCOMPARE(e.className(), QStringLiteral("NilObjectException"));
            QCOMPARE(e.ErrorNumber, 7);
            QVERIFY(!e.callStack().isEmpty());
        }
    }

    void trails_areKeptPerExceptionObject()
    {
        NilObjectException a(QStringLiteral("same")), b(QStringLiteral("same"));
        a.setStackTrace(QStringLiteral("\rA"));
        QCOMPARE(b.stackTrace(), QString());
        QCOMPARE(a.stackTrace(), QStringLiteral("\rA"));
    }
};

QTEST_GUILESS_MAIN(TestRuntimeException)
#include "TestRuntimeException.moc"
