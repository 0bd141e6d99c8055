/*
 * Build walks the rows in order, skips those without a value, checks what is left and has
 * Condition write each row's text, which it joins into one string. Condition picks a fragment
 * writer by the row's kind and checks nothing itself, so a value or column that bypasses Build
 * reaches the query unchecked. The first fault ends the build, and the query text is handed over
 * only at the very end, so a failed Result has an empty sql.
 */
#include "smartgroups/SmartGroupQuery.h"

#include "app/StringUtils.h"
#include "database/SQLiteDatabase.h"

#include <algorithm>

namespace SmartGroupQuery {

namespace {

using SmartGroupCriteria::Kind;

QString columnText(const QString &column)
{
    // The built-in columns are written bare, as the library's default groups have them.
    return SmartGroupCriteria::IsBuiltInColumn(column) ? column : SQLiteDatabase::QuoteIdentifier(column);
}

// The column is named twice because the range has two ends: Condition writes it first, the
// fragment repeats it after AND. With column C and value 7, the "last" form reads "C >= date(
// 'now', '-7 days' )AND C<= date('now')". No blank may come before this AND: the reader cuts at "
// AND " with blanks on both sides and would split the range in two.
QString dateFragment(const QString &column, int operatorIndex, const QString &value)
{
    // Going through a number drops leading zeros, so "007" is written as 7.
    const QString days = QString::number(value.toLongLong());
    if (operatorIndex == SmartGroupCriteria::kWasInTheLast)
        return QStringLiteral(">= date( 'now', '-") + days + QStringLiteral(" days' )AND ") + column
               + QStringLiteral("<= date('now')");
    return QStringLiteral("<= date( 'now', '+") + days + QStringLiteral(" days' )AND ") + column
           + QStringLiteral(">= date('now') ");
}

// The value stands here without quotes, so it must have passed Build's digit check.
QString numericFragment(int operatorIndex, const QString &value)
{
    switch (operatorIndex) {
    case SmartGroupCriteria::kIsGreaterThan:
        return QStringLiteral(" > ") + value;
    case SmartGroupCriteria::kIsLessThan:
        return QStringLiteral(" < ") + value;
    default:
        return QStringLiteral(" = ") + value;
    }
}

QString textFragment(int operatorIndex, const QString &value)
{
    // Doubling must come before the value is wrapped, or a quote in it would end the literal:
    // Contains with O'Brien gives LIKE '%O''Brien%'.
    const QString quoted = StringUtils::EscapeSingleQuotes(value);
    switch (operatorIndex) {
    case SmartGroupCriteria::kIsNotEqualTo:
        return QStringLiteral(" != '") + quoted + QLatin1Char('\'');
    case SmartGroupCriteria::kContains:
        return QStringLiteral(" LIKE '%") + quoted + QStringLiteral("%'");
    case SmartGroupCriteria::kDoesNotContain:
        return QStringLiteral(" NOT LIKE '%") + quoted + QStringLiteral("%'");
    case SmartGroupCriteria::kBeginsWith:
        return QStringLiteral(" LIKE '") + quoted + QStringLiteral("%'");
    case SmartGroupCriteria::kEndsWith:
        return QStringLiteral(" LIKE '%") + quoted + QLatin1Char('\'');
    default:
        return QStringLiteral(" = '") + quoted + QLatin1Char('\'');
    }
}

bool isAcceptedLimit(const QString &limit)
{
    if (limit.isEmpty() || limit.size() > kLimitDigits)
        return false;
    // Comparing with '0' and '9' admits ASCII digits only, where QChar::isDigit would also take
    // digits of other scripts.
    for (const QChar c : limit)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString Condition(const Criterion &row)
{
    const QString column = columnText(row.column);
    QString condition = column + QLatin1Char(' ');
    switch (row.kind) {
    case Kind::Date:
        return condition + dateFragment(column, row.operatorIndex, row.value);
    case Kind::Numeric:
        return condition + numericFragment(row.operatorIndex, row.value);
    case Kind::Text:
        break;
    }
    return condition + textFragment(row.operatorIndex, row.value);
}

Result Build(const QList<Criterion> &rows, bool all, const QStringList &libraryColumns,
             const std::optional<QString> &limit)
{
    Result result;
    QString sql = kQueryStart;
    bool written = false;
    for (int i = 0; i < rows.size(); ++i) {
        const Criterion &row = rows.at(i);
        // NULs are dropped from what is written: a value of nothing else is no value.
        if (std::all_of(row.value.cbegin(), row.value.cend(), [](QChar c) { return c.isNull(); }))
            continue;
        if (row.kind != Kind::Text && !SmartGroupCriteria::IsAcceptedNumber(row.value, row.kind)) {
            result.error = Result::Error::NotANumber;
            result.row = i;
            return result;
        }
        if (!SmartGroupCriteria::IsBuiltInColumn(row.column)
            && !libraryColumns.contains(row.column, Qt::CaseInsensitive)) {
            result.error = Result::Error::UnknownColumn;
            result.row = i;
            return result;
        }
        // The joiner goes before every condition but the first one written, so skipped rows leave
        // no stray OR or AND.
        if (written)
            sql += all ? kAll : kAny;
        sql += Condition(row);
        written = true;
    }
    // Without this the query would end at WHERE.
    if (!written) {
        result.error = Result::Error::NoCondition;
        return result;
    }
    if (limit) {
        if (!isAcceptedLimit(*limit)) {
            result.error = Result::Error::BadLimit;
            return result;
        }
        sql += kLimit + *limit;
    }
    result.sql = sql;
    return result;
}

} // namespace SmartGroupQuery
