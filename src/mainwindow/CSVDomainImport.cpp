#include "mainwindow/CSVDomainImport.h"

#include "app/DomainNameRule.h"
#include "database/SQLiteDatabase.h"
#include "database/cDB.h"

#include <sqlite3.h>

#include <map>

namespace {

// The deadline is looked at once in this many lines.
constexpr int kLinesBetweenClockReads = 64;
const QString kOwnerName = QStringLiteral("the CSV import");

bool SameName(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void CSVDomainImport::Lines::Add(int line)
{
    ++count;
    if (named.size() < kLinesNamed)
        named << line;
}

CSVDomainImport::CSVDomainImport(cDB &library, QString table, QList<Field> fields, int firstLineNumber)
    : mLibrary(library), mTable(std::move(table)), mFields(std::move(fields)), mNextLine(firstLineNumber)
{
}

CSVDomainImport::~CSVDomainImport()
{
    if (mState == State::Running) {
        const TransactionOwner::Acting acting(owner());
        undo();
    }
}

QString CSVDomainImport::LibraryName(const QString &value)
{
    return DomainNameRule::LibraryForm(value.trimmed().toLower());
}

QDate CSVDomainImport::ParseDate(const QString &value)
{
    return CSVDateReader().Read(value);
}

// Works out the columns and the statement, reads the names already in the library and takes the
// library's lock until the end. A library with no open file refuses the import, held by nobody.
void CSVDomainImport::prepare()
{
    if (!mLibrary.LinksDb) {
        refuseNotOpen();
        return;
    }
    mLock = mLibrary.Lock();
    mOwner.emplace(mLibrary, kOwnerName, TransactionOwner::Start::Away);
    const TransactionOwner::Acting acting(owner());
    mState = State::Running;

    // The columns written, each filled from the lowest-numbered field mapped to it.
    std::map<QString, int> fieldOfColumn;
    const auto lower = [](int &current, int number) {
        if (current == 0 || number < current)
            current = number;
    };
    for (const Field &field : mFields) {
        if (field.number < 1 || field.column.isEmpty())
            continue;
        if (SameName(field.column, "FTPPassword")) {
            lower(mPasswordField, field.number);
            continue;
        }
        if (SameName(field.column, "FTPServer"))
            lower(mServerField, field.number);
        if (SameName(field.column, "FTPLogin"))
            lower(mLoginField, field.number);
        const QString key = field.column.toLower();
        auto found = fieldOfColumn.find(key);
        if (found == fieldOfColumn.end()) {
            fieldOfColumn.emplace(key, field.number);
            mColumns << field.column;
        } else {
            lower(found->second, field.number);
        }
    }
    QStringList names;
    for (const QString &column : std::as_const(mColumns)) {
        const int number = fieldOfColumn.at(column.toLower());
        mFieldOf << number;
        if (SameName(column, "Expiring") || SameName(column, "Created")) {
            mDateIndex << int(mResult.unreadDates.size());
            mResult.unreadDates.append({column, {}});
        } else {
            mDateIndex << -1;
        }
        names << SQLiteDatabase::Identifier(column);
        if (SameName(column, "domainName"))
            mNameField = number;
    }
    mInsert = QStringLiteral("INSERT INTO ") + SQLiteDatabase::Identifier(mTable) + QStringLiteral(" (")
              + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
              + QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');

    if (!readPresentNames()) {
        mResult.notRead = true;
        undo();
        mState = State::Refused;
    }
}

bool CSVDomainImport::readPresentNames()
{
    SQLiteDatabase &db = *mLibrary.LinksDb;
    // Taken for writing first, so that no other program stores a name between this read and the
    // lines. Changes the program has pending already hold the file.
    bool taken = true;
    if (!db.InTransaction()) {
        db.ExecuteWithoutTransaction(QStringLiteral("BEGIN IMMEDIATE"));
        taken = !db.Error();
    }
    RecordSetRef rows;
    if (taken)
        rows = db.SQLSelect(QStringLiteral("SELECT domainName FROM ") + SQLiteDatabase::Identifier(mTable));
    for (; rows && !rows->AtEnd(); rows->MoveNext())
        mPresent.insert(rows->IdxField(1));
    if (rows && rows->ErrorCode() == 0)
        return true;
    mResult.errorCode = rows ? rows->ErrorCode() : db.ErrorCode();
    mResult.error = rows ? rows->ErrorMessage() : db.ErrorMessage();
    mPresent.clear();
    return false;
}

bool CSVDomainImport::Continue(const LineSource &lines, int maxLines, QDeadlineTimer deadline)
{
    if (mState == State::Ready)
        prepare();
    if (mState != State::Running)
        return false;
    const TransactionOwner::Acting acting(owner());
    if (!mLibrary.LinksDb) {
        refuseNotOpen();
        return false;
    }
    for (int done = 0; done < maxLines; ++done) {
        if (done % kLinesBetweenClockReads == kLinesBetweenClockReads - 1 && deadline.hasExpired())
            return true;
        if (!lines(mLine))
            return false;
        if (!importLine(mNextLine++)) {
            mState = State::Refused;
            return false;
        }
    }
    return true;
}

bool CSVDomainImport::importLine(int lineNumber)
{
    const auto at = [this](int number) {
        return number >= 1 && number <= mLine.size() ? mLine.at(number - 1) : QString();
    };
    const QString typed = mNameField ? at(mNameField).trimmed() : QString();
    if (typed.isEmpty()) {
        ++mResult.withoutName;
        return true;
    }
    // Names come in by the one rule every way in follows.
    const DomainNameRule::Verdict verdict = DomainNameRule::Check(typed);
    if (!verdict.Accepted()) {
        if (mResult.invalidNames.count == 0) {
            mResult.invalidName = typed;
            mResult.invalidNameReason = verdict.reason;
        }
        mResult.invalidNames.Add(lineNumber);
        return true;
    }
    const QString name = LibraryName(verdict.name);
    if (mPresent.contains(name)) {
        ++mResult.alreadyPresent;
        return true;
    }
    mValues.clear();
    for (int i = 0; i < mColumns.size(); ++i) {
        const int field = mFieldOf.at(i);
        const QString value = at(field);
        const int dateIndex = mDateIndex.at(i);
        if (field == mNameField) {
            mValues << name;
        } else if (dateIndex >= 0) {
            // A date that does not read is left out of the row, and the user is told.
            const QDate date = mDates.Read(value);
            if (!date.isValid() && !value.trimmed().isEmpty())
                mResult.unreadDates[dateIndex].lines.Add(lineNumber);
            mValues << (date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant());
        } else {
            mValues << value;
        }
    }
    SQLiteDatabase *db = mLibrary.LinksDb.get();
    db->SQLExecuteRepeated(mInsert, mValues);
    if (db->Error()) {
        mResult.failedLine = lineNumber;
        mResult.error = db->ErrorMessage();
        mResult.errorCode = db->ErrorCode();
        undo();
        return false;
    }
    mPresent.insert(name);
    ++mResult.inserted;
    const QString password = at(mPasswordField);
    if (mPasswordField && !password.isEmpty())
        mPending.append({at(mServerField), at(mLoginField), password});
    return true;
}

// The library has no open file (never opened, or closed in the middle): nothing is written or
// held, and the user is told so rather than shown no reason.
void CSVDomainImport::refuseNotOpen()
{
    undo();
    mResult.errorCode = SQLITE_CANTOPEN;
    mResult.error = QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN));
    mState = State::Refused;
}

