#include "mainwindow/SearchFilter.h"

#include <QRegularExpression>

namespace SearchFilter {

namespace {

const QString kPlainGroupStatement =
    QStringLiteral("SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN "
                   "groups ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =");

// A smart group's query with its whole condition in parentheses, so that a term added after it
// narrows all of it; a query without a condition gets one.
QString NarrowedSmartQuery(const QString &query, const QString &term)
{
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = where.match(query);
    if (!match.hasMatch())
        return query + QStringLiteral(" WHERE domains.domainName LIKE ") + term;
    return query.left(match.capturedEnd()) + QStringLiteral(" (") + query.mid(match.capturedEnd()).trimmed()
           + QStringLiteral(") AND domains.domainName LIKE ") + term;
}

} // namespace

QString PatternLiteral(const QString &text)
{
    QString safe = text;
    safe.remove(QChar(0));
    safe.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("'%") + safe + QStringLiteral("%'");
}

QString Statement(const std::shared_ptr<DomainGroup> &group, const QString &text)
{
    const bool narrow = !text.isEmpty();
    if (group && !group->SQL.isEmpty())
        return narrow ? NarrowedSmartQuery(group->SQL, PatternLiteral(text)) : group->SQL;
    if (group) {
        const QString statement = kPlainGroupStatement + QString::number(group->ID);
        return narrow ? statement + QStringLiteral(" AND domains.domainName LIKE ") + PatternLiteral(text) : statement;
    }
    return narrow ? kLibraryStatement + QStringLiteral(" WHERE domainName LIKE ") + PatternLiteral(text)
                  : kLibraryStatement;
}

} // namespace SearchFilter
