#include "mainwindow/SearchFilter.h"

namespace SearchFilter {

namespace {

const QString kPlainGroupStatement =
    QStringLiteral("SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN "
                   "groups ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =");

// A smart group's query read as a table of its own, so the term narrows what the whole query
// shows, its ORDER BY and LIMIT included, whatever the user wrote in it. A closing ";" would end
// the statement inside the parentheses, and a closing "--" comment would hide them.
QString NarrowedSmartQuery(QString query)
{
    query = query.trimmed();
    while (query.endsWith(QLatin1Char(';')))
        query = query.chopped(1).trimmed();
    return QStringLiteral("SELECT * FROM (") + query + QStringLiteral("\n) AS domains WHERE domains.domainName LIKE ?");
}

} // namespace

Narrowed Statement(const std::shared_ptr<DomainGroup> &group, const QString &text)
{
    QString statement;
    if (group && !group->SQL.isEmpty())
        statement = group->SQL;
    else if (group)
        statement = kPlainGroupStatement + QString::number(group->ID);
    else
        statement = kLibraryStatement;
    if (text.isEmpty())
        return {statement, {}};

    const QVariantList pattern = {QStringLiteral("%") + text + QStringLiteral("%")};
    if (group && !group->SQL.isEmpty())
        return {NarrowedSmartQuery(statement), pattern};
    if (group)
        return {statement + QStringLiteral(" AND domains.domainName LIKE ?"), pattern};
    return {statement + QStringLiteral(" WHERE domainName LIKE ?"), pattern};
}

} // namespace SearchFilter