// Rolls back what the import wrote and lets go of the library.
void CSVDomainImport::undo()
{
    if (SQLiteDatabase *db = mLibrary.LinksDb.get())
        db->Rollback();
    mResult.inserted = 0;
    mPending.clear();
    letGo();
}

void CSVDomainImport::letGo()
{
    mOwner.reset();
    if (mLock.owns_lock())
        mLock.unlock();
}

CSVDomainImport::Result CSVDomainImport::Finish(const PasswordStore &passwords)
{
    if (mState == State::Ready)
        prepare();
    if (mState != State::Running) {
        mState = State::Ended;
        return mResult;
    }
    mState = State::Ended;
    {
        const TransactionOwner::Acting acting(owner());
        SQLiteDatabase *db = mLibrary.LinksDb.get();
        // A commit that fails has stored nothing, whatever SQLite left open; what is left goes.
        if (!db || !db->Commit()) {
            if (db) {
                mResult.error = db->ErrorMessage();
                mResult.errorCode = db->ErrorCode();
            }
            undo();
            return mResult;
        }
        letGo();
    }
    mResult.stored = true;

    // Only passwords of stored lines reach the keyring.
    for (const PendingPassword &entry : std::as_const(mPending)) {
        QString error;
        if (!passwords || !passwords(entry.server, entry.login, entry.password, &error)) {
            ++mResult.passwordsNotStored;
            mResult.passwordError = error;
        }
    }
    mPending.clear();
    return mResult;
}

CSVDomainImport::Result CSVDomainImport::Cancel()
{
    if (mState == State::Running) {
        const TransactionOwner::Acting acting(owner());
        undo();
    }
    mState = State::Ended;
    mResult.cancelled = true;
    return mResult;
}

CSVDomainImport::Result CSVDomainImport::Run(const LineSource &lines, const PasswordStore &passwords, int firstLineNumber)
{
    if (mState == State::Ready)
        mNextLine = firstLineNumber;
    while (Continue(lines)) {
    }
    return Finish(passwords);
}
