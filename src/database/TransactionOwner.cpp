/*
 * Claims a connection's transaction by writing the owner, its thread and its acting count into the
 * connection, which checks them before each change. The destructor hands the claim back through
 * release, and Acting scopes raise and lower the count in between.
 */
#include "database/TransactionOwner.h"

#include "app/SystemLog.h"
#include "database/SQLiteDatabase.h"
#include "database/cDB.h"

#include <QThread>

TransactionOwner::TransactionOwner(cDB &library, QString name, Start start)
{
    auto lock = library.Lock();
    SQLiteDatabase *connection = library.LinksDb.get();
    if (!connection)
        return;
    // A joined owner keeps mConnection null, so its end releases nothing and the outer owner's
    // transaction stays open.
    if (connection->mOwner) {
        // Work the owner does itself may take the library again; anyone else is refused.
        mJoined = !connection->heldFromCaller();
        if (!mJoined)
            SystemLog::Write(QStringLiteral("%1 could not take the library: %2 holds its transaction.")
                                 .arg(name, connection->mOwnerName));
        return;
    }
    mConnection = connection;
    connection->mOwner = this;
    connection->mOwnerName = std::move(name);
    connection->mOwnerThread = QThread::currentThreadId();
    connection->mOwnerActing = start == Start::Acting ? 1 : 0;
    connection->mRefusedChange = false;
}

TransactionOwner::~TransactionOwner()
{
    if (mConnection)
        mConnection->release(this);
}

TransactionOwner::Acting::Acting(TransactionOwner *owner)
{
    if (!owner || !owner->mConnection)
        return;
    mConnection = owner->mConnection;
    mOwner = owner;
    QMutexLocker lock(&mConnection->Mutex());
    ++mConnection->mOwnerActing;
}

TransactionOwner::Acting::~Acting()
{
    if (!mConnection)
        return;
    QMutexLocker lock(&mConnection->Mutex());
    // Release may have reset the count to 0 inside this scope; lowering it then would give -1, or
    // take from a later owner's count.
    if (mConnection->mOwner == mOwner)
        --mConnection->mOwnerActing;
}
