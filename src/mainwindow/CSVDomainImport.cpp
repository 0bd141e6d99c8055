#include "mainwindow/CSVDomainImport.h"

#include "database/SQLiteDatabase.h"
#include "database/cDB.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <QVariantList>

#include <map>

namespace {

struct PendingPassword {
    QString server;
    QString login;
    QString password;
};

bool SameName(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

CSVDomainImport::CSVDomainImport(cDB &library, QString table, QList<Field> fields)
    : mLibrary(library), mTable(std::move(table)), mFields(std::move(fields))
{
}

QString CSVDomainImport::LibraryName(const QString &value)
{
    const QString name = value.trimmed().toLower();
    if (name.isEmpty())
        return name;
    // A name that says its scheme keeps it; "https://shop.example" is no "http://https://...".
    return name.contains(QLatin1String("://")) ? name : QStringLiteral("http://") + name;
}

QDate CSVDomainImport::ParseDate(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return {};
    // The library's own form, as an export writes it.
    if (text.size() >= 10 && (text.size() == 10 || text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T'))) {
        const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
        if (iso.isValid())
            return iso;
    }
    for (const QLocale &locale : {QLocale(), QLocale::system()}) {
        for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
            const QDate date = locale.toDate(text, format);
            if (date.isValid())
                return date;
        }
    }
    return {};
}

CSVDomainImport::Result CSVDomainImport::Run(const LineSource &lines, const PasswordStore &passwords, int firstLineNumber)
{
    Result result;
    SQLiteDatabase *db = mLibrary.LinksDb.get();
    if (!db)
        return result;

    // The columns written, each filled from the lowest-numbered field mapped to it.
    std::map<QString, int> fieldOfColumn;
    QStringList columns;
    int passwordField = 0;
    int serverField = 0;
    int loginField = 0;
    for (const Field &field : mFields) {
        if (field.number < 1 || field.column.isEmpty())
            continue;
        const auto lower = [&field](int &current) {
            if (current == 0 || field.number < current)
                current = field.number;
        };
        if (SameName(field.column, "FTPPassword")) {
            lower(passwordField);
            continue;
        }
        if (SameName(field.column, "FTPServer"))
            lower(serverField);
        if (SameName(field.column, "FTPLogin"))
            lower(loginField);
        const QString key = field.column.toLower();
        auto found = fieldOfColumn.find(key);
        if (found == fieldOfColumn.end()) {
            fieldOfColumn.emplace(key, field.number);
            columns << field.column;
        } else if (field.number < found->second) {
            found->second = field.number;
        }
    }
    int nameField = 0;
    QList<int> fieldOf;
    QList<bool> isDate;
    QStringList names;
    for (const QString &column : columns) {
        const int number = fieldOfColumn.at(column.toLower());
        fieldOf << number;
        isDate << (SameName(column, "Expiring") || SameName(column, "Created"));
        names << SQLiteDatabase::Identifier(column);
        if (SameName(column, "domainName"))
            nameField = number;
    }
    const QString insert = QStringLiteral("INSERT INTO ") + SQLiteDatabase::Identifier(mTable) + QStringLiteral(" (")
                           + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                           + QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');

    auto lock = mLibrary.Lock();
    QSet<QString> present;
    if (const RecordSetRef rows = db->Peek(QStringLiteral("SELECT domainName FROM ") + SQLiteDatabase::Identifier(mTable))) {
        for (; !rows->AtEnd(); rows->MoveNext())
            present.insert(rows->IdxField(1));
    }

    QList<PendingPassword> pending;
    QStringList fields;
    QVariantList values;
    const auto at = [&fields](int number) { return number >= 1 && number <= fields.size() ? fields.at(number - 1) : QString(); };
    for (int lineNumber = firstLineNumber; lines(fields); ++lineNumber) {
        const QString name = nameField ? LibraryName(at(nameField)) : QString();
        if (name.isEmpty()) {
            ++result.withoutName;
            continue;
        }
        if (present.contains(name)) {
            ++result.alreadyPresent;
            continue;
        }
        values.clear();
        for (int i = 0; i < columns.size(); ++i) {
            const QString value = at(fieldOf.at(i));
            if (fieldOf.at(i) == nameField)
                values << name;
            else if (isDate.at(i)) {
                // A date that does not read is left out of the row.
                const QDate date = ParseDate(value);
                values << (date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant());
            } else {
                values << value;
            }
        }
        db->SQLExecuteRepeated(insert, values);
        if (db->Error()) {
            result.failedLine = lineNumber;
            result.error = db->ErrorMessage();
            db->Rollback();
            return result;
        }
        present.insert(name);
        ++result.inserted;
        const QString password = at(passwordField);
        if (passwordField && !password.isEmpty())
            pending.append({at(serverField), at(loginField), password});
    }
    db->Commit();
    if (db->InTransaction()) {
        result.error = db->ErrorMessage();
        db->Rollback();
        return result;
    }
    result.stored = true;

    // Only passwords of stored lines reach the keyring.
    for (const PendingPassword &entry : pending) {
        QString error;
        if (!passwords || !passwords(entry.server, entry.login, entry.password, &error)) {
            ++result.passwordsNotStored;
            result.passwordError = error;
        }
    }
    return result;
}
