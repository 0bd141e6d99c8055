/*
 * Answers a few Objective-C calls from tables of numbers, with no real objects behind them. alloc
 * puts a new pool id in uninitialised, init moves it to pools and release takes it out, so
 * objc_msgSend tells what a receiver is by the set that holds it.
 */
#include "platform/ObjCRuntime.h"

#include <QHash>
#include <QSet>

namespace ObjCRuntime {

namespace {

// Class and selector ids share one rising count; pool ids come from their own range, so no id
// can be taken for another kind.
constexpr id kFirstPool = 0x40000000;

struct Runtime {
    QHash<QByteArray, id> selectors;
    id nextSelector = 0x100;
    id poolClass = 0;
    QSet<id> pools;
    QSet<id> uninitialised;
    id nextPool = kFirstPool;

    id selector(const QByteArray &name)
    {
        auto it = selectors.constFind(name);
        if (it == selectors.cend())
            it = selectors.insert(name, nextSelector++);
        return *it;
    }
};

Runtime &runtime()
{
    static Runtime instance;
    // The class takes its number on the first call, before a selector can be registered: it gets
    // 0x100 and the first selector 0x101.
    if (!instance.poolClass)
        instance.poolClass = instance.nextSelector++;
    return instance;
}

} // namespace

bool NSApplicationLoad() { return false; }

id objc_getClass(const QByteArray &name)
{
    return name == QByteArrayLiteral("NSAutoreleasePool") ? runtime().poolClass : 0;
}

id sel_registerName(const QByteArray &name) { return runtime().selector(name); }

id objc_msgSend(id receiver, id selector)
{
    Runtime &r = runtime();
    if (receiver == r.poolClass && selector == r.selector(QByteArrayLiteral("alloc"))) {
        const id pool = r.nextPool++;
        r.uninitialised.insert(pool);
        return pool;
    }
    // A second init on the same pool no longer finds it here and answers 0.
    if (r.uninitialised.contains(receiver) && selector == r.selector(QByteArrayLiteral("init"))) {
        r.uninitialised.remove(receiver);
        r.pools.insert(receiver);
        return receiver;
    }
    // A pool that was allocated but never initialised can be released too. The answer is 0 either
    // way, as for an unknown message.
    if ((r.pools.contains(receiver) || r.uninitialised.contains(receiver))
        && selector == r.selector(QByteArrayLiteral("release"))) {
        r.pools.remove(receiver);
        r.uninitialised.remove(receiver);
    }
    return 0;
}

int LivePoolCount() { return int(runtime().pools.size() + runtime().uninitialised.size()); }

} // namespace ObjCRuntime
