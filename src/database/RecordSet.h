#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3_stmt;
class SQLiteConnectionState;

// The rows a query answers, read forward one at a time, as the framework's record set: test
// AtEnd, read the fields of the current row by 1-based index, MoveNext. Every value reads back
// as text (NULL as an empty text); ReadFields gives them as SQLite holds them. The set keeps its
// statement open on the connection until it is destroyed; each step takes the connection's lock,
// so another thread may use the connection between two rows.
class RecordSet {
public:
    RecordSet(std::shared_ptr<SQLiteConnectionState> state, sqlite3_stmt *statement, bool hasRow);
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    bool AtEnd() const { return !mHasRow; }
    void MoveNext();
    void Close();

    // SQLite's code and text when a step after the first row failed: the rows then end early,
    // and those read are not all there are. 0 and empty while every step succeeded.
    int ErrorCode() const { return mErrorCode; }
    QString ErrorMessage() const { return mErrorMessage; }
    // The statement's text, for the report of such a failure.
    QString Statement() const;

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

    // How the current row holds a field, for callers that turn many rows into values of their own.
    enum class Storage { Null, Whole, Real, Text, Bytes };
    // The type the field's column is declared with in its table ("Date", "varchar"); empty for
    // an expression.
    QString FieldDeclaredType(int index) const;

    // One field of the current row as ReadFields gives it.
    struct FieldRead {
        int field = 0;         // 1-based; set by the caller
        bool asText = false;   // numbers too as text; set by the caller
        Storage storage = Storage::Null;
        qint64 whole = 0;      // Whole
        double real = 0;       // Whole and Real
        QByteArrayView utf8;   // Text, Bytes, and numbers asked for as text; valid until MoveNext
    };
    // Reads the asked fields of the current row at once, holding the connection for the whole
    // row rather than for each value; a field outside the set reads as Null.
    void ReadFields(std::vector<FieldRead> &fields) const;

private:
    bool usable() const;

    std::shared_ptr<SQLiteConnectionState> mState;
    sqlite3_stmt *mStatement = nullptr;
    bool mHasRow = false;
    int mFieldCount = 0;
    int mGeneration = 0;
    int mErrorCode = 0;
    QString mErrorMessage;
};

using RecordSetRef = std::shared_ptr<RecordSet>;
