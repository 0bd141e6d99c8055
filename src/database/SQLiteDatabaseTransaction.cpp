// The connection's transaction and who holds it: its owner, the failures it tells, and those who
// wait for it to be free.

#include "database/SQLiteDatabase.h"

#include "app/SystemLog.h"
#include "database/TransactionOwner.h"

#include <QCoreApplication>
#include <QThread>
#include <sqlite3.h>

namespace {

const QString kHeldByOwner = QStringLiteral("not run: %1 is changing the library, and its transaction is its own");

} // namespace

bool SQLiteDatabase::RefusedForOwner() const
{
    QMutexLocker lock(&Mutex());
    return mRefusedForOwner;
}

bool SQLiteDatabase::RefusalEndsRefusedWork() const
{
    QMutexLocker lock(&Mutex());
    return mRefusedForOwner && mRefusedEndOfRefused;
}

bool SQLiteDatabase::TransactionHeld() const
{
    QMutexLocker lock(&Mutex());
    return transactionHeld();
}

bool SQLiteDatabase::transactionHeld() const
{
    return mOwner || mTelling > 0 || mProgressCheck || mState->inProgressCheck || mTransactionFailed ||
           (mState->db && !sqlite3_get_autocommit(mState->db));
}

void SQLiteDatabase::WhenFree(std::function<void()> then)
{
    QMutexLocker lock(&Mutex());
    mWhenFree.push_back(std::move(then));
    wakeIfFree();
}

// Queued, never called here: the one who freed the connection is still in the middle of its work.
void SQLiteDatabase::wakeIfFree()
{
    if (mWhenFree.empty() || transactionHeld())
        return;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    for (std::function<void()> &then : std::exchange(mWhenFree, {}))
        QMetaObject::invokeMethod(application, std::move(then), Qt::QueuedConnection);
}

bool SQLiteDatabase::heldFromCaller() const
{
    return mOwner && (mOwnerActing == 0 || mTelling > 0 || QThread::currentThreadId() != mOwnerThread);
}

bool SQLiteDatabase::refusedForOwner(const QString &what, bool ends)
{
    if (!heldFromCaller())
        return false;
    recordError(kNotTheOwner, kHeldByOwner.arg(mOwnerName));
    mRefusedForOwner = true;
    // Each refused change is told; the commit or rollback that ends the refused work is not.
    mRefusedEndOfRefused = ends && std::exchange(mRefusedChange, false);
    if (!ends)
        mRefusedChange = true;
    SystemLog::Write(QStringLiteral("Refused while %1 owns the library's transaction: %2").arg(mOwnerName, what));
    return true;
}

// The owner lets go: a transaction it left open or failed is rolled back, never committed.
void SQLiteDatabase::release(TransactionOwner *owner)
{
    QMutexLocker lock(&Mutex());
    if (mOwner != owner)
        return;
    owner->mConnection = nullptr;
    if (mTransactionFailed || InTransaction()) {
        SystemLog::Write(mOwnerName + QStringLiteral(" ended with its transaction open; it is rolled back."));
        rollback();
    }
    mOwner = nullptr;
    mOwnerName.clear();
    mOwnerActing = 0;
    mRefusedChange = false;
    wakeIfFree();
}

SQLiteDatabase::Telling::Telling(SQLiteDatabase &connection) : mConnection(connection)
{
    QMutexLocker lock(&mConnection.Mutex());
    ++mConnection.mTelling;
}

SQLiteDatabase::Telling::~Telling()
{
    QMutexLocker lock(&mConnection.Mutex());
    --mConnection.mTelling;
    mConnection.wakeIfFree();
}
