#pragma once

#include <QString>

class cDB;
class SQLiteDatabase;

// One owner per transaction. An operation that keeps its transaction open while events run (an
// import between its steps, a batch while one of its failures is told) takes the library with
// one of these for as long as the transaction may be open. Meanwhile only the owner, while it
// acts, changes the file, begins, commits or rolls back; a change, BEGIN, commit, rollback or
// close from anyone else is refused without touching the file: logged with what was refused,
// answered false, with SQLiteDatabase::kNotTheOwner as its code. Reads stay open to everyone.
//
// The owner acts from its making (Start::Acting) or only inside its Acting scopes
// (Start::Away), and never while the library tells a failure or on another thread, so code that
// runs in the events of a message is never taken for the owner. What the owner leaves open when
// it goes is rolled back: a transaction outlives no owner.
class TransactionOwner {
public:
    enum class Start { Acting, Away };

    // `name` says who owns the transaction in the log ("the CSV import").
    TransactionOwner(cDB &library, QString name, Start start = Start::Acting);
    ~TransactionOwner();
    TransactionOwner(const TransactionOwner &) = delete;
    TransactionOwner &operator=(const TransactionOwner &) = delete;

    // False when the library has no connection, or another owner held it already and was not
    // acting (the claim is refused and logged, and this one's changes are refused as anyone's).
    // Taken while the owner acts, it joins that owner.
    bool Owns() const { return mConnection || mJoined; }

    // While one lives, what runs on the owner's thread is the owner's own. Nothing for a null owner.
    class Acting {
    public:
        explicit Acting(TransactionOwner *owner);
        ~Acting();
        Acting(const Acting &) = delete;
        Acting &operator=(const Acting &) = delete;

    private:
        // Kept apart from the owner, which may let go of the library inside the scope.
        SQLiteDatabase *mConnection = nullptr;
        const TransactionOwner *mOwner = nullptr;
    };

private:
    friend class SQLiteDatabase;
    SQLiteDatabase *mConnection = nullptr;
    bool mJoined = false;
};
