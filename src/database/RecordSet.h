#pragma once

#include <QString>
#include <memory>

struct sqlite3_stmt;
class SQLiteConnectionState;

// The rows a query answers, read forward one at a time, as the framework's record set: test
// AtEnd, read the fields of the current row by 1-based index, MoveNext. Every value reads back
// as text (NULL as an empty text). The set keeps its statement open on the connection until it
// is destroyed; each step takes the connection's lock, so another thread may use the connection
// between two rows.
class RecordSet {
public:
    RecordSet(std::shared_ptr<SQLiteConnectionState> state, sqlite3_stmt *statement, bool hasRow);
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    bool AtEnd() const { return !mHasRow; }
    void MoveNext();
    void Close();

    int FieldCount() const { return mFieldCount; }
    QString FieldName(int index) const;
    // The value of field `index` (1 to FieldCount) of the current row; empty outside that range
    // or at the end.
    QString IdxField(int index) const;
    bool IsNull(int index) const;
    // The value of the field of that name (letter case ignored); empty when there is none.
    QString Field(const QString &name) const;
    int FieldIndex(const QString &name) const;
    qint64 Int64Field(int index) const;

private:
    bool usable() const;

    std::shared_ptr<SQLiteConnectionState> mState;
    sqlite3_stmt *mStatement = nullptr;
    bool mHasRow = false;
    int mFieldCount = 0;
    int mGeneration = 0;
};

using RecordSetRef = std::shared_ptr<RecordSet>;
