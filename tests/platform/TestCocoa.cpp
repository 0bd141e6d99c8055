#include "platform/AutoreleaseTimer.h"
#include "platform/Cocoa.h"
#include "platform/NSAutoreleasePool.h"
#include "platform/ObjCRuntime.h"

#include <QtTest>

class TestCocoa : public QObject {
    Q_OBJECT

private slots:
    // There is no Cocoa to load here, so no pool timer is ever started.
    void initialize_startsNoTimer()
    {
        Cocoa::Initialize();
        QVERIFY(!Cocoa::AutoreleasePool());
        QCOMPARE(ObjCRuntime::LivePoolCount(), 0);
    }

    void classRef_knowsThePoolClassOnly()
    {
        QVERIFY(Cocoa::ClassRef(QStringLiteral("NSAutoreleasePool")) != 0);
        try {
            // An empty name is looked up like any other and fails the same way; the message then
            // shows two spaces where the name would be.
            Cocoa::ClassRef(QString());
            QFAIL("an empty name found a class");
        } catch (const CocoaUnregisteredClassException &e) {
            QCOMPARE(e.Message, QStringLiteral("The class  is not registered with the Cocoa runtime."));
        }
        try {
            Cocoa::ClassRef(QStringLiteral("NSSpellChecker"));
            QFAIL("found a class that is not here");
        } catch (const CocoaUnregisteredClassException &e) {
            QCOMPARE(e.Message, QStringLiteral("The class NSSpellChecker is not registered with the Cocoa runtime."));
            QCOMPARE(e.className(), QStringLiteral("CocoaUnregisteredClassException"));
        }
    }

    void selector_registersEveryName()
    {
        const quint32 check = Cocoa::Selector(QStringLiteral("checkSpellingOfString:startingAt:"));
        QVERIFY(check != 0);
        // Asking again for a registered name must give the same number, so callers may look
        // selectors up repeatedly and compare them.
        QCOMPARE(Cocoa::Selector(QStringLiteral("checkSpellingOfString:startingAt:")), check);
        // Unlike ClassRef, which throws for an unknown name, Selector accepts even an empty one.
        QVERIFY(Cocoa::Selector(QString()) != 0);
        QVERIFY(Cocoa::Selector(QStringLiteral("release")) != check);
        QVERIFY(Cocoa::Selector(QStringLiteral("release")) != Cocoa::ClassRef(QStringLiteral("NSAutoreleasePool")));
    }

    void pool_isReleasedWithItsWrapper()
    {
        {
            const NSAutoreleasePool outer;
            const NSAutoreleasePool inner;
            QVERIFY(outer.ObjCRef() != 0);
            QVERIFY(outer.ObjCRef() != inner.ObjCRef());
            QCOMPARE(ObjCRuntime::LivePoolCount(), 2);
        }
        QCOMPARE(ObjCRuntime::LivePoolCount(), 0);
    }

    void timer_replacesItsPoolEverySecond()
    {
        {
            AutoreleaseTimer timer;
            QVERIFY(timer.isActive());
            QVERIFY(!timer.isSingleShot());
            QCOMPARE(timer.interval(), 1000);
            const quint32 first = timer.Pool()->ObjCRef();
            // Called directly so that the test need not wait a second for the timer to fire. The
            // old pool must be released as the new one takes its place, which is why the count
            // below stays at 1 instead of reaching 2.
            timer.Action();
            QVERIFY(timer.Pool()->ObjCRef() != first);
            QCOMPARE(ObjCRuntime::LivePoolCount(), 1);
        }
        QCOMPARE(ObjCRuntime::LivePoolCount(), 0);
    }

    void runtime_answersOtherMessagesWithNil()
    {
        const quint32 poolClass = Cocoa::ClassRef(QStringLiteral("NSAutoreleasePool"));
        QCOMPARE(ObjCRuntime::objc_msgSend(poolClass, Cocoa::Selector(QStringLiteral("sharedSpellChecker"))), 0u);
        // A message to nil answers 0, even for a selector that a real class would act on.
        QCOMPARE(ObjCRuntime::objc_msgSend(0, Cocoa::Selector(QStringLiteral("alloc"))), 0u);
        // A pool released twice is released once.
        const NSAutoreleasePool pool;
        // This release goes past the wrapper, which still holds the reference and gives it up
        // again at the end of the scope. The dead pool then answers init with 0 like any other
        // unknown receiver.
        ObjCRuntime::objc_msgSend(pool.ObjCRef(), Cocoa::Selector(QStringLiteral("release")));
        QCOMPARE(ObjCRuntime::LivePoolCount(), 0);
        QCOMPARE(ObjCRuntime::objc_msgSend(pool.ObjCRef(), Cocoa::Selector(QStringLiteral("init"))), 0u);
    }
};

QTEST_GUILESS_MAIN(TestCocoa)
#include "TestCocoa.moc"
